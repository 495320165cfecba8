#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Tear down in reverse creation order without lifecycle calls: the engine is going away or the
    // objects were already destroyed by an unload.
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        if (!parent->owner_->alive()) {
            // Refused: made already destroyed, so the caller's pointer stays usable for this frame
            // and the object goes with that parent at the end of it.
            log::error("'" + raw->name() + "' can't be made under '" + parent->owner_->name() + "', which is destroyed",
                       parent->owner_);
            raw->markDestroyed();
        }
        raw->scene_ = parent->owner_->scene_;
        raw->transform_.parent_ = parent->owner_;
        raw->transform_.touch();  // the parents' subtrees gain it
        raw->activeInHierarchy_ = parent->owner_->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject* Scene::find(std::string_view name, bool includeInactive) const {
    auto search = [&](auto& self, GameObject& object) -> GameObject* {
        if (!object.alive() || (!includeInactive && !object.activeInHierarchy())) return nullptr;
        if (object.name() == name) return &object;
        for (const auto& child : object.transform().children_) {
            if (GameObject* found = self(self, *child)) return found;
        }
        return nullptr;
    };
    for (const auto& root : roots_) {
        if (GameObject* found = search(search, *root)) return found;
    }
    return nullptr;
}

}  // namespace engine
