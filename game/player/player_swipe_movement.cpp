/*
 * Turns finger motion into walking. Each update() asks touchDelta() for a swipe vector; without
 * one it coasts on a vector built from the recorded swipes. The result is scaled and clamped, then
 * sent to the body as heading and speed, and the body's own velocity drives the animation and the
 * camera zoom. Control can pass to the press movement in mid-touch; its movementUsed flag says who
 * is driving, and the vertical animation smoothing is copied across at each change of hands.
 */
#include "game/player/player_swipe_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/smooth_damp.h"
#include "engine/render/camera.h"
#include "game/audio/audio_effect.h"
#include "game/physics/levitating.h"
#include "game/player/boy.h"
#include "game/player/player_camera.h"
#include "game/player/player_dpad_movement.h"
#include "game/player/touch_input.h"

namespace game {

namespace {

// A body velocity of 10 becomes an animator speed of 0.8.
constexpr float kAnimatorSpeedFactor = 0.08f;
constexpr float kAnimatorSmoothTime = 0.2f;
constexpr float kSameTouchDistance = 0.001f;

engine::Vector2 clampLength(const engine::Vector2& v, float maxLength) {
    const float length = v.magnitude();
    if (length <= maxLength || length <= 0) return v;
    return v * (maxLength / length);
}

}  // namespace

Levitating* PlayerSwipeMovement::body() const {
    Boy* owner = boy.get();
    return owner ? owner->levitating.get() : nullptr;
}

PlayerDPadMovement* PlayerSwipeMovement::pressMovement() const {
    Boy* owner = boy.get();
    return owner ? owner->pressMovement.get() : nullptr;
}

void PlayerSwipeMovement::setEnableInput(bool enable) {
    enableInput = enable;
    if (PlayerDPadMovement* press = pressMovement()) press->setEnableInput(enable);
    if (!enable) resetInput(false);
}

// With stopMovement false the coasting vector and the body's forces survive and just the touch is
// forgotten. The recorded swipes are kept in both cases.
void PlayerSwipeMovement::resetInput(bool stopMovement) {
    touchFingerIndex.reset();
    previousPosition.reset();
    initialTouch.reset();
    if (stopMovement) {
        delta.reset();
        if (Levitating* levitating = body()) levitating->resetAllForces();
    }
    if (PlayerDPadMovement* press = pressMovement()) {
        // Control is taken back before the press movement is reset, so its smoothing values are
        // copied before that reset can change them.
        if (press->movementUsed) handBackFromPress(*press);
        press->resetInput(stopMovement);
    }
}

void PlayerSwipeMovement::handBackFromPress(PlayerDPadMovement& press) {
    // The animation's second-axis smoothing moves with the hand-over so the blend does not jump.
    animatorSpeedY = press.animatorSpeedY;
    animatorSpeedYVelocity = press.animatorSpeedYVelocity;
    press.setMovementUsed(false);
}

// An empty result makes update() coast unless the press movement is driving. That covers more than
// a lifted finger: the first frame of a touch, a finger still inside the dead zone and a missing
// camera or ground point all return nothing too.
std::optional<engine::Vector2> PlayerSwipeMovement::touchDelta() {
    const std::optional<engine::Vector3> input = touch_input::followedFinger(touchFingerIndex);
    PlayerDPadMovement* press = pressMovement();
    if (!input) {
        previousPosition.reset();
        if (press && press->movementUsed) handBackFromPress(*press);
        // An ignored touch stays ignored until no finger is followed; the next touch then starts
        // fresh.
        ignoreCurrentTouch = false;
        return std::nullopt;
    }
    if ((press && press->movementUsed) || ignoreCurrentTouch) return std::nullopt;

    const engine::Time& clock = engine::time();
    const engine::Vector3 p = *input;
    // The first frame of a touch has no earlier point to measure from, so it just records where
    // and when the touch began.
    if (!previousPosition) {
        initialTouch = PointAndTime{p, static_cast<float>(clock.time)};
        previousPosition = p;
        return std::nullopt;
    }

    // initialTouch is set only while the touch may still turn into a press. Moving past
    // pressMaxMovement clears it for the rest of the touch, and the dead zone goes with it. With
    // the defaults, a finger 15 pixels from its start gives no swipe, while one at 21 pixels does.
    if (initialTouch) {
        const float moved = engine::Vector3::distance(p, initialTouch->point);
        if (moved > pressMaxMovement) {
            initialTouch.reset();
        } else if (press && shouldSwitchToPressMovement &&
                   static_cast<float>(clock.time) - initialTouch->time > pressChangeTime) {
            press->animatorSpeedY = animatorSpeedY;
            press->animatorSpeedYVelocity = animatorSpeedYVelocity;
            press->setMovementUsed(true);
            initialTouch.reset();
        }
        // previousPosition is not advanced on this path, so the first swipe let through covers the
        // whole distance from where the touch began.
        if (initialTouch && moved < deadZone) return std::nullopt;
    }

    engine::Camera* camera = touchesCamera.get();
    if (!camera) return std::nullopt;
    const std::optional<engine::Vector3> from = touch_input::groundPoint(*camera, *previousPosition);
    const std::optional<engine::Vector3> to = touch_input::groundPoint(*camera, p);
    if (!from || !to) return std::nullopt;  // above the horizon: measure from the old point next frame

    // The ground points supply only the direction; the length comes from the screen motion below.
    // Perspective therefore affects where the boy heads but not how fast he goes.
    const engine::Vector2 direction = engine::Vector2{to->x - from->x, to->z - from->z}.normalized();

    // Vertical motion is weighted by the whole number of times the long side holds the short one,
    // so tall phones do not need twice the finger travel for the same walk.
    const engine::Vector2 screen = touch_input::screenSize();
    // A 1080 by 2400 screen gives floor(2.22) = 2, so 120 pixels of vertical travel count as 120 /
    // 2400 * 2 = 0.1. A 1080 by 1920 screen gives 1.
    const float k = std::floor(std::max(screen.x, screen.y) / std::min(screen.x, screen.y));
    const engine::Vector2 motion{(p.x - previousPosition->x) / screen.x, (p.y - previousPosition->y) / screen.y * k};
    const engine::Vector2 swipe = direction * motion.magnitude();

    recordTouch(swipe);
    previousPosition = p;
    return swipe;
}

// A swipe nearly equal to the last one refreshes its time instead of adding an entry. A finger
// held still thus adds one near-zero entry and keeps it fresh, rather than pushing the earlier
// swipes out of the list. Entries stay in time order, so trimming from the front drops the oldest.
void PlayerSwipeMovement::recordTouch(const engine::Vector2& swipe) {
    const float now = static_cast<float>(engine::time().timeSinceLevelLoad());
    if (lastTouches.empty() || engine::Vector2::distance(swipe, lastTouches.back().position) > kSameTouchDistance) {
        lastTouches.push_back(TouchAndTime{swipe, now});
    } else {
        lastTouches.back().time = now;
    }
    while (lastTouches.size() > kMaxLastTouches) lastTouches.erase(lastTouches.begin());
}

// The result is not a unit vector. Swipes that disagree shorten it: (1, 0) and (0, 1) average to
// (0.5, 0.5), of length 0.71, so a wavering finger gives a slower coast.
engine::Vector2 PlayerSwipeMovement::directionFromLastTouches() const {
    if (lastTouches.empty()) return engine::Vector2{};
    engine::Vector2 sum;
    for (const TouchAndTime& entry : lastTouches) sum = sum + entry.position.normalized();
    return sum / static_cast<float>(lastTouches.size());
}

float PlayerSwipeMovement::velocityFromLastTouches() const {
    if (lastTouches.empty()) return 0;
    const float now = static_cast<float>(engine::time().timeSinceLevelLoad());
    float sum = 0;
    for (const TouchAndTime& entry : lastTouches) {
        const float age = std::max(now - entry.time, 0.0f);
        // The weight is about 0.99 at age 0, 0.27 at half a second, and is clamped to 0 at one
        // second. Faded entries still count in the divisor below, so they pull the average down.
        const float weight = std::clamp(1.0f / (age + 0.62f) - 0.62f, 0.0f, 1.0f);
        sum += entry.position.magnitude() * weight;
    }
    return sum / static_cast<float>(lastTouches.size());
}

void PlayerSwipeMovement::update() {
    // Disabled input reads as a held, still finger: the boy stops at once and does not coast.
    std::optional<engine::Vector2> t = enableInput ? touchDelta() : std::optional<engine::Vector2>(engine::Vector2{});

    PlayerDPadMovement* press = pressMovement();
    // touchDelta() has to run before this test, since it notices the lifted finger and takes
    // control back. While the press movement drives, nothing below may run, or both would steer
    // the body.
    if (press && press->movementUsed) return;

    if (t) {
        delta.reset();
    } else {
        // The first coasting frame builds the vector from the swipe history and clears that
        // history, so a later coast cannot reuse it. Following frames just decay the vector.
        if (!delta) {
            const engine::Vector2 d = directionFromLastTouches() * velocityFromLastTouches();
            delta = engine::Vector3{d.x, d.y, 0};
            lastTouches.clear();
        }
        *delta = *delta * momentum;
        t = engine::Vector2{delta->x, delta->y};
    }

    // Swipes are fractions of the screen per frame: 0.3 times the default movementSpeed of 10
    // gives 3, and anything above 1.0 is held at maxMovement, 10.
    const engine::Vector2 m = clampLength(*t * movementSpeed, maxMovement);
    const float heading = Levitating::vectorToAngle(engine::Vector3{m.x, 0, m.y});
    const float speed = m.magnitude();

    Levitating* levitating = body();
    if (engine::GameObject* turned = rotation.get()) {
        if (lookTarget) {
            engine::Vector3 toTarget = *lookTarget - transform().position();
            toTarget.y = 0;
            // A target straight above or below leaves no horizontal direction to look along, so
            // the previous rotation is kept.
            if (toTarget.sqrMagnitude() > 0) {
                turned->transform().setRotation(engine::Quaternion::lookRotation(toTarget.normalized(), engine::Vector3::up()));
            }
        } else if (levitating) {
            engine::GameObject* bodyTurn = levitating->rotationTarget.get();
            turned->transform().setRotation((bodyTurn ? bodyTurn : &levitating->gameObject())->transform().rotation());
        }
    }
    if (!levitating) return;
    // Decay alone does not bring a coast to zero, so the limit ends it: from speed 10 at momentum
    // 0.95 it falls below 0.5 after 59 frames. The heading is passed on even when the speed is cut
    // to 0.
    levitating->setMovement(heading, speed < velocityMinLimit ? 0.0f : speed);

    const float dt = engine::time().deltaTime;
    // The animation follows the velocity the body reports, not the speed just requested.
    const engine::Vector3 w = levitating->getVelocityVector();
    Boy* owner = boy.get();
    PlayerAnimation* animation = owner ? owner->animation.get() : nullptr;
    animatorSpeed = engine::mathf::smoothDamp(animatorSpeed, engine::Vector3{w.x, 0, w.z}.magnitude() * kAnimatorSpeedFactor,
                                              animatorSpeedVelocity, kAnimatorSmoothTime, engine::mathf::infinity, dt);
    animatorSpeedY = engine::mathf::smoothDamp(animatorSpeedY, w.y * kAnimatorSpeedFactor, animatorSpeedYVelocity,
                                               kAnimatorSmoothTime, engine::mathf::infinity, dt);
    if (animation) {
        animation->setSpeed(animatorSpeed);
        animation->setYSpeed(animatorSpeedY);
    }

    if (PlayerCamera* camera = mainCameraController.get()) {
        // The base distance is taken once. Reading it each frame would include the zoom added last
        // time, and the camera would keep drifting outwards. At the default factor a velocity of
        // 10 adds 1.
        if (!initialCameraDistance) initialCameraDistance = camera->getZoomDistance();
        camera->setZoomDistance(*initialCameraDistance + levitating->getVelocity() * cameraZoomoutOnMovement);
    }

    if (AudioEffect* sound = moveSound.get()) {
        // The playing test keeps the sound from restarting on every frame of a walk.
        if (speed > velocityMinLimit && !sound->isPlaying()) sound->play();
    }
}

void PlayerSwipeMovement::onDisable() {
    // Switched off by a movement token: the held touch is dropped, the press movement lets go and
    // the boy stops; nothing else would stop a body left walking.
    resetInput(false);
    // The current angle is passed back so that stopping does not turn him.
    if (Levitating* levitating = body()) levitating->setMovement(levitating->getAngle(), 0);
}

void PlayerSwipeMovement::declareFields(engine::Fields<PlayerSwipeMovement>& f) {
    f.field("movementSpeed", &PlayerSwipeMovement::movementSpeed)
        .field("momentum", &PlayerSwipeMovement::momentum)
        .field("maxMovement", &PlayerSwipeMovement::maxMovement)
        .field("velocityMinLimit", &PlayerSwipeMovement::velocityMinLimit)
        .field("cameraZoomoutOnMovement", &PlayerSwipeMovement::cameraZoomoutOnMovement)
        .field("enableInput", &PlayerSwipeMovement::enableInput)
        .field("bigSwipeDistanceThreshold", &PlayerSwipeMovement::bigSwipeDistanceThreshold)
        .field("deadZone", &PlayerSwipeMovement::deadZone)
        .field("shouldSwitchToPressMovement", &PlayerSwipeMovement::shouldSwitchToPressMovement)
        .field("pressMaxMovement", &PlayerSwipeMovement::pressMaxMovement)
        .field("pressChangeTime", &PlayerSwipeMovement::pressChangeTime)
        .field("boy", &PlayerSwipeMovement::boy)
        .field("touchesCamera", &PlayerSwipeMovement::touchesCamera)
        .field("mainCameraController", &PlayerSwipeMovement::mainCameraController)
        .field("rotation", &PlayerSwipeMovement::rotation)
        .field("moveSound", &PlayerSwipeMovement::moveSound);
    f.operation("setEnableInput", &PlayerSwipeMovement::setEnableInput)
        .operation("resetInput", &PlayerSwipeMovement::resetInput);
}

}  // namespace game
