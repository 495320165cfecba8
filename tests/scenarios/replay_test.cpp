// A played session, recorded, replays to the same state: the same digest, through the same path
// `kestrel --input` takes (the recorded file, its frame steps, the headless screen).
#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

TEST(Replay, AScriptedSessionReplaysToTheSameDigest) {
    // Swipes to the right, a tap and a slanted swipe, at frame times that wander as a window's
    // clock does.
    const std::vector<float> steps = unevenSteps(240);
    SessionResult played;
    {
        ContentWorld content;
        engine::ScriptedInput& script = content.world().script();
        script.swipe(0.2, 0.6, {300, 540}, {1600, 540}).tap(1.4, {960, 300}).swipe(1.8, 0.5, {500, 400}, {1500, 700});
        played = playDemoLevel(content, &script, steps);
    }
    ASSERT_GT(played.boyEnd.x - played.boyStart.x, 2.0f) << "the swipes should have walked the boy";

    const SessionResult replayed = replayHeadless(played.recording);
    EXPECT_EQ(replayed.digest.hex(), played.digest.hex());
    EXPECT_EQ(replayed.digest.transforms, played.digest.transforms);
    EXPECT_EQ(replayed.digest.bodies, played.digest.bodies);
    EXPECT_EQ(replayed.digest.animators, played.digest.animators);
    EXPECT_EQ(replayed.digest.random, played.digest.random);
    EXPECT_EQ(replayed.boyEnd.x, played.boyEnd.x);
    EXPECT_EQ(replayed.frames, played.frames);

    // The same touches at the steady headless step end elsewhere: the recorded steps matter.
    ContentWorld content;
    const engine::ScriptedInputLoad loaded = engine::parseScriptedInput(played.recording, "session");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    engine::ScriptedInput steady = loaded.input;
    const SessionResult atSixty = playDemoLevel(content, &steady, std::vector<float>(steps.size(), 1.0f / 60));
    EXPECT_NE(atSixty.digest.hex(), played.digest.hex());
}

}  // namespace
}  // namespace scenario_test
