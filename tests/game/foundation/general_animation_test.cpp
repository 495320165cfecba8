// GeneralAnimation: a number moved towards a target chosen at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/foundation/general_animation.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;

namespace {

// Listens to an animation and records what it hears. The count rises before then runs, so a
// callback that starts a new move already sees the finish counted.
struct Recorder : engine::Component, game::GeneralAnimation::Callbacks {
    std::vector<float> values;
    int finishes = 0;
    std::function<void()> then;  // runs on finishing
    void onProgress(float progress) override { values.push_back(progress); }
    void onFinish() override {
        ++finishes;
        if (then) then();
    }
};

// One animation set to a 1 s linear move, so a step of an eighth of a second advances it by 1/8
// and the expected values can be worked out by hand.
struct Rig {
    AnimationWorld world;
    game::GeneralAnimation* animation = world.create("Meter")->addComponent<game::GeneralAnimation>();
    std::vector<float> events;

    Rig() {
        animation->duration = 1.0f;
        animation->curve = animation_tests::linearCurve();
        // The lambda keeps this, so a Rig must not be copied or moved.
        animation->progressEvent.add([this](float value) { events.push_back(value); });
        world.step();
    }
};

// Sets its flag only once the awaited routine has ended.
struct Waiter : engine::Component {
    bool finished = false;
    engine::Routine wait(game::GeneralAnimation& animation, float target) {
        co_await animation.performRoutine(target);
        finished = true;
    }
};

}  // namespace

TEST(GeneralAnimation, MovesOverItsDurationAndFinishesExactlyOnTarget) {
    Rig rig;
    auto* recorder = rig.world.create("Gauge")->addComponent<Recorder>();
    rig.animation->callbacks = recorder;
    rig.animation->perform(10.0f);
    rig.world.step(4);  // half a second
    EXPECT_NEAR(rig.animation->current, 5.0f, 1e-4f);
    rig.world.step(4);
    // Eight steps reach t = 1, but the move ends only on a step past its duration.
    EXPECT_EQ(recorder->finishes, 0);
    rig.world.step();  // the first step past the end
    EXPECT_EQ(rig.animation->current, 10.0f);
    EXPECT_EQ(recorder->finishes, 1);
    EXPECT_FALSE(rig.animation->state.has_value());
    rig.world.step(3);
    EXPECT_EQ(recorder->finishes, 1);
    // One value per step of the move; the ninth step calls onFinish alone.
    EXPECT_EQ(recorder->values.size(), 8u);
    EXPECT_TRUE(rig.events.empty());  // the listener takes precedence over the event
}

// The event has no separate finish call, so the target itself arrives as one last value.
TEST(GeneralAnimation, WithoutAListenerTheEventHearsEveryValueAndTheTarget) {
    Rig rig;
    rig.animation->perform(10.0f);
    rig.world.step(12);
    ASSERT_EQ(rig.events.size(), 9u);  // eight steps of the move, then its end
    EXPECT_NEAR(rig.events[3], 5.0f, 1e-4f);
    EXPECT_EQ(rig.events.back(), 10.0f);
}

TEST(GeneralAnimation, ANewMoveStartsFromTheValueReached) {
    Rig rig;
    rig.animation->perform(10.0f);
    rig.world.step(4);
    // The new move runs from 5 to 0 over a full second; four steps on, it is half way, at 2.5.
    rig.animation->perform(0.0f);
    EXPECT_NEAR(rig.animation->state->from, 5.0f, 1e-4f);
    rig.world.step(4);
    EXPECT_NEAR(rig.animation->current, 2.5f, 1e-4f);

    rig.animation->performImmediately(3.0f);
    EXPECT_EQ(rig.animation->current, 3.0f);
    EXPECT_FALSE(rig.animation->state.has_value());
    EXPECT_EQ(rig.events.back(), 3.0f);
}

TEST(GeneralAnimation, RoutineMovesOnItsOwnAndItsCallerWaits) {
    Rig rig;
    auto* waiter = rig.world.create("Cinema")->addComponent<Waiter>();
    waiter->startRoutine(waiter->wait(*rig.animation, 4.0f));
    EXPECT_FALSE(rig.animation->state.has_value());  // not the component's own move
    rig.world.step(8);
    EXPECT_FALSE(waiter->finished);
    EXPECT_EQ(rig.animation->current, 4.0f);  // t = 1 exactly
    // The wait, too, ends on the ninth step, one after the value arrives.
    rig.world.step();
    EXPECT_TRUE(waiter->finished);
}

TEST(GeneralAnimation, ZeroDurationEndsAtOnceWithoutNaN) {
    Rig rig;
    rig.animation->duration = 0.0f;
    // With time frozen as well, elapsed time over duration would be 0 / 0.
    rig.world.engine().setTimeScale(0);
    rig.animation->perform(7.0f);
    rig.world.step();
    EXPECT_FALSE(rig.animation->state.has_value());
    ASSERT_EQ(rig.events.size(), 1u);
    EXPECT_EQ(rig.events[0], 7.0f);
}

TEST(GeneralAnimation, AListenerCanStartTheNextMoveWhenOneFinishes) {
    Rig rig;
    auto* recorder = rig.world.create("Gauge")->addComponent<Recorder>();
    rig.animation->callbacks = recorder;
    recorder->then = [&] {
        // Without the check, reaching 20 would start a move to 20 again and again.
        if (rig.animation->current == 10.0f) rig.animation->perform(20.0f);
    };
    rig.animation->performImmediately(10.0f);
    // onFinish ran inside performImmediately, so clearing the old state must come before the
    // callback or it would wipe out the new move.
    ASSERT_TRUE(rig.animation->state.has_value());  // the new move is kept
    EXPECT_EQ(rig.animation->state->to, 20.0f);
    rig.world.step(9);
    EXPECT_EQ(rig.animation->current, 20.0f);
    EXPECT_EQ(recorder->finishes, 2);
}
