#pragma once
// Component helpers: logging about an object, searches over its hierarchy, and the "!! " name
// mark that level-data checks put on misconfigured objects.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

inline constexpr std::string_view kErrorNamePrefix = "!! ";

// Writes message to the log (info level) with the component's scene object as context.
void log(const engine::Component& component, std::string_view message);

// Climbs from the object to the root of its hierarchy, then answers the first T on the root
// itself or on an ACTIVE descendant, depth first, in child order; nullptr when there is none.
template <typename T>
T* getComponentInHierarchy(const engine::GameObject& object) {
    const engine::Transform* root = &object.transform();
    while (const engine::Transform* parent = root->parent()) root = parent;
    if (T* found = root->gameObject().getComponent<T>()) return found;
    for (size_t i = 0; i < root->childCount(); ++i) {
        // Skips inactive subtrees (and destroyed ones).
        if (T* found = root->child(i).gameObject().getComponentInChildren<T>(false)) return found;
    }
    return nullptr;
}

// The first T on one of the object's direct children, in child order (grandchildren are not
// searched; a child's active flag does not matter); nullptr when there is none.
template <typename T>
T* getComponentInDirectChildren(const engine::GameObject& object) {
    const engine::Transform& transform = object.transform();
    for (size_t i = 0; i < transform.childCount(); ++i) {
        if (T* found = transform.child(i).gameObject().getComponent<T>()) return found;
    }
    return nullptr;
}

// when true: puts "!! " in front of the object's name unless it is already there;
// when false: takes a leading "!! " away if there is one.
void showErrorName(engine::Component& component, bool when);

}  // namespace game
