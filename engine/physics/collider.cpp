/*
 * Keeps a collider's place in the physics world in step with its enabled state and its settings. A
 * non-null record_ marks membership: joining is skipped when it is set, and removal, refresh and
 * body lookup happen only then.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
    // Destroyed without being disabled first (the scene torn down with the engine).
    if (record_) world_->removeCollider(*this);
}

void Collider::onEnable() {
    simulated_ = true;
    if (record_) return;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->addCollider(*this);
    } else {
        log::warning("Collider on '" + name() + "' found no physics world to join", &gameObject());
    }
}

void Collider::onDisable() {
    simulated_ = false;
    if (record_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again costs no refresh.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    // Negative values become 0; there is no upper limit.
    friction_ = std::max(0.0f, friction);
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    shapeChanged();
}

int Collider::layer() const { return gameObject().layer(); }

Rigidbody* Collider::attachedRigidbody() const { return record_ ? record_->attached : nullptr; }

void Collider::shapeChanged() {
    // Outside a world the new values simply stay in the members.
    if (record_) world_->refreshCollider(*this);
}

}  // namespace engine
