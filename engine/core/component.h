#pragma once
// Component: behaviour attached to a scene object. The engine calls its hooks in the frame order
// (see Engine::runFrame); a type is visited for update, lateUpdate and fixedUpdate only when it
// overrides them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    template <typename T> T* getComponent() const;

    // Starts a routine owned by this component: it runs now up to its first wait. It ends for good when
    // this component's object is deactivated or destroyed; disabling the component alone does not stop it.
    // Refused (with a log line) while the object is inactive.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Hooks. Public so the engine can see at compile time which ones a type overrides.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    uint32_t hookMask() const { return hookMask_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class HookList;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    uint32_t hookMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    int32_t listIndex_[3] = {-1, -1, -1};  // place in the update, late update and fixed update lists
    std::vector<RoutineHandle> routines_;   // routines this component started and that still run
};

}  // namespace engine

#include "engine/core/game_object.h"

inline engine::Transform& engine::Component::transform() const { return gameObject_->transform(); }

template <typename T>
T* engine::Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
