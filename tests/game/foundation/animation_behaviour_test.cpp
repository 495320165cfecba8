// The timing rules of AnimationBehaviour that cinema events, panels and speech bubbles rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/foundation/light_animation.h"
#include "game/foundation/position_animation.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;
using animation_tests::RecordingAnimation;
using animation_tests::RecordingListener;
using game::AnimationBehaviour;
using Action = game::AnimationBehaviour::CompletionAction;
using Start = game::AnimationBehaviour::AnimationStart;

namespace {

// Pins down when an animation run begins, moves and ends, by stepping a world 0.125 s at a time
// and reading what a recording animation and its listener noted. `progress` holds the values given
// to the progress hook, `pose` the latest state, `begins` and `dones` count hook calls, and the
// listener's `own` lists reported starts and ends in order. A run reaches progress 1 exactly and
// ends in the step after that, so 0.5 s takes five steps and 0.25 s three. Later tests cover
// loops, routines, interruptions, the two clocks and the mapProgress helper.
struct Rig {
    AnimationWorld world;
    engine::GameObject* object = world.create("Panel");
    RecordingAnimation* animation = object->addComponent<RecordingAnimation>();
    RecordingListener* listener = world.create("Listener")->addComponent<RecordingListener>();

    explicit Rig(float duration = 0.5f) {
        animation->duration = duration;
        animation->registerCallback(listener);
        world.step();  // starts; the idle animation switches itself off
    }
};

// Waits for one run of an animation from its own routine.
struct Waiter : engine::Component {
    // A Ref and not a plain pointer, because one test destroys the animation while this component
    // is still waiting on it.
    engine::Ref<AnimationBehaviour> animation;
    bool finished = false;
    int64_t finishedFrame = -1;

    engine::Routine wait() {
        // The lines below run only when the animation's routine is over, so finishedFrame is the
        // frame in which the waiting ended.
        co_await animation->animationRoutine();
        finished = true;
        finishedFrame = gameObject().engine().time().frameCount;
    }
};

}  // namespace

TEST(AnimationBehaviour, RunLastsItsDurationAndIncludesProgressOne) {
    Rig rig;
    EXPECT_FALSE(rig.animation->enabled());  // idle animations cost nothing per frame
    const double begun = rig.world.time().time;
    rig.animation->beginAnimation();

    EXPECT_TRUE(rig.animation->enabled());
    ASSERT_TRUE(rig.animation->startTime.has_value());
    EXPECT_EQ(*rig.animation->startTime, begun);
    EXPECT_EQ(rig.animation->begins, 1);
    EXPECT_EQ(rig.animation->progress, std::vector<float>{0.0f});  // first pose in the same frame

    rig.world.step(4);  // 0.125 s each: t = 0.25, 0.5, 0.75 and exactly 1
    // Exact comparison works because 0.125 and 0.5 are exact in binary: elapsed times of 0.125,
    // 0.25, 0.375 and 0.5 s divide to these values without rounding.
    EXPECT_EQ(rig.animation->progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(rig.animation->dones, 0);
    EXPECT_TRUE(rig.animation->isAnimating());

    rig.world.step();  // first step past the end: end pose, listeners, no more progress
    EXPECT_EQ(rig.animation->dones, 1);
    EXPECT_EQ(rig.animation->pose, 1.0f);
    // Still the five values from before: the end pose comes through the done hook, not through
    // another progress call.
    EXPECT_EQ(rig.animation->progress.size(), 5u);
    EXPECT_FALSE(rig.animation->isAnimating());
    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start fwd", "done fwd"}));
    EXPECT_TRUE(rig.animation->enabled());

    rig.world.step();  // the step after that switches the idle animation off
    EXPECT_FALSE(rig.animation->enabled());
}

// The parameter is ignoreTimeScale: true runs on real time, false on the time that the time scale
// slows or stops.
class AnimationClock : public testing::TestWithParam<bool> {};

TEST_P(AnimationClock, ScaledRunsStandStillAtTimeScaleZeroAndUnscaledOnesGoOn) {
    const bool unscaled = GetParam();
    Rig rig;
    rig.animation->ignoreTimeScale = unscaled;
    rig.world.engine().setTimeScale(0);
    rig.animation->beginAnimation();
    // Eight steps are twice the duration, so a run on the real clock is well over while a run on
    // the scaled clock has seen no time pass.
    rig.world.step(8);  // a full second of real time

    if (unscaled) {
        EXPECT_EQ(rig.animation->dones, 1);
        EXPECT_FALSE(rig.animation->isAnimating());
    } else {
        EXPECT_EQ(rig.animation->dones, 0);
        EXPECT_TRUE(rig.animation->isAnimating());
        for (float value : rig.animation->progress) EXPECT_EQ(value, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothClocks, AnimationClock, testing::Bool(),
                         [](const auto& param) { return param.param ? "Unscaled" : "Scaled"; });

TEST(AnimationBehaviour, BeginningAgainRestartsWithoutReportingAnEnd) {
    Rig rig;
    rig.animation->beginAnimation();
    rig.world.step(2);
    // Half way through the first run. The new one starts from 0 again, and the first is dropped
    // without its done hook or a listener call.
    rig.animation->beginAnimation();
    EXPECT_EQ(rig.animation->progress.back(), 0.0f);
    EXPECT_EQ(rig.animation->begins, 2);

    rig.world.step(4);  // the new run reaches exactly 1 four frames after it began
    EXPECT_EQ(rig.animation->dones, 0);
    rig.world.step();
    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start fwd", "start fwd", "done fwd"}));
}

TEST(AnimationBehaviour, BackwardRunOfAPositionStartsAtToAndEndsAtFrom) {
    AnimationWorld world;
    auto* animation = world.create("Shine")->addComponent<game::PositionAnimation>();
    animation->backCurve = animation_tests::linearCurve();
    animation->duration = 0.5f;
    animation->from = {0, 0, 0};
    animation->to = {10, 4, 0};
    world.step();

    animation->beginAnimationBack();
    EXPECT_EQ(animation->transform().position(), engine::Vector3(10, 4, 0));
    world.step(2);
    EXPECT_EQ(animation->transform().position(), engine::Vector3(5, 2, 0));  // the midpoint at half time
    // Two of these steps reach exactly 1, the third goes past it and ends the run.
    world.step(3);
    EXPECT_FALSE(animation->isAnimating());
    // The direction outlives the run, so isPlayingBack alone does not tell that something is
    // moving; isAnimating has to be asked too.
    EXPECT_TRUE(animation->isPlayingBack());
    EXPECT_EQ(animation->transform().position(), engine::Vector3(0, 0, 0));
}

struct CompletionCase {
    const char* name;
    Action action;
    std::vector<std::string> events;  // heard by the time the run has ended
};

class CompletionActions : public testing::TestWithParam<CompletionCase> {};

// Runs one forward run to its end for each completion action. The listener's "done fwd" appears in
// each row, also for disable and destroy, so the report must come before the action takes the
// object away.
TEST_P(CompletionActions, HappenAfterTheListenersHearTheEnd) {
    const CompletionCase& c = GetParam();
    Rig rig(0.25f);
    // The destroy case leaves rig.object pointing at an object that is gone. The Ref turns false
    // then, so it is what that case checks.
    engine::Ref<engine::GameObject> object(rig.object);
    rig.animation->onCompletion = c.action;
    rig.animation->beginAnimation();
    rig.world.step(3);  // t = 0.5, 1, then past the end

    EXPECT_EQ(rig.listener->own, c.events);
    // After destroy the animation is gone together with its object and must not be read. The
    // listener lives on an object of its own, so its list stays readable.
    if (c.action != Action::destroy) {
        EXPECT_EQ(rig.animation->dones, 1);
    }
    switch (c.action) {
        case Action::none:
            EXPECT_TRUE(rig.object->activeSelf());
            EXPECT_FALSE(rig.animation->isAnimating());
            break;
        case Action::disable:
            EXPECT_FALSE(rig.object->activeSelf());
            break;
        case Action::destroy:
            EXPECT_FALSE(object);
            break;
        case Action::loop:
            EXPECT_TRUE(rig.animation->isAnimating());
            EXPECT_FALSE(rig.animation->isPlayingBack());
            break;
        case Action::loopBack:
            EXPECT_TRUE(rig.animation->isAnimating());
            EXPECT_TRUE(rig.animation->isPlayingBack());
            break;
    }
}

// The looping rows hear a third event: the next run starts in the same step in which the first one
// ends, without waiting for another frame.
INSTANTIATE_TEST_SUITE_P(
    EachAction, CompletionActions,
    testing::Values(CompletionCase{"none", Action::none, {"start fwd", "done fwd"}},
                    CompletionCase{"disable", Action::disable, {"start fwd", "done fwd"}},
                    CompletionCase{"destroy", Action::destroy, {"start fwd", "done fwd"}},
                    CompletionCase{"loop", Action::loop, {"start fwd", "done fwd", "start fwd"}},
                    CompletionCase{"loopBack", Action::loopBack, {"start fwd", "done fwd", "start back"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnimationBehaviour, LoopBackPingPongsAndReportsEachEndOnce) {
    Rig rig(0.25f);
    rig.animation->onCompletion = Action::loopBack;
    rig.animation->onBackCompletion = Action::loopBack;
    rig.animation->beginAnimation();
    // Each end starts the next run in the same step, so runs follow each other every three steps.
    // The ninth step ends the third run and starts a fourth, which is why the list closes with
    // "start back" while dones is 3.
    rig.world.step(9);  // three runs of three frames each

    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start fwd", "done fwd", "start back", "done back", "start fwd",
                                                           "done fwd", "start back"}));
    EXPECT_EQ(rig.animation->dones, 3);
}

TEST(AnimationBehaviour, ListenersHearRunsInRegistrationOrderAndGoneOnesAreSkipped) {
    Rig rig(0.25f);
    std::vector<std::string> events;
    auto* first = rig.object->addComponent<RecordingListener>();
    auto* second = rig.world.create("Other")->addComponent<RecordingListener>();
    auto* gone = rig.world.create("Gone")->addComponent<RecordingListener>();
    first->name = "first";
    second->name = "second";
    gone->name = "gone";
    // One shared list shows the order between listeners, which their separate `own` lists could
    // not. The rig's own listener is registered too but does not write here.
    for (RecordingListener* l : {first, second, gone}) l->events = &events;
    rig.animation->registerCallback(first);
    rig.animation->registerCallback(gone);
    rig.animation->registerCallback(second);
    rig.animation->registerCallback(first);  // duplicates are kept
    // Destroyed after registering and before the run, so its entry must be passed over without
    // keeping `second`, registered after it, from being called.
    engine::destroy(&gone->gameObject());

    rig.animation->beginAnimationBack();
    rig.world.step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"first start back", "second start back", "first start back",
                                                "first done back", "second done back", "first done back"}));
}

TEST(AnimationBehaviour, LoopBackLooksAtTheDirectionAfterTheListenersRan) {
    Rig rig(0.25f);
    rig.animation->onCompletion = Action::loopBack;
    rig.listener->onDoneCall = [](AnimationBehaviour& animation) {
        // Acts only at the end of a forward run. It starts a backward run from inside the report,
        // before the completion action has been carried out.
        if (!animation.isPlayingBack()) animation.beginAnimationBack();
    };
    rig.animation->beginAnimation();
    rig.world.step(3);
    // The listener turned the run round; loopBack then saw a backward direction and went forwards.
    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start fwd", "done fwd", "start back", "start fwd"}));
    EXPECT_FALSE(rig.animation->isPlayingBack());
}

TEST(AnimationBehaviour, StartsOnStartUnlessAlreadyRunning) {
    AnimationWorld world;
    auto* automatic = world.create("Auto")->addComponent<RecordingAnimation>();
    automatic->startAnimation = Start::onStart;
    auto* running = world.create("Running")->addComponent<RecordingAnimation>();
    running->startAnimation = Start::onStart;
    // The run exists before the component starts. Its start must then leave it alone: a second
    // begin would raise begins to 2 and could move startTime.
    running->beginAnimation();  // before its start
    const double begun = *running->startTime;

    world.step();
    EXPECT_TRUE(automatic->isAnimating());
    EXPECT_EQ(automatic->begins, 1);
    EXPECT_EQ(running->begins, 1);
    EXPECT_EQ(*running->startTime, begun);
}

TEST(AnimationBehaviour, StartsOnEveryEnableUnlessAlreadyRunning) {
    AnimationWorld world;
    engine::GameObject* object = world.create("Prompt");
    // Off while the component is added and set up, so that activating the object is the first
    // enable with onEnable already chosen.
    object->setActive(false);
    auto* animation = object->addComponent<RecordingAnimation>();
    animation->startAnimation = Start::onEnable;
    animation->duration = 0.25f;
    object->setActive(true);
    EXPECT_EQ(animation->begins, 1);
    // Three steps finish the run and the fourth lets the idle component switch itself off.
    world.step(4);
    EXPECT_FALSE(animation->enabled());

    object->setActive(false);
    object->setActive(true);  // the component itself is off after its run: no new run
    EXPECT_EQ(animation->begins, 1);

    animation->beginAnimation();  // enables the component: its enable sees the run and adds none
    EXPECT_EQ(animation->begins, 2);
    world.step(4);
    animation->setEnabled(true);
    EXPECT_EQ(animation->begins, 3);  // enabled again while idle: a new run
}

TEST(AnimationBehaviour, RoutineResumesItsCallerInTheFrameTheRunEnds) {
    Rig rig;
    auto* waiter = rig.world.create("Cinema")->addComponent<Waiter>();
    waiter->animation = rig.animation;
    const int64_t frame = rig.world.time().frameCount;
    waiter->startRoutine(waiter->wait());

    rig.world.step(4);  // stepped at the end of each frame up to t = 1
    EXPECT_FALSE(waiter->finished);
    EXPECT_EQ(rig.animation->progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    rig.world.step();
    EXPECT_TRUE(waiter->finished);
    // The begin and the first pose fall in the starting frame, four steps reach progress 1 and the
    // fifth ends the run. The waiter resumes in that same frame, not one later.
    EXPECT_EQ(waiter->finishedFrame, frame + 5);
    EXPECT_EQ(rig.animation->dones, 1);
    EXPECT_EQ(rig.animation->begins, 0);  // the routine leaves the begin hook and listeners to its caller
    EXPECT_EQ(rig.listener->own, std::vector<std::string>{"done fwd"});
}

TEST(AnimationBehaviour, RoutineOfALoopingAnimationNeverFinishes) {
    Rig rig(0.25f);
    rig.animation->onCompletion = Action::loop;
    auto* waiter = rig.world.create("Cinema")->addComponent<Waiter>();
    waiter->animation = rig.animation;
    waiter->startRoutine(waiter->wait());
    // A run of 0.25 s takes about three steps, so twenty steps hold around six ends; the bound of
    // five below leaves some room.
    rig.world.step(20);
    EXPECT_FALSE(waiter->finished);
    EXPECT_GE(rig.animation->dones, 5);
}

TEST(AnimationBehaviour, CallerWaitingOnADestroyedAnimationGoesOn) {
    Rig rig;
    auto* waiter = rig.world.create("Cinema")->addComponent<Waiter>();
    waiter->animation = rig.animation;
    waiter->startRoutine(waiter->wait());
    rig.world.step(2);
    engine::destroy(rig.object);  // ends the run (its disable) and takes the animation away
    // The waiter must get to resume although the animation it waits on no longer exists; without
    // that it would hang for good.
    rig.world.step(2);
    EXPECT_TRUE(waiter->finished);
}

TEST(AnimationBehaviour, DisablingMidRunEndsItAtOnce) {
    Rig rig;
    rig.animation->beginAnimationBack();
    rig.world.step(2);
    // The end is carried out inside this call: the checks below follow with no step, and they find
    // the pose and the report already there.
    rig.animation->setEnabled(false);
    EXPECT_FALSE(rig.animation->isAnimating());
    EXPECT_EQ(rig.animation->pose, 0.0f);  // the end state of a backward run
    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start back", "done back"}));
}

TEST(AnimationBehaviour, DeactivatingMidRunPosesTheEndAndCarriesOutTheAction) {
    Rig rig;
    rig.animation->onCompletion = Action::disable;
    rig.animation->beginAnimation();
    rig.world.step(2);
    // Ends the run in the same way as disabling the component. The disable action then meets an
    // object that is already going off, and must not cause a second report.
    rig.object->setActive(false);
    EXPECT_EQ(rig.animation->dones, 1);
    EXPECT_EQ(rig.animation->pose, 1.0f);
    EXPECT_EQ(rig.listener->own, (std::vector<std::string>{"start fwd", "done fwd"}));
    EXPECT_FALSE(rig.object->activeSelf());
}

TEST(AnimationBehaviour, SwitchingClocksWhileFrozenKeepsTheElapsedTime) {
    Rig rig;
    rig.animation->beginAnimation();
    rig.world.step(2);  // half way
    rig.world.engine().setTimeScale(0);
    rig.world.step(3);  // frozen: still half way
    EXPECT_EQ(rig.animation->progress.back(), 0.5f);

    // startTime is a moment on one clock, so changing clocks mid-run has to carry the elapsed time
    // over. Since the begin the real clock has moved five steps, 0.625 s; measured against the old
    // start, the run of 0.5 s would be over at once.
    rig.animation->setIgnoreTimeScale(true);
    EXPECT_TRUE(rig.animation->ignoreTimeScale);
    rig.world.step();  // goes on from half way on the real clock
    EXPECT_EQ(rig.animation->progress.back(), 0.75f);
    // The carry-over must not be applied twice. From 0.75 the two steps below reach 1 and then the
    // end, as they would without this call.
    rig.animation->setIgnoreTimeScale(true);  // no change: nothing moves
    rig.world.step(2);
    EXPECT_EQ(rig.animation->dones, 1);
}

TEST(AnimationBehaviour, TheFreezingOperationKeepsAnimationsBelowAnObjectMoving) {
    Rig rig;
    engine::GameObject* speaker = rig.world.create("Speaker");
    // The animation sits on a child, so the call on the speaker has to reach components below the
    // object it is given.
    rig.object->transform().setParent(&speaker->transform());
    rig.animation->beginAnimation();
    rig.world.engine().setTimeScale(0);
    game::setIgnoreTimeScale(*speaker, true);
    EXPECT_TRUE(rig.animation->ignoreTimeScale);
    rig.world.step(5);
    EXPECT_EQ(rig.animation->dones, 1);
}

TEST(AnimationBehaviour, ZeroDurationPosesTheEndAndEndsAtTheNextStepEvenLooping) {
    Rig rig(0.0f);
    rig.animation->onCompletion = Action::loop;
    // The elapsed time stays 0 here, which is not past a duration of 0, so the end can't depend on
    // the clock having moved.
    rig.world.engine().setTimeScale(0);  // a frozen clock must not keep it running
    rig.animation->beginAnimation();
    // Dividing 0 elapsed by a duration of 0 would give NaN; a run without length counts as
    // complete and goes straight to 1.
    EXPECT_EQ(rig.animation->progress, std::vector<float>{1.0f});
    EXPECT_EQ(rig.animation->dones, 0);
    rig.world.step();
    EXPECT_EQ(rig.animation->dones, 1);
    // The new run begun by the loop waits for the next step before it ends. Ending it at once
    // would loop without end inside a single step.
    EXPECT_EQ(rig.animation->begins, 2);  // looped once, not forever
    for (float value : rig.animation->progress) EXPECT_FALSE(std::isnan(value));
}

TEST(AnimationBehaviour, PosingByHandLeavesTheRunAndTheListenersAlone) {
    Rig rig;
    // Runs from 0 to 0.5, so its value at half way is 0.25. A mirrored value would be 0.75, which
    // lets the next check tell the two apart.
    rig.animation->backCurve = engine::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 0.5f);
    rig.animation->invokeProgress(false, 0.5f, true);
    EXPECT_EQ(rig.animation->progress, std::vector<float>{0.25f});  // the back curve's value, not mirrored
    EXPECT_TRUE(rig.animation->playingBack());
    EXPECT_FALSE(rig.animation->startTime.has_value());

    // With true as the first argument the end pose is applied and the progress of 0 does not
    // matter: forwards that is 1.
    rig.animation->invokeProgress(true, 0.0f, false);
    EXPECT_EQ(rig.animation->pose, 1.0f);
    rig.animation->finishAnimationBack();
    EXPECT_EQ(rig.animation->pose, 0.0f);
    rig.animation->finishAnimation();  // the end of the current (backward) direction
    EXPECT_EQ(rig.animation->pose, 0.0f);
    rig.animation->resetAnimation(false);
    EXPECT_FALSE(rig.animation->playingBack());
    // The begin hook ran once over all these calls, yet no listener was told of a start or an end.
    EXPECT_EQ(rig.animation->begins, 1);
    EXPECT_TRUE(rig.listener->own.empty());
}

TEST(AnimationBehaviour, AFaultInAHookIsLoggedAndTheRunStillEnds) {
    AnimationWorld world;
    engine::GameObject* object = world.create("Lamp");
    auto* animation = object->addComponent<game::LightAnimation>();  // its light is not set
    animation->curve = animation_tests::linearCurve();
    animation->duration = 0.25f;
    animation->onCompletion = Action::disable;
    auto* listener = object->addComponent<RecordingListener>();
    animation->registerCallback(listener);
    world.step();

    // Both hooks fail in this run because they need the light. The failures are caught and logged,
    // so the listener still hears the end and the disable action is still carried out.
    animation->beginAnimation();
    world.step(3);
    EXPECT_EQ(listener->own, (std::vector<std::string>{"start fwd", "done fwd"}));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(world.log().contains("Exception in onAnimationProgress of 'Lamp': 'light' is not set"));
    EXPECT_TRUE(world.log().contains("Exception in onAnimationDone of 'Lamp': 'light' is not set"));
}

// One call of mapProgress with its result: where `progress` lies between `start` and `end`, as a
// fraction, held within 0 to 1 if `clamped`.
struct MapCase {
    float progress, start, end;
    bool clamped;
    float expected;
};

class MapProgress : public testing::TestWithParam<MapCase> {};

TEST_P(MapProgress, MapsTheSubIntervalOntoZeroToOne) {
    const MapCase& c = GetParam();
    EXPECT_FLOAT_EQ(AnimationBehaviour::mapProgress(c.progress, c.start, c.end, c.clamped), c.expected);
}

// The value is (progress - start) / (end - start): 0.1 in 0.25 to 0.75 gives -0.15 / 0.5 = -0.3,
// clamped to 0, and 0.9 gives 0.65 / 0.5 = 1.3, clamped to 1. With start equal to end, progress at
// that point gives 1 and progress before it 0.
INSTANTIATE_TEST_SUITE_P(Cases, MapProgress,
                         testing::Values(MapCase{0.5f, 0.25f, 0.75f, true, 0.5f}, MapCase{0.1f, 0.25f, 0.75f, true, 0.0f},
                                         MapCase{0.1f, 0.25f, 0.75f, false, -0.3f}, MapCase{0.9f, 0.25f, 0.75f, true, 1.0f},
                                         MapCase{0.9f, 0.25f, 0.75f, false, 1.3f}, MapCase{0.75f, 0.25f, 0.75f, true, 1.0f},
                                         // An empty sub-interval is a step, not 0 / 0.
                                         MapCase{0.5f, 0.5f, 0.5f, false, 1.0f}, MapCase{0.4f, 0.5f, 0.5f, false, 0.0f}));
