// The tap attack: taps, holds and swipes told apart at their limits, the swing cooldown, the
// mouse as a finger, the interface, frozen time and switched-off input, and touches whose end
// went unseen.
#include "game/player/player_tap_to_attack.h"

#include <gtest/gtest.h>

#include "combat_world.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_swipe_movement.h"

using combat_test::CombatWorld;
using testing_support::TestWorld;

namespace {

const engine::Vector2 kMiddle{960, 540};

struct TapWorld : CombatWorld {
    int swings = 0;  // frames in which a swing was started

    // Script times on frame boundaries `n` frames from now.
    double frames(int n) const { return world.time().unscaledTime + n * static_cast<double>(TestWorld::kFrameTime); }
    void run(int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            world.step();
            if (animator->isTriggerSet("TriggerAttack1")) {
                ++swings;
                animator->resetTrigger("TriggerAttack1");
            }
        }
    }
    // Charged to level 1, so a hold raises the shield.
    void charge() {
        power->setCharge(power->maxCharge / 2);
        field->calls.clear();
    }
    bool shieldRaised() const {
        for (const std::string& call : field->calls) {
            if (call.rfind("grow", 0) == 0) return true;
        }
        return false;
    }
};

TEST(PlayerTapToAttack, TapsHoldsAndTheGapBetweenThemAreToldApartByDuration) {
    struct Case {
        int heldFrames;  // 30 frames is half a second
        int swings;
        bool shield;
    };
    const Case cases[] = {
        {1, 1, false},   // a quick tap
        {30, 1, false},  // released after exactly tapMaxTime: still a tap
        {33, 0, false},  // 0.55 s: neither
        {36, 0, false},  // 0.6 s: not yet longer than holdMinTime
        {42, 0, true},   // 0.7 s: a hold
    };
    for (const Case& c : cases) {
        TapWorld w;
        w.charge();
        w.world.script().touchDown(w.frames(2), 0, kMiddle).touchUp(w.frames(2 + c.heldFrames), 0, kMiddle);
        w.run(c.heldFrames + 10);
        EXPECT_EQ(w.swings, c.swings) << c.heldFrames << " frames";
        EXPECT_EQ(w.shieldRaised(), c.shield) << c.heldFrames << " frames";
        EXPECT_FALSE(w.tap->holdingAttack);
        EXPECT_TRUE(w.tap->touches.empty());
    }
}

TEST(PlayerTapToAttack, AHoldStartsTheSuperPowerOnceAndEndsWithTheTouch) {
    TapWorld w;
    w.charge();
    w.world.script().touchDown(w.frames(2), 0, kMiddle);
    w.run(38);  // held 36 frames: 0.6 s
    EXPECT_FALSE(w.tap->holdingAttack);
    w.run(1);
    EXPECT_TRUE(w.tap->holdingAttack);
    EXPECT_EQ(w.field->calls, (std::vector<std::string>{"grow 1", "indicators 0"}));
    w.run(30);
    EXPECT_EQ(w.field->calls.size(), 2u);  // started once
    w.world.script().touchUp(w.frames(1), 0, kMiddle);
    w.run(3);
    EXPECT_FALSE(w.tap->holdingAttack);
    EXPECT_EQ(w.swings, 0);
}

TEST(PlayerTapToAttack, ATouchThatWandersTooFarIsASwipeNotATap) {
    struct Case {
        float moved;
        int swings;
    };
    for (const Case& c : {Case{30, 1}, Case{35, 1}, Case{36, 0}}) {
        TapWorld w;
        const engine::Vector2 away = kMiddle + engine::Vector2{0, c.moved};
        w.world.script().touchDown(w.frames(2), 0, kMiddle).touchMove(w.frames(5), 0, away).touchUp(w.frames(8), 0, away);
        w.run(20);
        EXPECT_EQ(w.swings, c.swings) << c.moved << " pixels";
    }
}

TEST(PlayerTapToAttack, TapsCloserThanTheCooldownStartOneSwing) {
    struct Case {
        int gapFrames;
        int swings;
    };
    for (const Case& c : {Case{3, 1}, Case{5, 1}, Case{7, 2}}) {
        TapWorld w;
        w.world.script().tap(w.frames(2), kMiddle, 0).tap(w.frames(2 + c.gapFrames), kMiddle, 1);
        w.run(20);
        EXPECT_EQ(w.swings, c.swings) << c.gapFrames << " frames apart";
    }
}

TEST(PlayerTapToAttack, TheMouseIsOneMoreFinger) {
    TapWorld w;
    w.charge();
    w.world.script().mouseDown(w.frames(2), 0, kMiddle).mouseUp(w.frames(5), 0, kMiddle);
    w.run(10);
    EXPECT_EQ(w.swings, 1);
    w.world.script().mouseDown(w.frames(2), 0, kMiddle);
    w.run(45);
    EXPECT_TRUE(w.tap->holdingAttack);
    EXPECT_TRUE(w.shieldRaised());
    w.world.script().mouseUp(w.frames(1), 0, kMiddle);
    w.run(3);
    EXPECT_FALSE(w.tap->holdingAttack);
    EXPECT_FALSE(w.tap->mouseDown);
    EXPECT_FALSE(engine::input().simulateMouseWithTouches());
}

TEST(PlayerTapToAttack, ATouchThatBeginsOnTheInterfaceIsNeverClassified) {
    TapWorld w;
    w.charge();
    engine::GameObject* canvasObject = w.world.create("Canvas");
    canvasObject->addComponent<engine::Canvas>();
    w.world.create("EventSystem")->addComponent<engine::EventSystem>();
    w.world.create("Button", canvasObject)->addComponent<engine::Image>()->rectTransform().setSizeDelta({200, 100});
    w.world.step();
    w.world.script().tap(w.frames(2), kMiddle).touchDown(w.frames(10), 1, kMiddle);
    w.run(60);
    EXPECT_EQ(w.swings, 0);
    EXPECT_FALSE(w.shieldRaised());
    w.world.script().tap(w.frames(2), {100, 100}, 2);  // off the button
    w.run(5);
    EXPECT_EQ(w.swings, 1);
}

TEST(PlayerTapToAttack, NothingHappensInFrozenTimeOrWithTheInputOff) {
    {
        TapWorld w;
        engine::Engine::current().setTimeScale(0);
        w.tap->attackCountdown = 0.1f;
        w.world.script().tap(w.frames(2), kMiddle);
        w.run(10);
        EXPECT_EQ(w.swings, 0);
        EXPECT_EQ(w.tap->attackCountdown, 0.1f);  // not even the countdown runs
    }
    {
        TapWorld w;
        auto* swipe = w.boyObject->addComponent<game::PlayerSwipeMovement>();
        swipe->setEnabled(false);  // only its switch is used here
        w.tap->movement = swipe;
        swipe->enableInput = false;
        w.world.script().tap(w.frames(2), kMiddle);
        w.run(10);
        EXPECT_EQ(w.swings, 0);
        swipe->enableInput = true;
        w.world.script().tap(w.frames(2), kMiddle);
        w.run(10);
        EXPECT_EQ(w.swings, 1);
    }
}

// A stun or a cinematic switches the tap attack off, or freezes time, or turns the input off,
// while a finger goes up: the next touch of that finger is a fresh one, so a tap stays a tap.
TEST(PlayerTapToAttack, ATouchWhoseEndWentUnseenDoesNotTurnTheNextTapIntoAHold) {
    enum class Interruption { disabled, frozen, inputOff };
    for (Interruption interruption : {Interruption::disabled, Interruption::frozen, Interruption::inputOff}) {
        TapWorld w;
        w.charge();
        auto* swipe = w.boyObject->addComponent<game::PlayerSwipeMovement>();
        swipe->setEnabled(false);
        w.tap->movement = swipe;
        w.world.script().touchDown(w.frames(2), 0, kMiddle);
        w.run(5);
        switch (interruption) {
            case Interruption::disabled: w.tap->setEnabled(false); break;
            case Interruption::frozen: engine::Engine::current().setTimeScale(0); break;
            case Interruption::inputOff: swipe->enableInput = false; break;
        }
        w.world.script().touchUp(w.frames(2), 0, kMiddle);
        w.run(60);
        w.tap->setEnabled(true);
        engine::Engine::current().setTimeScale(1);
        swipe->enableInput = true;
        w.run(60);
        w.world.script().tap(w.frames(2), kMiddle, 0);
        w.run(10);
        EXPECT_EQ(w.swings, 1) << static_cast<int>(interruption);
        EXPECT_FALSE(w.shieldRaised()) << static_cast<int>(interruption);
        EXPECT_FALSE(w.tap->holdingAttack);
    }
}

TEST(PlayerTapToAttack, SwitchedOffMidHoldItLetsGoAndForgetsTheTouch) {
    TapWorld w;
    w.charge();
    w.world.script().touchDown(w.frames(2), 0, kMiddle);
    w.run(45);
    ASSERT_TRUE(w.tap->holdingAttack);
    w.tap->setEnabled(false);
    EXPECT_FALSE(w.tap->holdingAttack);
    EXPECT_TRUE(w.tap->touches.empty());
    w.tap->setEnabled(true);
    w.run(30);  // the finger still down: not a touch this component saw begin
    EXPECT_FALSE(w.tap->holdingAttack);
}

TEST(PlayerTapToAttack, AFingerThatGoesDownAgainReplacesItsOldEntry) {
    TapWorld w;
    w.tap->touches.push_back({0, kMiddle, -5.0, false});  // left from a touch whose end went unseen
    w.world.script().tap(w.frames(2), kMiddle, 0);
    w.run(10);
    EXPECT_EQ(w.swings, 1);
    EXPECT_TRUE(w.tap->touches.empty());
}

TEST(PlayerTapToAttack, FifteenSecondsOfHoldingFlipTheDevelopmentSwitchAndForgetTheTouch) {
    TapWorld w;
    w.power->developmentBuild = true;
    w.world.script().touchDown(w.frames(2), 0, kMiddle);
    w.run(2 + 15 * 60 + 2);
    EXPECT_EQ(w.field->calls.back(), "cheat on");
    EXPECT_TRUE(w.power->cheatActive);
    EXPECT_TRUE(w.tap->touches.empty());
    w.run(60);
    EXPECT_EQ(w.field->calls.back(), "cheat on");  // the touch was forgotten: once
    w.power->developmentBuild = false;
    w.world.script().touchUp(w.frames(1), 0, kMiddle).touchDown(w.frames(2), 0, kMiddle);
    w.run(2 + 15 * 60 + 2);
    EXPECT_TRUE(w.power->cheatActive);  // a release build changes nothing
}

}  // namespace
