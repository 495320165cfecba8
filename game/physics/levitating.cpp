/*
 * Keeps a body hovering over the ground while it moves. fixedUpdate builds the velocity from
 * falling, groundMovement and the fading outside forces; update turns the target towards the
 * movement; lateUpdate casts rays down and shifts the body to its hover height. Two values tie
 * these together: onGround, set by the ray test, decides whether the next physics step adds
 * gravity, and raycastDistance, set by each physics step from the vertical speed, shapes the rays
 * and the shift.
 */
#include "game/physics/levitating.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/smooth_damp.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/analytics.h"
#include "game/foundation/format_number.h"
#include "game/foundation/required_reference.h"
#include "game/foundation/vector_operations.h"

namespace game {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kForceSmoothTime = 0.2f;
constexpr float kForceGoneSqr = 0.001f;
constexpr float kStartLift = 2.0f;
constexpr float kStartRayLength = 10.0f;
constexpr float kStill = 0.01f;
// Hits kept per ray: enough to look past the body's own colliders to the ground.
constexpr size_t kHitsPerRay = 4;

std::string text(const engine::Vector3& v) {
    return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ", " + formatNumber(v.z) + ")";
}

void reportError(const std::string& message) {
    engine::analytics().errorReport(message, engine::AnalyticsSeverity::Error);
}

}  // namespace

void Levitating::declareFields(engine::Fields<Levitating>& f) {
    f.field("layerMask", &Levitating::layerMask)
        .field("raycastCount", &Levitating::raycastCount)
        .field("raycastDistance", &Levitating::raycastDistance)
        .field("raycastOffset", &Levitating::raycastOffset)
        .field("rotationTime", &Levitating::rotationTime)
        .field("gravityModifier", &Levitating::gravityModifier)
        .field("pullToGroundOnStart", &Levitating::pullToGroundOnStart)
        .field("rigidbody", &Levitating::rigidbody)
        .field("collider", &Levitating::collider)
        .field("rotationTarget", &Levitating::rotationTarget)
        .field("ignoreTimeScale", &Levitating::ignoreTimeScale);
    f.operation("resetAllForces", &Levitating::resetAllForces).operation("printInfo", &Levitating::printInfo);
}

// Yaw 0 points along +z and yaw 90 along +x, with length 1.
engine::Vector3 Levitating::angleToVector(float yaw) {
    const float a = yaw * kDegreesToRadians;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// The inverse of angleToVector: (1, 0, 0) gives 90 and (0, 0, -1) gives 180. A zero vector gives
// 0, so without its early return for tiny movements update would turn a standing body to yaw 0.
float Levitating::vectorToAngle(const engine::Vector3& vector) {
    const engine::Vector3 unit = vector.normalized();  // zero (and NaN) vectors normalise to zero
    return std::atan2(unit.x, unit.z) * kRadiansToDegrees;
}

void Levitating::awake() {
    if (!rigidbody.wasSet()) rigidbody = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
    if (!collider.wasSet()) collider = engine::Ref<engine::CapsuleCollider>(getComponent<engine::CapsuleCollider>());
}

engine::Rigidbody& Levitating::body() const { return requireReference(rigidbody, "rigidbody"); }

engine::Transform& Levitating::bodyTransform() const {
    engine::Rigidbody* moving = rigidbody.get();
    return moving ? moving->transform() : transform();
}

engine::Transform& Levitating::turnTarget() const {
    engine::GameObject* target = rotationTarget.get();
    return target ? target->transform() : transform();
}

void Levitating::setMovement(float movementAngle, float movementSpeed) {
    angle = movementAngle;
    speed = movementSpeed;
    groundMovement = angleToVector(angle) * speed;
}

// The height is folded into the speed: (3, 4, 0) gives angle 90 and speed 5, so groundMovement
// becomes (5, 0, 0).
void Levitating::setMovement(const engine::Vector3& movementVector) {
    setMovement(vectorToAngle(movementVector), movementVector.magnitude());
}

float Levitating::getVelocity() const {
    const float length = getVelocityVector().magnitude();
    return length < kStill ? 0.0f : length;
}

engine::Vector3 Levitating::getVelocityVector() const { return body().velocity(); }

// The zero vector is the starting rate for smoothDamp in fixedUpdate. The force goes into the
// velocity directly, without regard to mass.
void Levitating::addForce(const engine::Vector3& force) { outsideForces.push_back({force, engine::Vector3::zero()}); }

void Levitating::pushback(float force) { addForce(turnTarget().forward() * -force); }

void Levitating::resetAllForces() {
    groundMovement = engine::Vector3::zero();
    outsideForces.clear();
    body().setVelocity(engine::Vector3::zero());
}

// Without move, update turns the target back towards groundMovement if there is any.
void Levitating::setRotationNow(float yaw, bool move) {
    turnTarget().setRotation(engine::Quaternion::euler(0.0f, yaw, 0.0f));
    if (move) groundMovement = angleToVector(yaw) * groundMovement.magnitude();
}

engine::Vector3 Levitating::calculateOutsideForces() {
    engine::Vector3 sum;
    for (const ForceAndDamping& entry : outsideForces) {
        if (!isValid(entry.force)) {
            reportError("[Levitating] NaN outside force");
            continue;
        }
        sum += entry.force;
    }
    return sum;
}

float Levitating::timeScaleDeltaTime() const {
    const engine::Time& clock = engine::time();
    return ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
}

// With fixedDeltaTime 0.02 and timeScale 0.5, a step lasts 0.04 when the time scale is ignored. A
// timeScale of 0 takes the plain value, which avoids dividing by zero.
float Levitating::stepDuration() const {
    const engine::Time& clock = engine::time();
    // A step covers fixedDeltaTime of game time, which is fixedDeltaTime / timeScale of real time.
    if (ignoreTimeScale && clock.timeScale > 0.0f) return clock.fixedDeltaTime / clock.timeScale;
    return clock.fixedDeltaTime;
}

void Levitating::printInfo() const {
    engine::log::info("angle: " + formatNumber(angle) + ", speed: " + formatNumber(speed) +
                          ", outside forces: " + std::to_string(outsideForces.size()) +
                          ", velocity: " + formatNumber(getVelocity()) + ", movement: " + text(groundMovement) +
                          ", on ground: " + (onGround ? "true" : "false"),
                      &gameObject());
}

// The velocity is built anew each step, so groundMovement does not pile up; what carries over from
// the body is its downward speed while in the air.
void Levitating::fixedUpdate() {
    engine::Rigidbody& moving = body();
    engine::Vector3 velocity;
    if (!onGround) {
        const engine::PhysicsWorld* world = moving.world() ? moving.world() : engine::PhysicsWorld::current();
        const engine::Vector3 gravity = world ? world->gravity() : engine::Vector3::zero();
        // Gravity is added per step whatever the step's length, and upward speed is dropped. With
        // gravity -10 and gravityModifier 0.1, a body falling at -3 goes to -4 and one rising at 2
        // goes to -1.
        velocity = gravity * gravityModifier + engine::Vector3(0.0f, std::min(moving.velocity().y, 0.0f), 0.0f);
    }
    velocity += groundMovement;

    const float dt = stepDuration();
    for (size_t i = 0; i < outsideForces.size();) {
        ForceAndDamping& entry = outsideForces[i];
        if (!isValid(entry.force) || !isValid(entry.damping)) {
            // It would make the velocity, and then the body's position, NaN for good.
            reportError("[Levitating] NaN outside force");
            outsideForces.erase(outsideForces.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.force = engine::mathf::smoothDamp(entry.force, engine::Vector3::zero(), entry.damping, kForceSmoothTime,
                                                engine::mathf::infinity, dt);
        // smoothDamp closes in on zero gradually, so a force shorter than about 0.032 (the square
        // root of 0.001) is dropped to keep the list from growing.
        if (entry.force.sqrMagnitude() < kForceGoneSqr) {
            outsideForces.erase(outsideForces.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        velocity += entry.force;
        ++i;
    }

    if (!isValid(velocity)) velocity = engine::Vector3::zero();  // a NaN movement must not reach the body
    // Must follow the validity test: a NaN magnitude compares false and would slip past this
    // limit.
    if (velocity.magnitude() > kMaxSpeed) velocity = velocity.normalized() * kMaxSpeed;
    moving.setVelocity(velocity);
    // A faster fall looks further down. With gravityModifier 0.1, a vertical speed of -4 gives
    // 1.4, rest gives 1 and is raised to 1.2, and -60 gives 7 and is cut to 6. The level data's
    // raycastDistance therefore lasts until the first physics step.
    raycastDistance = engine::mathf::clamp(1.0f - velocity.y * gravityModifier, 1.2f, 6.0f);
}

void Levitating::update() {
    if (!ignoreTimeScale && engine::time().timeScale < kStill) return;
    if (groundMovement.magnitude() < kStill) return;
    if (!isValid(rotationVelocity)) rotationVelocity = 0.0f;
    engine::Transform& target = turnTarget();
    const float yaw = engine::mathf::smoothDampAngle(target.eulerAngles().y, vectorToAngle(groundMovement),
                                                     rotationVelocity, rotationTime, engine::mathf::infinity,
                                                     timeScaleDeltaTime());
    target.setRotation(engine::Quaternion::euler(0.0f, yaw, 0.0f));
}

void Levitating::lateUpdate() { pullToGround(false); }

void Levitating::start() {
    if (!pullToGroundOnStart) return;
    engine::Transform& moving = bodyTransform();
    // The lift lets a body placed slightly inside the ground start its rays from higher up. If no
    // ray finds ground, the body stays lifted and begins to fall.
    moving.setPosition(moving.position() + engine::Vector3(0.0f, kStartLift, 0.0f));
    pullToGround(kStartRayLength, Override::everyRay);
}

// Half of raycastDistance is taken off here and added back by pullToGround, which aims for half a
// ray, so the hover height does not change with the ray length. With height 2 and raycastOffset 0,
// distance 1.2 starts 0.7 below the body's position and aims for 0.6; distance 6 starts 1.7 above
// it and aims for 3. Both put the ground 1.3 below the position.
float Levitating::bottomRaycastOffset() const {
    const engine::CapsuleCollider& capsule = requireReference(collider, "collider");
    return raycastOffset + (capsule.height() * 0.5f - 0.2f - (raycastDistance - 1.0f) * 0.5f);
}

std::span<const Raycast> Levitating::bottomRaycasts(std::optional<float> overrideDistance, Override applies) {
    const size_t count = static_cast<size_t>(std::max(0, raycastCount));
    if (raycastsBuffer.size() != count) raycastsBuffer.assign(count, Raycast());
    if (count == 0) return {};
    const engine::CapsuleCollider& capsule = requireReference(collider, "collider");
    const engine::Vector3 below = bodyTransform().position() - engine::Vector3(0.0f, bottomRaycastOffset(), 0.0f);
    for (size_t i = 0; i < count; ++i) {
        Raycast& ray = raycastsBuffer[i];
        engine::Vector3 offset;
        float length = raycastDistance;
        // With singleRay the override is ignored when there are several rays.
        if (overrideDistance && (count == 1 || applies == Override::everyRay)) length = *overrideDistance;
        if (count > 1) {
            // Spreads the rays evenly on a ring inside the capsule's side. Four rays and radius
            // 0.5 give (0, 0.4), (0.4, 0), (0, -0.4) and (-0.4, 0) in x and z.
            const float theta = static_cast<float>(i) * kFullTurn / static_cast<float>(count);
            const float reach = capsule.radius() * 0.8f;
            offset = engine::Vector3(std::sin(theta) * reach, 0.0f, std::cos(theta) * reach);
        }
        ray.origin = below + offset;
        ray.direction = engine::Vector3::down();
        ray.maxDistance = length;
        ray.layerMask = layerMask;
        ray.hitTriggers = false;
    }
    return raycastsBuffer;
}

bool Levitating::isOwnCollider(const engine::Collider& hit) const {
    const engine::Rigidbody* moving = rigidbody.get();
    if (&hit.gameObject() == &bodyTransform().gameObject()) return true;
    // Without the test of moving, a body with no rigidbody would take ground that has none for its
    // own.
    return moving && hit.attachedRigidbody() == moving;
}

// Answers the greatest distance, not an average: hits at 0.5 and 0.7 and a miss give 0.7, so the
// body follows the lowest ground its rays find. The answer is empty when no ray hits or there is
// no world.
std::optional<float> Levitating::averagedBottomOffset(std::optional<float> overrideDistance, Override applies) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    const std::span<const Raycast> rays = bottomRaycasts(overrideDistance, applies);
    if (!world) return std::nullopt;
    std::optional<float> lowest;
    std::array<engine::RaycastHit, kHitsPerRay> hits;
    for (const Raycast& ray : rays) {
        // The nearest hit that isn't the body itself: the body looks through its own colliders
        // (which the physics world may still hold where the body was before it was last moved).
        std::optional<float> distance;
        const std::optional<engine::RaycastHit> nearest =
            world->raycast(ray.origin, ray.direction, ray.maxDistance, ray.layerMask, ray.hitTriggers);
        if (nearest && nearest->collider && !isOwnCollider(*nearest->collider)) {
            distance = std::abs(nearest->point.y - ray.origin.y);
        } else if (nearest) {
            const size_t found = world->raycastAll(ray.origin, ray.direction, ray.maxDistance, ray.layerMask,
                                                   ray.hitTriggers, hits);
            // Takes the first foreign hit, so it depends on raycastAll filling nearest first. If
            // own colliders fill all four places, the ray counts as a miss.
            for (size_t h = 0; h < found && !distance; ++h) {
                if (hits[h].collider && !isOwnCollider(*hits[h].collider)) {
                    distance = std::abs(hits[h].point.y - ray.origin.y);
                }
            }
        }
        if (distance && (!lowest || *distance > *lowest)) lowest = distance;
    }
    return lowest;
}

void Levitating::pullToGround(bool ignoreDistance) {
    pullToGround(ignoreDistance ? std::optional<float>(kStartRayLength) : std::nullopt, Override::singleRay);
}

void Levitating::pullToGround(std::optional<float> overrideDistance, Override applies) {
    const std::optional<float> distance = averagedBottomOffset(overrideDistance, applies);
    onGround = distance.has_value();
    if (!distance) return;
    engine::Transform& moving = bodyTransform();
    // Aims to have the ground at half of raycastDistance: with 1.2, a hit at 0.9 moves the body
    // down 0.3 and one at 0.4 moves it up 0.2.
    float shift = raycastDistance * 0.5f - *distance;
    if (!isValid(shift)) {
        reportError("[Levitating] NaN offset (position: " + text(moving.position()) + ")");
        shift = 0.0f;
    }
    if (shift != 0.0f) moving.setPosition(moving.position() + engine::Vector3(0.0f, shift, 0.0f));
}

}  // namespace game
