/*
 * Follows each finger, and the mouse as one more finger, from touch-down, and sorts it by age and
 * travel. Each update() runs the touches through checkTouchForTap(), which keeps the list of
 * entries, and classify() then acts on at most one entry per frame. Short releases trigger a
 * swing, and long holds start the super power, which is released once no held entry is classified.
 * The holdingAttack flag pairs each start with one release, so every path that drops touches must
 * end in stopHold().
 */
#include "game/player/player_tap_to_attack.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/event_system.h"
#include "game/player/player_animation.h"
#include "game/player/player_swipe_movement.h"
#include "game/player/super_power.h"

namespace game {

namespace {

// Frame times add up to the limits only within rounding: a tap released on the frame that ends
// exactly tapMaxTime seconds after it began still counts.
constexpr double kTimeTolerance = 1e-6;

// Without an event system no position counts as interface, and every touch is followed.
bool overInterface(const engine::Vector2& position) {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->isPointerOverUIElement(position);
}

}  // namespace

void PlayerTapToAttack::declareFields(engine::Fields<PlayerTapToAttack>& f) {
    f.field("tapMaxTime", &PlayerTapToAttack::tapMaxTime)
        .field("holdMinTime", &PlayerTapToAttack::holdMinTime)
        .field("holdMaxDistance", &PlayerTapToAttack::holdMaxDistance)
        .field("animation", &PlayerTapToAttack::animation)
        .field("movement", &PlayerTapToAttack::movement)
        .field("superPower", &PlayerTapToAttack::superPower);
}

void PlayerTapToAttack::start() {
    // Every finger is read here; a finger that also drove the mouse would be seen twice.
    engine::input().setSimulateMouseWithTouches(false);
}

std::vector<PlayerTapToAttack::TouchPositionAndTime>::iterator PlayerTapToAttack::entryOf(int finger) {
    auto entry = touches.begin();
    while (entry != touches.end() && entry->finger != finger) ++entry;
    return entry;
}

std::optional<PlayerTapToAttack::TouchPositionAndTime> PlayerTapToAttack::checkTouchForTap(const engine::Touch& touch) {
    // This is tested in every phase, not just at the start. A followed finger that slides onto the
    // interface yields no entry for that frame, which also ends a running hold, but its entry
    // stays in the list.
    if (overInterface(touch.position)) return std::nullopt;
    auto entry = entryOf(touch.fingerId);
    switch (touch.phase) {
        case engine::TouchPhase::Began: {
            // An entry left from an end that went unseen belongs to an earlier touch.
            if (entry != touches.end()) touches.erase(entry);
            touches.push_back({touch.fingerId, touch.position, engine::time().time, false});
            return std::nullopt;
        }
        case engine::TouchPhase::Moved:
            if (entry == touches.end()) return std::nullopt;
            // Distance is measured from the starting point, so a slow drift adds up. Once the
            // entry is erased, the same finger finds none and stays unclassified until it goes
            // down again.
            if (engine::Vector2::distance(touch.position, entry->position) > holdMaxDistance) {
                touches.erase(entry);
                return std::nullopt;
            }
            return *entry;
        case engine::TouchPhase::Stationary:
            if (entry == touches.end()) return std::nullopt;
            return *entry;
        case engine::TouchPhase::Ended: {
            if (entry == touches.end()) return std::nullopt;
            // Copied first, because erasing invalidates the iterator.
            TouchPositionAndTime ended = *entry;
            touches.erase(entry);
            ended.touchEnded = true;
            return ended;
        }
        case engine::TouchPhase::Canceled:
            if (entry != touches.end()) touches.erase(entry);
            return std::nullopt;
    }
    // Reached only by a phase value outside the five cases above.
    throw std::runtime_error("");
}

std::optional<engine::Touch> PlayerTapToAttack::mouseTouch() {
    const engine::Input& in = engine::input();
    const bool down = in.getMouseButton(0);
    std::optional<engine::Touch> touch;
    // mouseDown still holds last frame's state here, so the frame after the button goes up reports
    // one Ended touch. After that both are false and no touch is returned.
    if (down || mouseDown) {
        touch = engine::Touch{};
        touch->fingerId = kMouseFinger;
        touch->position = in.mousePosition();
        if (down && !mouseDown) {
            touch->phase = engine::TouchPhase::Began;
            mouseDown = true;
        } else if (down) {
            touch->phase = lastMouseTouch && lastMouseTouch->position == touch->position ? engine::TouchPhase::Stationary
                                                                                           : engine::TouchPhase::Moved;
        } else {
            touch->phase = engine::TouchPhase::Ended;
            mouseDown = false;
        }
    }
    lastMouseTouch = touch;
    return touch;
}

void PlayerTapToAttack::update() {
    if (engine::time().timeScale < kFrozenTimeScale) {
        forgetTouches();
        return;
    }
    PlayerSwipeMovement* swipe = movement.get();
    if (swipe && !swipe->enableInput) {
        forgetTouches();
        return;
    }
    classify();
    // Runs after classify(), so a swing's own frame already counts towards its cooldown. At 60
    // frames a second, 0.1 falls below the 0.01 threshold after six frames.
    attackCountdown = engine::mathf::clamp01(attackCountdown - engine::time().deltaTime);
}

void PlayerTapToAttack::classify() {
    // When several touches have entries, the last one read wins, and the mouse beats the fingers.
    std::optional<TouchPositionAndTime> classified;
    for (const engine::Touch& touch : engine::input().touches()) {
        if (auto entry = checkTouchForTap(touch)) classified = entry;
    }
    if (std::optional<engine::Touch> mouse = mouseTouch()) {
        if (auto entry = checkTouchForTap(*mouse)) classified = entry;
    }
    if (!classified) {
        stopHold();
        return;
    }

    // Between the two limits nothing happens. With the defaults, a release at 0.3 seconds swings,
    // a release at 0.55 does nothing, and a finger still down at 0.7 starts the super power.
    const double elapsed = engine::time().time - classified->time;
    if (elapsed <= tapMaxTime + kTimeTolerance) {
        // A tap during the cooldown is dropped, not queued.
        if (classified->touchEnded && attackCountdown < 0.01f) {
            attackCountdown = kAttackCooldown;
            if (PlayerAnimation* body = animation.get()) body->triggerTapAttack();
        }
    } else if (elapsed > holdMinTime + kTimeTolerance) {
        if (classified->touchEnded) {
            stopHold();
        } else {
            startHold();
        }
        if (elapsed >= kDeveloperCheatHold - kTimeTolerance) {
            if (SuperPower* power = superPower.get()) power->toggleDeveloperCheat();
            // Forgetting the touches makes the switch fire once per hold. The next frame finds no
            // entry for the finger still down, so the hold is released as well.
            lastMouseTouch.reset();
            touches.clear();
        }
    }
}

void PlayerTapToAttack::startHold() {
    if (holdingAttack) return;
    if (SuperPower* power = superPower.get()) power->startActivating();
    // A hold takes up the swing cooldown too, so a tap by another finger cannot swing straight
    // after it; a countdown already running is left alone.
    if (attackCountdown < 0.01f) attackCountdown = kAttackCooldown;
    holdingAttack = true;
}

void PlayerTapToAttack::stopHold() {
    if (!holdingAttack) return;
    if (SuperPower* power = superPower.get()) power->release();
    holdingAttack = false;
}

// mouseDown is left as it is. A button held throughout is then not reported as Began again, and
// without an entry its later frames are ignored.
void PlayerTapToAttack::forgetTouches() {
    touches.clear();
    lastMouseTouch.reset();
    stopHold();
}

void PlayerTapToAttack::onDisable() { forgetTouches(); }

}  // namespace game
