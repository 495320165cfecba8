/*
 * Settings and motion state live in the component, but while record_ is set the velocities and
 * placement are read from the Bullet body instead. awake enters the body in an index by object
 * that firstOn searches, onEnable joins the current world, onDisable leaves it, and the destructor
 * undoes whichever of these still holds. Forces add up in fields for the next step, whereas
 * velocity changes act at once through setters that zero the frozen axes.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_world.h"
#include "engine/physics/physics_world.h"

namespace engine {

using detail::fromBullet;
using detail::toBullet;

namespace {

// The awake rigidbodies of each object, in the order they woke.
std::unordered_map<const GameObject*, std::vector<Rigidbody*>>& rigidbodiesByObject() {
    static std::unordered_map<const GameObject*, std::vector<Rigidbody*>> index;
    return index;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (record_) world_->removeBody(*this);
    // A body that never woke has no entry to look up. The emptied key goes too, so the map keeps
    // no pointer to an object without bodies.
    if (indexed_) {
        auto& index = rigidbodiesByObject();
        auto it = index.find(&gameObject());
        std::erase(it->second, this);
        if (it->second.empty()) index.erase(it);
    }
}

Rigidbody* Rigidbody::firstOn(const GameObject& object) {
    const auto& index = rigidbodiesByObject();
    auto it = index.find(&object);
    if (it == index.end()) return nullptr;
    for (Rigidbody* rb : it->second) {
        // Entries leave the index only in the destructor, so a dead one can still be listed: if A
        // woke before B and is dead, B is returned.
        if (rb->alive()) return rb;
    }
    return nullptr;
}

void Rigidbody::awake() {
    rigidbodiesByObject()[&gameObject()].push_back(this);
    indexed_ = true;
    // Enabled, it claims its colliders as it joins the world; disabled, it still keeps them from
    // a body further up, which those that woke before it may have joined.
    if (!enabled()) {
        if (PhysicsWorld* world = PhysicsWorld::current()) world->rigidbodyWoke(*this);
    }
}

void Rigidbody::onEnable() {
    // A body already in the world isn't added twice. Without a world, it goes on using its own
    // velocity fields and the Transform's placement.
    if (record_) return;
    if (PhysicsWorld* world = PhysicsWorld::current()) {
        world->addBody(*this);
    } else {
        log::warning("Rigidbody on '" + name() + "' found no physics world to join", &gameObject());
    }
}

void Rigidbody::onDisable() {
    if (record_) world_->removeBody(*this);
}

Vector3 Rigidbody::linearFactor() const {
    // A factor of 0 blocks an axis and 1 leaves it free: constraints of 17 (X position, Y
    // rotation) give (0, 1, 1) here and (1, 0, 1) in angularFactor.
    return {constraints_ & kFreezePositionX ? 0.0f : 1.0f, constraints_ & kFreezePositionY ? 0.0f : 1.0f,
            constraints_ & kFreezePositionZ ? 0.0f : 1.0f};
}

Vector3 Rigidbody::angularFactor() const {
    return {constraints_ & kFreezeRotationX ? 0.0f : 1.0f, constraints_ & kFreezeRotationY ? 0.0f : 1.0f,
            constraints_ & kFreezeRotationZ ? 0.0f : 1.0f};
}

Vector3 Rigidbody::velocity() const {
    return record_ ? fromBullet(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& velocity) {
    const Vector3 allowed = Vector3::scale(velocity, linearFactor());
    if (record_) {
        record_->body->setLinearVelocity(toBullet(allowed));
    } else {
        velocity_ = allowed;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? fromBullet(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& angularVelocity) {
    const Vector3 allowed = Vector3::scale(angularVelocity, angularFactor());
    if (record_) {
        record_->body->setAngularVelocity(toBullet(allowed));
    } else {
        angularVelocity_ = allowed;
    }
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    if (kinematic_) return;
    // With mass 2, an Impulse of 10 adds 5 to the velocity at once, while an Acceleration of 3
    // stores a force of 6.
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: force_ += force * mass_; break;
        case ForceMode::Impulse: setVelocity(velocity() + force / mass_); break;
        case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
    }
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            // Needs the inertia, which only a simulated body has.
            if (record_) record_->body->applyTorqueImpulse(toBullet(torque));
            break;
        case ForceMode::VelocityChange: setAngularVelocity(angularVelocity() + torque); break;
    }
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    addForce(force, mode);
    // An arm of (1, 0, 0) from the body's position and a force of (0, 10, 0) give a torque of (0,
    // 0, 10).
    addTorque(Vector3::cross(position - this->position(), force), mode);
}

void Rigidbody::setMass(float mass) {
    // Zero and negative masses become 1e-6, which keeps the division in addForce away from zero.
    mass_ = std::max(mass, 1e-6f);
    if (record_) world_->refreshBody(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (record_) world_->refreshBody(*this);
}

void Rigidbody::setConstraints(uint32_t constraints) {
    // Stored first because the factors and setters below read it. Bits outside kFreezeAll are
    // dropped, so 71 becomes 7.
    constraints_ = constraints & kFreezeAll;
    if (record_) {
        record_->body->setLinearFactor(toBullet(linearFactor()));
        record_->body->setAngularFactor(toBullet(angularFactor()));
    }
    setVelocity(velocity());  // frozen axes stop at once
    setAngularVelocity(angularVelocity());
}

Vector3 Rigidbody::position() const {
    return record_ ? fromBullet(record_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return record_ ? fromBullet(record_->body->getWorldTransform().getRotation()) : transform().rotation();
}

}  // namespace engine
