#pragma once
// PlayerTapToAttack: tells taps from holds and swipes and starts swings and the super power.
//
// Every touch (and the mouse, as finger kMouseFinger) is followed from where and when it began:
//   - released within tapMaxTime seconds: a tap, which swings (at most one swing start every
//     kAttackCooldown seconds, at the release, not at the touch);
//   - held longer than holdMinTime: a hold, which starts the super power once;
//   - moved more than holdMaxDistance pixels from where it began: a swipe, neither tap nor hold;
//   - held kDeveloperCheatHold seconds: the development switch of the super power.
// Touches that begin on the interface are never followed.
//
// Nothing happens while the time scale is below kFrozenTimeScale, and nothing is classified
// while the movement's input is off. Touches are forgotten whenever their end may go unseen
// (those frames, and while this component is off: a stun or a cinematic), so a touch that began
// before never passes for a hold afterwards; a finger that goes down again replaces its entry.
#include <optional>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace game {

class PlayerAnimation;
class PlayerSwipeMovement;
class SuperPower;

class PlayerTapToAttack : public engine::Component {
public:
    static constexpr int kMouseFinger = 1337;
    static constexpr float kAttackCooldown = 0.1f;
    static constexpr float kFrozenTimeScale = 0.01f;
    static constexpr double kDeveloperCheatHold = 15.0;

    struct TouchPositionAndTime {
        int finger = 0;
        engine::Vector2 position;  // screen pixels where the touch began
        double time = 0;           // game time when it began
        bool touchEnded = false;
    };

    // Settings (level data).
    float tapMaxTime = 0.5f;
    float holdMinTime = 0.6f;
    float holdMaxDistance = 35;
    engine::Ref<PlayerAnimation> animation;
    engine::Ref<PlayerSwipeMovement> movement;  // its enableInput gates attacks
    engine::Ref<SuperPower> superPower;

    // State.
    std::vector<TouchPositionAndTime> touches;
    bool mouseDown = false;
    float attackCountdown = 0;  // seconds until a tap may start the next swing, 0..1
    std::optional<engine::Touch> lastMouseTouch;
    bool holdingAttack = false;

    // Bookkeeping of one touch: the entry it belongs to this frame, if any.
    std::optional<TouchPositionAndTime> checkTouchForTap(const engine::Touch& touch);
    // The mouse as a touch this frame (updates mouseDown and lastMouseTouch).
    std::optional<engine::Touch> mouseTouch();

    void start() override;
    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<PlayerTapToAttack>& f);

private:
    void classify();
    void startHold();
    void stopHold();
    void forgetTouches();
    std::vector<TouchPositionAndTime>::iterator entryOf(int finger);
};

}  // namespace game
