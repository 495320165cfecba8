#pragma once
// Levitating: the body model of every character and of some thrown things. The body does not
// rest on its collider: downward rays from under its capsule find the ground, and after each
// frame's work it is moved to hover a fixed height above the lowest ground they found (capsule
// height / 2 + raycastOffset + 0.3 above it). Game logic commands a horizontal movement (an angle
// and a speed); each physics step the body adds its own gravity while airborne, adds decaying
// outside forces (knock-back, jumps), caps its speed at 50 and sets its rigid body's velocity.
// Each frame the rotation target turns smoothly to face the movement.
//
// At start the body is lifted 2 units and snapped down with 10-unit rays, every ray of a ring
// included: with the ring's usual length (raycastDistance) the snap could not reach the ground,
// and a body placed at its hover height would show 2 units high until its first physics steps.
//
// Gravity is added once per physics step, not scaled by the step (0.02 s): an airborne body's
// downward speed grows by |gravity| × gravityModifier every step.
//
// Angles are yaw degrees about the vertical axis: 0 along +z, 90 along +x.
//
// Invalid numbers: an outside force that is not a number is reported ("[Levitating] NaN outside
// force") and dropped; a movement that is not a number does not reach the rigid body (it stops);
// a ground shift that is not a number is reported ("[Levitating] NaN offset (position: …)") and
// not applied; a turning state that is not a number starts again from 0.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/foundation/raycast.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class Levitating : public engine::Component, public IgnoreTimeScale {
public:
    struct ForceAndDamping {
        engine::Vector3 force;    // a velocity contribution, units per second
        engine::Vector3 damping;  // its smoothing state
    };

    static constexpr float kMaxSpeed = 50.0f;

    // Settings (level data).
    uint32_t layerMask = engine::Layers::kAll;  // what the ground rays hit
    int32_t raycastCount = 8;
    float raycastDistance = 1;  // recomputed every physics step
    float raycastOffset = 0;
    float rotationTime = 0;  // seconds
    float gravityModifier = 0.5f;
    bool pullToGroundOnStart = true;
    engine::Ref<engine::Rigidbody> rigidbody;       // when unset: the one on this object
    engine::Ref<engine::CapsuleCollider> collider;  // when unset: the one on this object
    engine::Ref<engine::GameObject> rotationTarget;  // when unset: this object
    bool ignoreTimeScale = false;

    // State.
    float angle = 0;
    float speed = 0;
    engine::Vector3 groundMovement;
    bool onGround = false;
    float rotationVelocity = 0;
    std::vector<ForceAndDamping> outsideForces;
    std::vector<Raycast> raycastsBuffer;

    // (sin a, 0, cos a) for the yaw a; and back, in -180..180 (0 for a zero vector).
    static engine::Vector3 angleToVector(float angle);
    static float vectorToAngle(const engine::Vector3& vector);

    void setMovement(float movementAngle, float movementSpeed);
    engine::Vector3 movement() const { return groundMovement; }
    void setMovement(const engine::Vector3& movementVector);
    float getAngle() const { return angle; }
    float getSpeed() const { return speed; }
    // The rigid body's speed; 0 below 0.01.
    float getVelocity() const;
    engine::Vector3 getVelocityVector() const;
    void addForce(const engine::Vector3& force);
    // A force of `force` straight back from the way the rotation target faces.
    void pushback(float force);
    void resetAllForces();
    bool isOnGround() const { return onGround; }
    // Turns the rotation target to the yaw at once; with `move` the movement turns with it.
    void setRotationNow(float yaw, bool move);
    // The sum of the outside forces; an invalid one is reported and left out.
    engine::Vector3 calculateOutsideForces();
    void setIgnoreTimeScale(bool ignore) override { ignoreTimeScale = ignore; }
    // The frame's duration on the clock ignoreTimeScale chooses.
    float timeScaleDeltaTime() const;
    void printInfo() const;

    // Ground rays.
    // How far below the body's position the ray origins sit.
    float bottomRaycastOffset() const;
    // Which rays an override length applies to: a single ray only (every frame), or a ring as
    // well (the snap at start, which must reach the ground from 2 units up).
    enum class Override { singleRay, everyRay };
    // The rays of this frame, from where the body is now; `overrideDistance` sets the length of
    // a single ray (a ring of rays has raycastDistance unless `applies` is everyRay).
    std::span<const Raycast> bottomRaycasts(std::optional<float> overrideDistance,
                                            Override applies = Override::singleRay);
    // The largest vertical distance from a ray's origin to the ground it met (the lowest ground
    // under the body), or none when no ray met anything but the body itself.
    std::optional<float> averagedBottomOffset(std::optional<float> overrideDistance,
                                              Override applies = Override::singleRay);
    // Moves the body to its hover height over the ground found (ray length 10 for a single ray
    // when `ignoreDistance`), and sets onGround.
    void pullToGround(bool ignoreDistance);

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<Levitating>& f);

private:
    engine::Rigidbody& body() const;
    engine::Transform& bodyTransform() const;
    engine::Transform& turnTarget() const;
    // The physics step's duration: its unscaled counterpart when ignoreTimeScale.
    float stepDuration() const;
    bool isOwnCollider(const engine::Collider& hit) const;
    void pullToGround(std::optional<float> overrideDistance, Override applies);
};

}  // namespace game
