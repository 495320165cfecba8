/*
 * Exercises coroutine routines against a stepped world by comparing the order of lines in one
 * journal. Runner's routines write through the same note() as its hooks, so a single list shows
 * where in a frame a routine resumed. A test starts a routine, which runs to its first wait inside
 * startRoutine, then steps the world and compares the entries or the number of live routines. Most
 * tests build a Fixture, whose constructor uses up the start-up frame first.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::Journal;
using testing_support::only;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// A recorder whose routines write into the same journal, so their steps interleave with the hooks.
class Runner : public Recorder {
public:
    using Recorder::Recorder;

    // Writes label0 up to label(count-1) with one frame's wait after each, then label-end. With
    // count 2 the start writes t0, the first step t1 and the second t-end; with count 0 it ends
    // without waiting. The label is taken by value because the coroutine frame keeps its own copy,
    // while a reference could dangle after the first wait.
    Routine ticks(std::string label, int count) {
        for (int i = 0; i < count; ++i) {
            note(label + std::to_string(i));
            co_await nextFrame();
        }
        note(label + "-end");
    }
    Routine sleeps(float seconds, bool unscaled) {
        note("sleep");
        co_await waitSeconds(seconds, unscaled);
        note("woke");
    }
    Routine endOfFrame() {
        note("before");
        co_await waitEndOfFrame();
        note("endOfFrame");
    }
    Routine outer(int innerTicks) {
        note("outer-begin");
        co_await ticks("inner", innerTicks);
        note("outer-end");
    }
    // The condition captures this and reads flag anew at each test, so a test may set the flag
    // long after the routine began.
    Routine untilFlag() {
        co_await waitUntil([this] { return flag; });
        note("flag-seen");
    }
    // Waits once before throwing, so the exception leaves a resumed step inside a frame and not
    // the startRoutine call.
    Routine throwing() {
        co_await nextFrame();
        throw std::runtime_error("bad routine");
    }
    bool flag = false;
};

// The members build on one another in order: the object needs the world, and the runner keeps a
// reference to the journal, so both must be declared before it.
struct Fixture {
    TestWorld world;
    Journal journal;
    GameObject* object = world.create("R");
    Runner* runner = object->addComponent<Runner>(journal, "R");
    Fixture() {
        // This step lets awake, onEnable, start and the first update happen now; clearing
        // afterwards leaves the tests with only what they cause themselves.
        world.step();
        journal.clear();
    }
    Journal routineSteps() const {
        Journal kept;
        for (const auto& line : journal) {
            // Both spellings are needed: "Update" matches fixedUpdate and lateUpdate, while plain
            // update has a small u. Other hooks, such as onDisable, stay in the list.
            if (line.find("Update") == std::string::npos && line.find("update") == std::string::npos) kept.push_back(line);
        }
        return kept;
    }
};

}  // namespace

TEST(Routines, RunToTheFirstWaitThenResumeAfterUpdateOncePerFrame) {
    Fixture f;
    f.runner->startRoutine(f.runner->ticks("t", 2));
    EXPECT_EQ(f.journal, (Journal{"R.t0"}));
    f.journal.clear();
    f.world.step();
    // fixed step, update, then routines, then lateUpdate
    EXPECT_EQ(f.journal, (Journal{"R.fixedUpdate", "R.update", "R.t1", "R.lateUpdate"}));
    f.journal.clear();
    f.world.step();
    EXPECT_EQ(only(f.journal, "t-end").size(), 1u);
}

// Two steps give a1, b1 and then a2, b2; the end lines would only come with a third.
TEST(Routines, ResumeInStartOrder) {
    Fixture f;
    f.runner->startRoutine(f.runner->ticks("a", 3));
    f.runner->startRoutine(f.runner->ticks("b", 3));
    f.world.step(2);
    EXPECT_EQ(f.routineSteps(), (Journal{"R.a0", "R.b0", "R.a1", "R.b1", "R.a2", "R.b2"}));
}

// With the scale at 0 a full second passes and only the unscaled wait of 0.5 s ends. The scaled
// one starts counting once the scale is 1 again: 0.45 s is too short, and 0.45 + 0.06 = 0.51 s is
// enough.
TEST(Routines, ScaledWaitsStopWhileFrozenAndUnscaledOnesDoNot) {
    Fixture f;
    f.runner->startRoutine(f.runner->sleeps(0.5f, false));
    f.runner->startRoutine(f.runner->sleeps(0.5f, true));
    setTimeScale(0.0f);
    f.world.runFor(1.0);
    EXPECT_EQ(only(f.journal, "woke").size(), 1u);  // the real-clock one
    setTimeScale(1.0f);
    f.world.runFor(0.45);
    EXPECT_EQ(only(f.journal, "woke").size(), 1u);
    f.world.runFor(0.06);
    EXPECT_EQ(only(f.journal, "woke").size(), 2u);
}

TEST(Routines, WaitSecondsWakesInTheFirstFrameAtOrAfterItsTime) {
    Fixture f;
    const double started = f.world.time().time;
    f.runner->startRoutine(f.runner->sleeps(0.1f, false));
    int frames = 0;
    while (only(f.journal, "woke").empty()) {
        f.world.step();
        ++frames;
    }
    // The small tolerance allows for rounding in the summed frame times.
    EXPECT_GE(f.world.time().time - started, 0.1 - 1e-6);
    EXPECT_EQ(frames, 6);  // 6 frames of 1/60 s
}

TEST(Routines, EndOfFrameResumesAfterLateUpdate) {
    Fixture f;
    // Starts the routine from inside update, so its first part runs in the middle of a frame and
    // the wait must end later in that same frame. The once flag keeps later updates from starting
    // another.
    struct Starter : Component {
        Runner* runner = nullptr;
        bool once = false;
        void update() override {
            if (!once) runner->startRoutine(runner->endOfFrame());
            once = true;
        }
    };
    f.object->addComponent<Starter>()->runner = f.runner;
    f.world.step();  // Starter.start runs this frame; its first update too
    EXPECT_EQ(f.routineSteps(), (Journal{"R.before", "R.endOfFrame"}));
    auto late = std::find(f.journal.begin(), f.journal.end(), "R.lateUpdate");
    auto end = std::find(f.journal.begin(), f.journal.end(), "R.endOfFrame");
    // Both searches must find their entry for this comparison to mean anything; the list check
    // above already proves that R.endOfFrame is there.
    EXPECT_LT(late, end);
}

TEST(Routines, WaitingForAnotherRoutineResumesInTheFrameItFinishes) {
    Fixture f;
    f.runner->startRoutine(f.runner->outer(2));
    EXPECT_EQ(f.journal, (Journal{"R.outer-begin", "R.inner0"}));
    f.world.step(2);
    // The second step finishes the inner routine, and the outer one goes on in that same step
    // without losing a frame.
    EXPECT_EQ(f.routineSteps(), (Journal{"R.outer-begin", "R.inner0", "R.inner1", "R.inner-end", "R.outer-end"}));
    // An inner routine that never waits lets the outer one go straight on.
    f.journal.clear();
    f.runner->startRoutine(f.runner->outer(0));
    EXPECT_EQ(f.journal, (Journal{"R.outer-begin", "R.inner-end", "R.outer-end"}));
}

TEST(Routines, ConditionIsTestedOncePerFrame) {
    Fixture f;
    f.runner->startRoutine(f.runner->untilFlag());
    f.world.step(3);
    EXPECT_TRUE(only(f.journal, "flag-seen").empty());
    f.runner->flag = true;
    f.world.step();
    EXPECT_EQ(only(f.journal, "flag-seen").size(), 1u);
}

// Disabling the component leaves the routine running, so t1 still appears. Deactivating the object
// ends it, and activating it again does not bring it back, as the zero live count shows.
TEST(Routines, DeactivatingTheObjectEndsThemForGoodButDisablingTheComponentDoesNot) {
    Fixture f;
    f.runner->startRoutine(f.runner->ticks("t", 100));
    f.runner->setEnabled(false);
    f.world.step();
    EXPECT_EQ(only(f.journal, "R.t1").size(), 1u);
    f.runner->setEnabled(true);
    f.object->setActive(false);
    f.object->setActive(true);
    f.journal.clear();
    f.world.step(5);
    EXPECT_TRUE(only(f.journal, "R.t").empty());
    EXPECT_EQ(f.world.engine().routines().liveCount(), 0u);
}

TEST(Routines, DeactivatingAParentEndsTheRoutinesOfItsChildren) {
    Fixture f;
    GameObject* child = f.world.create("Child", f.object);
    auto* childRunner = child->addComponent<Runner>(f.journal, "C");
    childRunner->startRoutine(childRunner->ticks("t", 100));
    f.object->setActive(false);
    f.object->setActive(true);
    f.journal.clear();
    f.world.step(3);
    EXPECT_TRUE(only(f.journal, "C.t").empty());
}

TEST(Routines, DestroyEndsThemAndStartingOnAnInactiveObjectIsRefused) {
    Fixture f;
    f.runner->startRoutine(f.runner->ticks("t", 100));
    destroy(f.object);
    // The count is read before any step, so destroy must end the routines at once and not at the
    // next frame.
    EXPECT_EQ(f.world.engine().routines().liveCount(), 0u);
    f.world.step(2);

    GameObject* off = f.world.create("Off");
    off->setActive(false);
    auto* sleeping = off->addComponent<Runner>(f.journal, "Off");
    // A handle comes back even for a refused start, but it does not count as running; the log
    // carries the reason.
    RoutineHandle handle = sleeping->startRoutine(sleeping->ticks("x", 1));
    EXPECT_FALSE(f.world.engine().routines().isRunning(handle));
    EXPECT_TRUE(f.world.log().containsPrefix("Routine couldn't be started"));
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    Fixture f;
    struct SelfStopper : Recorder {
        using Recorder::Recorder;
        Routine run() {
            note("a");
            gameObject().setActive(false);
            note("b");  // still runs: the routine is in the middle of a step
            co_await nextFrame();
            note("c");
        }
    };
    // The step and the clear below remove this object's start-up hooks from the journal, so the
    // expected list begins with the routine itself.
    auto* stopper = f.world.create("S")->addComponent<SelfStopper>(f.journal, "S");
    f.world.step();
    f.journal.clear();
    stopper->startRoutine(stopper->run());
    f.world.step(2);
    // onDisable sits between a and b because setActive calls it before returning. The object is
    // already inactive when the two frames run, so no update entries of S appear.
    EXPECT_EQ(only(f.journal, "S."), (Journal{"S.a", "S.onDisable", "S.b"}));
    EXPECT_EQ(f.world.engine().routines().liveCount(), 0u);
}

// The stopped routine has already written t0 on starting, so the test looks for t1. The throwing
// one is reported in the log under its object's name, and neither stays in the live count.
TEST(Routines, StopRoutineAndExceptions) {
    Fixture f;
    RoutineHandle handle = f.runner->startRoutine(f.runner->ticks("t", 100));
    f.runner->stopRoutine(handle);
    f.runner->startRoutine(f.runner->throwing());
    f.world.step(2);
    EXPECT_TRUE(only(f.journal, "R.t1").empty());
    EXPECT_TRUE(f.world.log().contains("Exception in routine of 'R': bad routine"));
    EXPECT_EQ(f.world.engine().routines().liveCount(), 0u);
}

TEST(Routines, ManyTimedWaitsWakeInOrderOfTheirTime) {
    Fixture f;
    struct Sleeper : Component {
        std::vector<int>* order = nullptr;
        Routine run(int id, float seconds) {
            co_await waitSeconds(seconds);
            order->push_back(id);
        }
    };
    std::vector<int> order;
    auto* sleeper = f.world.create("Z")->addComponent<Sleeper>();
    sleeper->order = &order;
    // Ids 1 and 3 share 0.05 s and wake in the order they were started; then come 4 at 0.10, 2 at
    // 0.20 and 0 at 0.30.
    const float delays[] = {0.30f, 0.05f, 0.20f, 0.05f, 0.10f};
    for (int i = 0; i < 5; ++i) sleeper->startRoutine(sleeper->run(i, delays[i]));
    f.world.runFor(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 2, 0}));
}
