/*
 * Each late update eases the camera's position toward targetPosition() and its Euler angles toward
 * targetRotation(), carrying the velocities over in members. The follow direction and resting
 * rotation are taken once in awake. Overrides never move the camera themselves: they change what
 * the target functions return, so the same easing leads into an override and back out. The zoom
 * routine borrows those overrides and the time scale, then restores them.
 */
#include "game/camera/camera_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/smooth_damp.h"
#include "engine/platform/analytics.h"
#include "game/camera/camera_look_target.h"
#include "game/foundation/animatable.h"
#include "game/foundation/vector_operations.h"
#include "game/foundation/wait.h"

namespace game {

namespace {

// Spells out NaN and the infinities itself so the report does not depend on the C library's
// wording. The longest "%.1f" text, for the largest negative float, is a sign, 39 digits, a point
// and one decimal: 42 characters, which fits the buffer with its terminator.
std::string number(float value, const char* format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}
std::string shortForm(float value) { return number(value, "%.1f"); }
// Seven significant digits, so a small move time stays readable: 0.2 prints as "0.2", where the
// one-decimal form would turn 0.04 into "0.0".
std::string general(float value) { return number(value, "%.7g"); }
std::string shortForm(const engine::Vector3& v) {
    return "(" + shortForm(v.x) + ", " + shortForm(v.y) + ", " + shortForm(v.z) + ")";
}
std::string shortForm(const engine::Quaternion& q) {
    return "(" + shortForm(q.x) + ", " + shortForm(q.y) + ", " + shortForm(q.z) + ", " + shortForm(q.w) + ")";
}
std::string describe(const char* label, engine::GameObject* object) {
    if (!object) return std::string(label) + ": null";
    return std::string(label) + ": " + object->name() + " (" + shortForm(object->transform().position()) + ")";
}

}  // namespace

// The limits hold for an override too: with the default range of 2 to 100, an override of 150
// gives 100.
float CameraController::getDistance() const {
    return engine::mathf::clamp(overrideDistance ? *overrideDistance : distance, minDistance, maxDistance);
}

engine::Vector3 CameraController::getTarget() const {
    // An override target with an invalid position is passed over in favour of the look target,
    // whose own position is returned unchecked; lateUpdate deals with what is still invalid.
    if (engine::GameObject* target = overrideTarget.get()) {
        const engine::Vector3 position = target->transform().position();
        if (isValid(position)) return position;
    }
    if (engine::GameObject* target = lookTarget.get()) return target->transform().position();
    return transform().position() - lookDirection * getDistance();  // nothing to follow: stay put
}

engine::Vector3 CameraController::targetPosition() const {
    if (overrideLook) return overrideLook->position;
    float d = getDistance();
    engine::Vector3 p = getTarget();
    // An override target switches the secondary one off. Otherwise the aim slides between the two:
    // targets at x = 0 and x = 10 with preference 0.5 give x = 5, and a distance of 20 becomes 24
    // with the 1.2 multiplier. At the limit of 100 the camera may thus stand 120 away.
    if (!overrideTarget) {
        if (engine::GameObject* secondary = secondaryLookTarget.get()) {
            p = engine::Vector3::lerpUnclamped(p, secondary->transform().position(), multitargetPreference);
            d *= multitargetDistanceMultiplyer;  // not clamped again
        }
    }
    return p + lookOffset + lookDirection * d;
}

engine::Quaternion CameraController::targetRotation() const { return overrideLook ? overrideLook->rotation : initialRotation; }

// Unscaled time keeps the camera easing while the time scale is 0, which the zoom routine relies
// on.
float CameraController::deltaTime() const {
    return ignoreTimeScale ? engine::time().unscaledDeltaTime : engine::time().deltaTime;
}

// getDistance clamps again because `distance` and its limits can also be written directly as
// fields.
void CameraController::setZoomDistance(float zoom) { distance = engine::mathf::clamp(zoom, minDistance, maxDistance); }

void CameraController::moveImmediatelyToTarget() {
    transform().setPositionAndRotation(targetPosition(), targetRotation());
    // Velocity left from the earlier easing would push the camera off its target in the next
    // lateUpdate.
    smoothDampVelocity = engine::Vector3::zero();
    smoothDampAngleVelocityX = smoothDampAngleVelocityY = smoothDampAngleVelocityZ = 0;
}

// Copies the placement as it is now; the camera does not follow `object` if it moves later.
void CameraController::setOverrideLook(const engine::GameObject& object) {
    overrideLook = PositionAndRotation{object.transform().position(), object.transform().rotation()};
}

// With a null target the distance and move time still apply, now to the ordinary look target,
// until resetOverrideTarget clears all three.
void CameraController::setOverrideTarget(engine::GameObject* target, float targetDistance, float targetMoveTime) {
    overrideTarget = target;
    overrideDistance = targetDistance;
    overrideMoveTime = targetMoveTime;
}

void CameraController::resetOverrideTarget() {
    overrideTarget = nullptr;
    overrideDistance.reset();
    overrideMoveTime.reset();
}

void CameraController::awake() {
    if (engine::GameObject* target = lookTarget.get()) {
        const engine::Vector3 offset = transform().position() - target->transform().position();
        // A camera placed on its target has no direction to keep (normalising zero stays zero).
        if (offset.magnitude() < engine::Vector3::normalizeEpsilon) {
            engine::log::error("Camera is placed on its look target: no follow direction", &gameObject());
        }
        // Only the direction of the placement counts, not its length. A camera at (0, 10, -10)
        // from its target gets about (0, 0.71, -0.71), and at distance 20 the next step puts it at
        // about (0, 14.1, -14.1). The direction must be set before targetPosition() is called,
        // which uses it.
        lookDirection = offset.normalized();
    }
    transform().setPosition(targetPosition());
    initialRotation = transform().rotation();
}

void CameraController::lateUpdate() {
    const float dt = deltaTime();
    // Repaired before smoothing, since an invalid starting point would make the smoothed result
    // invalid as well.
    if (!isValid(transform().position())) transform().setPosition(targetPosition());

    engine::Vector3 position = engine::mathf::smoothDamp(transform().position(), targetPosition(), smoothDampVelocity,
                                                         getMoveTime(), engine::mathf::infinity, dt);
    if (!isValid(position)) position = targetPosition();
    transform().setPosition(position);

    // Each angle on its own, plainly (not the short way round), as the framing was tuned with.
    const engine::Vector3 current = transform().rotation().eulerAngles();
    // Going from 350 to 10 degrees therefore turns back through 340 degrees rather than ahead
    // through 20.
    const engine::Vector3 target = targetRotation().eulerAngles();
    const engine::Vector3 smoothed{
        engine::mathf::smoothDamp(current.x, target.x, smoothDampAngleVelocityX, kRotationSmoothTime, engine::mathf::infinity, dt),
        engine::mathf::smoothDamp(current.y, target.y, smoothDampAngleVelocityY, kRotationSmoothTime, engine::mathf::infinity, dt),
        engine::mathf::smoothDamp(current.z, target.z, smoothDampAngleVelocityZ, kRotationSmoothTime, engine::mathf::infinity, dt)};
    transform().setRotation(engine::Quaternion::euler(smoothed));

    // Checked after the fallbacks above, so a bad position that was replaced by a valid target is
    // not reported. `current` holds the angles from before this frame's rotation was written. A
    // report goes out in every frame in which a check fails.
    const bool valid = isValid(transform().position()) && isValid(transform().rotation()) &&
                       isValid(transform().localScale()) && isValid(current) && isValid(target) &&
                       isValid(targetPosition()) && isValid(getMoveTime());
    if (valid) return;
    engine::analytics().errorReport(nanReport(current, target), engine::AnalyticsSeverity::Error);
}

// The getters are evaluated again here, after the new placement was written, so their lines show
// the state at the end of the frame. Unset overrides leave their value blank.
std::string CameraController::nanReport(const engine::Vector3& currentEuler, const engine::Vector3& targetEuler) const {
    std::string text = "NaN found!\n";
    text += "transform.position: " + shortForm(transform().position()) + "\n";
    text += "transform.rotation: " + shortForm(transform().rotation()) + "\n";
    text += "transform.localScale: " + shortForm(transform().localScale()) + "\n";
    text += "current: " + shortForm(currentEuler) + "\n";
    text += "target: " + shortForm(targetEuler) + "\n";
    text += "targetPosition(): " + shortForm(targetPosition()) + "\n";
    text += "getMoveTime(): " + general(getMoveTime()) + "\n";
    text += std::string("overrideLook: ") + (overrideLook ? "PositionAndRotation" : "") + "\n";
    text += "getTarget(): " + shortForm(getTarget()) + "\n";
    text += "scene: " + gameObject().scene().name() + "\n";
    text += "lookOffset: " + shortForm(lookOffset) + "\n";
    text += std::string("ignoreTimeScale: ") + (ignoreTimeScale ? "True" : "False") + "\n";
    text += "getDistance(): " + general(getDistance()) + "\n";
    text += "overrideDistance: " + (overrideDistance ? general(*overrideDistance) : std::string()) + "\n";
    text += "distance: " + general(distance) + "\n";
    text += describe("lookTarget", lookTarget.get()) + "\n";
    text += describe("overrideTarget", overrideTarget.get());
    return text;
}

void CameraController::zoomToObject(engine::GameObject* obj, float zoomDistance, float time) {
    // The routine outlives this call, so it takes a Ref and asks it for the object again after its
    // waits instead of holding a raw pointer.
    startRoutine(zoomToObjectRoutine(engine::Ref<engine::GameObject>(obj), zoomDistance, time));
}

engine::Routine CameraController::zoomToObjectRoutine(engine::Ref<engine::GameObject> obj, float zoomDistance, float time) {
    co_await Wait::seconds(0.2f, true);
    // Saved after the first wait, so changes made during those 0.2 seconds are part of what is
    // restored.
    const bool savedIgnore = ignoreTimeScale;
    const float savedScale = engine::time().timeScale;
    const std::optional<float> savedDistance = overrideDistance;
    const engine::Ref<engine::GameObject> savedTarget = overrideTarget;
    const std::optional<PositionAndRotation> savedLook = overrideLook;
    // Must go with the freeze below: on scaled time the camera's delta would be 0 and it would
    // never reach the object.
    ignoreTimeScale = true;
    engine::setTimeScale(0);
    co_await Wait::seconds(1, true);

    engine::GameObject* shown = obj.get();
    if (CameraLookTarget* look = shown ? shown->getComponent<CameraLookTarget>() : nullptr) {
        overrideLook = look->getCameraLookTransform();
    } else {
        // A fixed look wins in targetPosition(), so one left in place would hide the override
        // target. If the object is gone, the null target makes the camera frame its look target at
        // `zoomDistance`.
        overrideLook.reset();
        overrideDistance = zoomDistance;
        overrideTarget = shown;
    }
    co_await Wait::seconds(1, true);

    shown = obj.get();
    // IgnoreTimeScale is not itself a Component, so the cast finds the component behind it for the
    // Ref to hold. It is fetched again after the animation, and both casts pass null through.
    engine::Ref<engine::Component> clock(dynamic_cast<engine::Component*>(shown ? shown->getComponent<IgnoreTimeScale>() : nullptr));
    if (auto* switched = dynamic_cast<IgnoreTimeScale*>(clock.get())) switched->setIgnoreTimeScale(true);
    // `time` counts only for objects without an Animatable; otherwise the animation decides how
    // long the view is held.
    if (Animatable* animatable = shown ? shown->getComponent<Animatable>() : nullptr) {
        co_await animatable->animationRoutine();
    } else {
        co_await Wait::seconds(time, true);
    }

    if (auto* switched = dynamic_cast<IgnoreTimeScale*>(clock.get())) switched->setIgnoreTimeScale(savedIgnore);
    // Only the settings go back, not the placement, so the camera eases home through lateUpdate.
    overrideDistance = savedDistance;
    overrideTarget = savedTarget;
    overrideLook = savedLook;
    ignoreTimeScale = savedIgnore;
    engine::setTimeScale(savedScale);
}

// The override distance and move time are not declared, so an override target set through its
// field alone keeps the ordinary values of both.
void CameraController::declareFields(engine::Fields<CameraController>& f) {
    f.field("lookTarget", &CameraController::lookTarget)
        .field("overrideTarget", &CameraController::overrideTarget)
        .field("ignoreTimeScale", &CameraController::ignoreTimeScale)
        .field("distance", &CameraController::distance)
        .field("minDistance", &CameraController::minDistance)
        .field("maxDistance", &CameraController::maxDistance)
        .field("moveTime", &CameraController::moveTime)
        .field("lookOffset", &CameraController::lookOffset)
        .field("secondaryLookTarget", &CameraController::secondaryLookTarget)
        .field("multitargetPreference", &CameraController::multitargetPreference)
        .field("multitargetDistanceMultiplyer", &CameraController::multitargetDistanceMultiplyer);
    f.operation("setZoomDistance", &CameraController::setZoomDistance)
        .operation("setMoveTime", &CameraController::setMoveTime)
        .operation("resetOverrideLook", &CameraController::resetOverrideLook)
        .operation("resetOverrideTarget", &CameraController::resetOverrideTarget)
        .operation("moveImmediatelyToTarget", &CameraController::moveImmediatelyToTarget)
        .operation("setIgnoreTimeScale", &CameraController::setIgnoreTimeScale);
}

}  // namespace game
