#pragma once
// GameObject: a named scene object with an active flag, a layer, a tag, a placement with ordered
// children, and its components. Objects are owned by their parent (roots by their scene).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/hooks.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && alive(); }
    // Activating wakes and enables the components of every object that becomes active in the
    // hierarchy; deactivating disables them and ends their routines for good.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Objects marked so are kept when a scene load replaces the scene.
    void markSurvivesSceneLoad() { survivesSceneLoad_ = true; }
    bool survivesSceneLoad() const;

    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        addComponent(std::move(component), hookMaskOf<T>());
        return raw;
    }
    // The generic path used by content loading: the hook mask comes from the type's registration.
    Component* addComponent(std::unique_ptr<Component> component, uint32_t hookMask);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Component searches skip destroyed components and objects.
    template <typename T> T* getComponent() const;
    template <typename T> void getComponents(std::vector<T*>& out) const;
    // This object, then its descendants depth first; inactive objects only when asked.
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <typename T> T* getComponentInParent(bool includeInactive = false) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    template <typename T> static T* firstOf(const GameObject& object);
    template <typename T> static T* searchDown(const GameObject& object, bool includeInactive);
    template <typename T> static void collectDown(const GameObject& object, bool includeInactive, std::vector<T*>& out);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survivesSceneLoad_ = false;
    bool destroying_ = false;
    bool queuedForActivation_ = false;  // listed in the open activation batch (a flag, not a search: loads stay linear)
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object with its children, or a single component: gone for every query and Ref at
// once (after onDisable and onDestroy ran), freed at the end of the frame. Objects and components
// that those hooks attach to the dying hierarchy are destroyed with it; a dying object that they
// move elsewhere is still freed at the end of the frame.
void destroy(GameObject* object);
void destroy(Component* component);

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <typename T>
T* GameObject::firstOf(const GameObject& object) {
    for (const auto& component : object.components_) {
        if (!component->alive()) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <typename T>
T* GameObject::getComponent() const {
    return alive() ? firstOf<T>(*this) : nullptr;
}

template <typename T>
void GameObject::getComponents(std::vector<T*>& out) const {
    if (!alive()) return;
    for (const auto& component : components_) {
        if (!component->alive()) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
}

template <typename T>
T* GameObject::searchDown(const GameObject& object, bool includeInactive) {
    if (!object.alive() || (!includeInactive && !object.activeInHierarchy())) return nullptr;
    if (T* found = firstOf<T>(object)) return found;
    for (const auto& child : object.transform_.children_) {
        if (T* found = searchDown<T>(*child, includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    return searchDown<T>(*this, includeInactive);
}

template <typename T>
void GameObject::collectDown(const GameObject& object, bool includeInactive, std::vector<T*>& out) {
    if (!object.alive() || (!includeInactive && !object.activeInHierarchy())) return;
    object.getComponents(out);
    for (const auto& child : object.transform_.children_) collectDown(*child, includeInactive, out);
}

template <typename T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectDown(*this, includeInactive, out);
    return out;
}

template <typename T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->transform_.parent_) {
        if (!object->alive() || (!includeInactive && !object->activeInHierarchy())) continue;
        if (T* found = firstOf<T>(*object)) return found;
    }
    return nullptr;
}

}  // namespace engine
