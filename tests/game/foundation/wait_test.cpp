/*
 * Shows when routines waiting on game::Wait resume: after seconds on the real or the scaled clock,
 * or at the end of a frame. A component writes to its journal after each wait, so the order of
 * entries proves the order of resumption.
 */
#include "game/foundation/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/foundation/foundation_world.h"

using foundation_tests::FoundationWorld;

namespace {

struct Sleeper : engine::Component {
    std::vector<std::string> journal;
    // The label is taken by value, so the suspended routine owns it after the caller's temporary
    // is gone.
    engine::Routine sleep(std::string label, float seconds, bool ignoreTimeScale) {
        co_await game::Wait::seconds(seconds, ignoreTimeScale);
        journal.push_back(label);
    }
    engine::Routine endOfFrame() {
        co_await game::Wait::endOfFrame();
        journal.push_back("end of frame");
    }
    void lateUpdate() override {
        if (recordLateUpdate) journal.push_back("lateUpdate");
    }
    bool recordLateUpdate = false;
};

TEST(Wait, SecondsOnTheRealClockRunWhileTheWorldIsFrozen) {
    FoundationWorld world;
    Sleeper* sleeper = world.create("sleeper")->addComponent<Sleeper>();
    world.step();
    sleeper->startRoutine(sleeper->sleep("real", 0.5f, true));
    sleeper->startRoutine(sleeper->sleep("game", 0.5f, false));
    // Both routines wait 0.5 s, so only the choice of clock can separate them while the time scale
    // is 0.
    world.engine.setTimeScale(0);
    world.step(60);
    EXPECT_EQ(sleeper->journal, (std::vector<std::string>{"real"}));
    world.engine.setTimeScale(1);
    world.step(40);
    EXPECT_EQ(sleeper->journal, (std::vector<std::string>{"real", "game"}));
}

TEST(Wait, EndOfFrameResumesAfterTheFramesWork) {
    FoundationWorld world;
    Sleeper* sleeper = world.create("sleeper")->addComponent<Sleeper>();
    world.step();
    sleeper->startRoutine(sleeper->endOfFrame());
    EXPECT_TRUE(sleeper->journal.empty());
    // Recorded from here on, to give the resumption something in the same frame to follow.
    sleeper->recordLateUpdate = true;
    world.step();
    EXPECT_EQ(sleeper->journal, (std::vector<std::string>{"lateUpdate", "end of frame"}));
}

}  // namespace
