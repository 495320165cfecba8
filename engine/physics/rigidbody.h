#pragma once
// Rigidbody: makes its object a moving body in the physics world. Its shape is made of the solid
// box, sphere and capsule colliders on its object and on descendants that have no rigidbody of
// their own; its centre of mass is the object's position. Before each fixed step the world takes
// the Transform's placement when game code moved it (a teleport that keeps the velocity), after
// the step it writes the simulated placement back.
//
// Bodies don't fall asleep by themselves: most of them are driven by setting their velocity every
// step, and a sleeping body would ignore that. A dynamic body frozen on every axis (kFreezeAll),
// which nothing in the step can move, rests instead: it costs the step almost nothing, yet bodies
// and triggers still meet it and it still reports its contacts. Placing it (its Transform,
// movePosition) is seen in the next step as for any body; unfreezing it lets it move at once.
//
// A kinematic body is moved only by game code (its Transform or movePosition/moveRotation); it
// pushes other bodies, with the velocity its movement implies, and forces don't act on it.
#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

class Rigidbody : public Component {
public:
    enum class ForceMode : uint8_t {
        Force,          // newtons, acts during the next step (scaled by the step and the mass)
        Acceleration,   // like Force but ignores the mass
        Impulse,        // newton-seconds, changes the velocity at once (scaled by the mass)
        VelocityChange  // changes the velocity at once, whatever the mass
    };
    // Freezing is along and about the world axes.
    enum Constraint : uint32_t {
        kFreezeNone = 0,
        kFreezePositionX = 1u << 0,
        kFreezePositionY = 1u << 1,
        kFreezePositionZ = 1u << 2,
        kFreezeRotationX = 1u << 3,
        kFreezeRotationY = 1u << 4,
        kFreezeRotationZ = 1u << 5,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
        kFreezeAll = kFreezePosition | kFreezeRotation,
    };

    ~Rigidbody() override;

    // Frozen axes read and write as zero.
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vector3& angularVelocity);

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force on the centre of mass plus the torque it makes.
    void addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    float mass() const { return mass_; }
    void setMass(float mass);  // kilograms; kept above zero
    // Linear and angular drag: each step the velocity shrinks by drag × step (never below zero).
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag > 0.0f ? drag : 0.0f; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    uint32_t constraints() const { return constraints_; }
    void setConstraints(uint32_t constraints);

    // Where the body ends the next fixed step (a kinematic body moves there with the velocity
    // that takes; a dynamic one is placed there keeping its velocity).
    void movePosition(const Vector3& position) { pendingPosition_ = position; }
    void moveRotation(const Quaternion& rotation) { pendingRotation_ = rotation; }

    // The simulated placement (the Transform's while the body isn't simulated).
    Vector3 position() const;
    Quaternion rotation() const;
    // The world it takes part in, or none while disabled.
    PhysicsWorld* world() const { return world_; }

    void awake() override;  // a type made from this one that overrides awake calls it
    void onEnable() override;
    void onDisable() override;

    // Content sets the body's settings; constraints are the freeze bits of Constraint.
    template <typename F>
    static void declareFields(F& f) {
        f.field("mass", &Rigidbody::mass_)
            .field("drag", &Rigidbody::drag_)
            .field("angularDrag", &Rigidbody::angularDrag_)
            .field("useGravity", &Rigidbody::useGravity_)
            .field("isKinematic", &Rigidbody::kinematic_)
            .field("constraints", &Rigidbody::constraints_);
    }

private:
    friend class PhysicsWorld;

    Vector3 linearFactor() const;
    Vector3 angularFactor() const;
    // The first live, awake rigidbody on the object, or none: what the colliders at and under it
    // belong to. Kept in an index so colliders find it without searching components.
    static Rigidbody* firstOn(const GameObject& object);

    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    uint32_t constraints_ = kFreezeNone;
    // Kept here while the body isn't simulated; the world holds them while it is.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Applied during the next step, then cleared.
    Vector3 force_;
    Vector3 torque_;
    Vector3 angularAcceleration_;
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    bool indexed_ = false;  // in the index firstOn reads, from awake on
};

}  // namespace engine
