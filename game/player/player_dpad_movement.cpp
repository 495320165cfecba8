/*
 * Turns a held finger into walking. Once a frame update() reads the finger through currentSwipe(),
 * shapes the reading in swipeToMovement() and stores it in previousMovement, from which the body,
 * the turned object, the animator and the camera are driven. The reading is taken even while
 * movementUsed is off, so a press handed over later already has its centre and direction.
 * previousPoints holds at most the centre here, and emptying it makes the next finger position the
 * new centre. The arrow is created on demand, and showArrow() acts only when its state changes.
 */
#include "game/player/player_dpad_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/smooth_damp.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/foundation/animation_behaviour.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/scene_change_handlers.h"
#include "game/physics/levitating.h"
#include "game/player/player_animation.h"
#include "game/player/player_camera.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/touch_input.h"

namespace game {

namespace {

constexpr float kMinimumTimeScale = 0.01f;
constexpr float kNoDeflection = 0.001f;
constexpr float kBodySpeedSmoothTime = 0.02f;
constexpr float kAnimatorSpeedFactor = 0.08f;
constexpr float kAnimatorSmoothTime = 0.2f;

// A point outside the screen counts as on its edge. Each axis is divided by its own screen side,
// so on a 1000 x 2000 screen 100 pixels are 0.1 across but 0.05 up.
engine::Vector2 viewportPoint(const engine::Vector2& screenPoint, const engine::Vector2& screen) {
    return engine::Vector2{std::clamp(screenPoint.x / screen.x, 0.0f, 1.0f), std::clamp(screenPoint.y / screen.y, 0.0f, 1.0f)};
}

}  // namespace

void PlayerDPadMovement::start() {
    if (!touchesCamera.wasSet()) engine::log::error("Missing touchesCamera!", &gameObject());
    // Once; the handler goes with this component.
    sceneChangeHandlers().add(*this, [this](const std::string&) { return onSceneChangeStarted(); });
}

engine::GameObject* PlayerDPadMovement::movementArrow() {
    if (!arrowLookedUp_ && movementArrowTemplate) {
        // Set before the work below, because showArrow() calls back into this method and would
        // otherwise create arrow after arrow. It also stays set when no canvas is found, so the
        // search is not repeated.
        arrowLookedUp_ = true;
        // The interface canvas of this scene holds the arrow; without one there is no arrow.
        if (engine::Canvas* canvas = gameObject().scene().findObjectOfType<engine::Canvas>()) {
            engine::GameObject* arrow = engine::instantiate(*movementArrowTemplate, gameObject().scene(), &canvas->transform());
            if (arrow) {
                _movementArrow = arrow;
                _movementArrowFade = arrow->getComponent<AnimationBehaviour>();
                _movementArrowImage = arrow->getComponentInChildren<engine::Image>(true);
                // showArrow(false) returns early while the flag is false, so the flag must first
                // say the new arrow is showing for it to be hidden.
                arrowShown_ = true;
                showArrow(false);
            }
        }
    }
    return _movementArrow.get();
}

AnimationBehaviour* PlayerDPadMovement::movementArrowFade() {
    movementArrow();
    return _movementArrowFade.get();
}

engine::Image* PlayerDPadMovement::movementArrowImage() {
    movementArrow();
    return _movementArrowImage.get();
}

void PlayerDPadMovement::showArrow(bool show) {
    if (arrowShown_ == show) return;
    arrowShown_ = show;
    engine::GameObject* arrow = movementArrow();
    if (!arrow) return;
    if (AnimationBehaviour* fade = _movementArrowFade.get()) {
        setObjectActive(*fade, show, true);
    } else {
        arrow->setActive(show);
    }
}

// Switching on keeps the centre gathered so far. Switching off drops it, so a finger that is still
// down gets a new centre where it then is.
void PlayerDPadMovement::setMovementUsed(bool used) {
    movementUsed = used;
    if (!used) previousPoints.clear();
}

void PlayerDPadMovement::resetInput(bool stopMovement) {
    previousPoints.clear();
    // The direction is kept, since swipeToMovement() falls back on it when there is no reading.
    if (stopMovement) previousMovement.distance = 0;
    // A reset ends the press: a component left driving would fight whoever moves the boy next.
    movementUsed = false;
}

// Unlike the overload above, this leaves the centre and movementUsed as they are.
void PlayerDPadMovement::resetInput() { touchFingerIndex.reset(); }

void PlayerDPadMovement::setEnableInput(bool enable) {
    enableInput = enable;
    if (!enable) setMovementUsed(false);
}

bool PlayerDPadMovement::onSceneChangeStarted() {
    movementArrowHidden = true;
    showArrow(false);
    return true;
}

// Without a partner set, driving is allowed.
bool PlayerDPadMovement::partnerAllowsMovement() const {
    const PlayerSwipeMovement* swipe = swipeMovement.get();
    return !swipe || swipe->isActiveAndEnabled();
}

std::optional<DirectionAndDistance> PlayerDPadMovement::currentSwipe() {
    const engine::Time& clock = engine::time();
    // A nearly stopped clock gives no reading but leaves the centre and movementTime alone, so a
    // press held through a pause continues from the same centre.
    if (!enableInput || clock.timeScale < kMinimumTimeScale) {
        showArrow(false);
        return std::nullopt;
    }
    const std::optional<engine::Vector3> input = touch_input::followedFinger(touchFingerIndex);
    if (!input) {
        previousPoints.clear();
        showArrow(false);
        movementTime.reset();
        return std::nullopt;
    }
    engine::Vector2 finger{input->x, input->y};
    // The first frame of a press only records the centre. The arrow's delay starts on the next
    // frame and runs on unscaled time.
    if (previousPoints.empty()) {
        previousPoints.push_back(finger);
        showArrow(false);
        movementTime.reset();
        return std::nullopt;
    }

    const float now = static_cast<float>(clock.unscaledTime);
    if (!movementTime) movementTime = now;
    const engine::Vector2 centre = previousPoints.front();
    if (engine::Vector2::distance(finger, centre) < kCentreSnapPixels) finger = centre;

    const engine::Vector2 screen = touch_input::screenSize();
    const engine::Vector2 centreViewport = viewportPoint(centre, screen);
    const engine::Vector2 fingerViewport = viewportPoint(finger, screen);

    engine::Camera* camera = touchesCamera.get();
    if (!camera) return std::nullopt;
    // Both points are projected onto the ground, so the direction is a world direction that
    // matches the camera's view, while the deflection is measured on the screen. When either point
    // misses the ground there is no reading this frame, but the centre stays.
    const std::optional<engine::Vector3> from = touch_input::groundPoint(*camera, engine::Vector3{centre.x, centre.y, 0});
    const std::optional<engine::Vector3> to = touch_input::groundPoint(*camera, engine::Vector3{finger.x, finger.y, 0});
    if (!from || !to) return std::nullopt;
    engine::Vector3 direction = *to - *from;
    direction.y = 0;
    direction = direction.normalized();
    // The dead zone is subtracted, so deflection grows from 0 at its rim instead of jumping. With
    // radius 0.05, a finger 0.15 of the screen width to the side gives 0.10.
    const float deflection = std::max((fingerViewport - centreViewport).magnitude() - centerZoneRadius, 0.0f);

    if (engine::GameObject* arrow = movementArrow()) {
        arrow->transform().setPosition(engine::Vector3{centre.x, centre.y, 0});
        const engine::Vector2 pointing = finger - centre;
        // On the centre there is no angle to take, so the arrow keeps its last rotation. A finger
        // straight to the right gives -90 degrees, a quarter turn clockwise.
        if (pointing.sqrMagnitude() > 0) {
            // Up (+y) turned toward the finger: a counter-clockwise screen angle from +y.
            const float degrees = -std::atan2(pointing.x, pointing.y) * engine::mathf::rad2Deg;
            arrow->transform().setRotation(engine::Quaternion::euler(0, 0, degrees));
        }
        if (engine::Image* image = _movementArrowImage.get()) {
            image->setSprite(deflection > 0 ? movementCircleWithArrow : movementCircleWithoutArrow);
        }
    }
    showArrow(!movementArrowHidden && now - *movementTime > kArrowDelay);
    return DirectionAndDistance{direction, deflection};
}

DirectionAndDistance PlayerDPadMovement::swipeToMovement(const std::optional<DirectionAndDistance>& swipe) const {
    if (!swipe) return DirectionAndDistance{previousMovement.direction, 0};
    // Near the centre the reading's direction is zero or unreliable, so the last one is kept.
    const engine::Vector3 direction = swipe->distance < kNoDeflection ? previousMovement.direction : swipe->direction;
    // The lower bound keeps a walking boy moving while the finger is held. With a minimum of 0.2,
    // a boy at 0.5 whose finger returns to the centre slows to 0.2, while one at 0 stays at 0.
    // Only a missing reading brings him to 0.
    const float low = std::min(previousMovement.distance, minumumMovement);
    // The upper bound is raised to low when maxMovement is smaller, because std::clamp is
    // undefined if its bounds cross.
    const float distance = std::clamp(movementMultiplier * swipe->distance, low, std::max(low, maxMovement));
    return DirectionAndDistance{direction, distance};
}

void PlayerDPadMovement::update() {
    previousMovement = swipeToMovement(currentSwipe());
    if (!movementUsed) return;
    if (!partnerAllowsMovement()) {
        // Ends the use instead of skipping a frame: when the partner is switched on again,
        // movementUsed must be set anew before the boy walks.
        setMovementUsed(false);
        return;
    }
    Levitating* body = levitating.get();
    if (!body) return;

    const float dt = engine::time().deltaTime;
    // Starts from the body's present speed, so a speed it got elsewhere is eased from, not
    // overwritten. speedChangeVelocity carries the smoothing from frame to frame.
    const float speed = engine::mathf::smoothDamp(body->getSpeed(), previousMovement.distance, speedChangeVelocity,
                                                  kBodySpeedSmoothTime, engine::mathf::infinity, dt);
    body->setMovement(Levitating::vectorToAngle(previousMovement.direction), speed);

    if (engine::GameObject* turned = rotationTarget.get()) {
        const PlayerSwipeMovement* swipe = swipeMovement.get();
        if (swipe && swipe->lookTarget) {
            engine::Vector3 toTarget = *swipe->lookTarget - transform().position();
            // Flattened so that a target higher or lower does not tilt the object.
            toTarget.y = 0;
            if (toTarget.sqrMagnitude() > 0) {
                turned->transform().setRotation(engine::Quaternion::lookRotation(toTarget.normalized(), engine::Vector3::up()));
            }
        } else {
            // With no look target the object copies the rotation of the body's own rotationTarget,
            // or of the body's object when that is unset.
            engine::GameObject* bodyTurn = body->rotationTarget.get();
            turned->transform().setRotation((bodyTurn ? bodyTurn : &body->gameObject())->transform().rotation());
        }
    }

    if (PlayerAnimation* anim = animation.get()) {
        // maxMovement is a designer value: 0 would make the walk speed infinite.
        anim->setSpeed(maxMovement > 0 ? previousMovement.distance / maxMovement : 0.0f);
        animatorSpeedY = engine::mathf::smoothDamp(animatorSpeedY, body->getVelocityVector().y * kAnimatorSpeedFactor,
                                                   animatorSpeedYVelocity, kAnimatorSmoothTime, engine::mathf::infinity, dt);
        anim->setYSpeed(animatorSpeedY);
    }

    if (PlayerCamera* camera = mainCameraController.get()) {
        // Taken once, on the first driven frame. Reading it each frame would add the zoom-out to
        // itself: from 10 at velocity 5 the result must stay 11, not climb to 12, 13 and on.
        if (!initialCameraDistance) initialCameraDistance = camera->getZoomDistance();
        camera->setZoomDistance(*initialCameraDistance + body->getVelocity() * kCameraZoomoutOnMovement);
    }
}

// update() no longer runs once disabled, so nothing else here would hide the arrow.
void PlayerDPadMovement::onDisable() { showArrow(false); }

void PlayerDPadMovement::declareFields(engine::Fields<PlayerDPadMovement>& f) {
    f.field("enableInput", &PlayerDPadMovement::enableInput)
        .field("movementMultiplier", &PlayerDPadMovement::movementMultiplier)
        .field("maxMovement", &PlayerDPadMovement::maxMovement)
        .field("minumumMovement", &PlayerDPadMovement::minumumMovement)
        .field("centerZoneRadius", &PlayerDPadMovement::centerZoneRadius)
        .field("touchesCamera", &PlayerDPadMovement::touchesCamera)
        .field("levitating", &PlayerDPadMovement::levitating)
        .field("rotationTarget", &PlayerDPadMovement::rotationTarget)
        .field("movementArrowTemplate", &PlayerDPadMovement::movementArrowTemplate)
        .field("swipeMovement", &PlayerDPadMovement::swipeMovement)
        .field("animation", &PlayerDPadMovement::animation)
        .field("mainCameraController", &PlayerDPadMovement::mainCameraController);
    f.operation("setMovementUsed", &PlayerDPadMovement::setMovementUsed);
}

}  // namespace game
