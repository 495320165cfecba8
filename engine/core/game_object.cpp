#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it belongs to.
    transform_.children_.clear();
    components_.clear();
}

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setLayer(int layer) {
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == layer_) return;
    layer_ = clamped;
    transform_.touch();  // what it meets changes with its layer
}

bool GameObject::survivesSceneLoad() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_) {
        if (o->survivesSceneLoad_) return true;
    }
    return false;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || !alive()) return;
    activeSelf_ = active;
    engine().refreshActiveState(*this);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, uint32_t hookMask) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hookMask_ = hookMask;
    components_.push_back(std::move(component));
    if (alive()) {
        engine().componentAdded(*raw);
    } else {
        raw->markDestroyed();  // a destroyed object's components read as gone too, and never wake
    }
    return raw;
}

}  // namespace engine
