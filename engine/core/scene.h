#pragma once
// A scene: the root objects of one level (or of the objects that survive scene loads).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // Creates an active object, at the root or under `parent`. Under a destroyed parent it is
    // refused (logged): the object answered is already destroyed and never wakes.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // The first live object with this name, depth first (active ones only unless asked).
    GameObject* find(std::string_view name, bool includeInactive = false) const;

    template <typename T> T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (T* found = root->getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> all;
        for (const auto& root : roots_) {
            std::vector<T*> part = root->getComponentsInChildren<T>(includeInactive);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

private:
    friend class Transform;
    friend class Engine;
    friend class GameObject;

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
