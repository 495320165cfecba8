// The random player on the demo level: a minute of random taps, holds, swipes and gestures of
// several fingers runs clean (run under the sanitizer build, so a memory fault fails it too),
// and a seed plays the same game every time.
#include <gtest/gtest.h>

#include <string>

#include "app/random_player.h"
#include "game/player/boy.h"
#include "tests/scenarios/session_run.h"

namespace scenario_test {
namespace {

TEST(RandomPlayer, AMinuteOnTheDemoLevelLogsNoError) {
    ContentWorld content;
    app::RandomPlayer monkey(60.0, 7);
    // Random swipes walk the boy off the ledges, and every fall costs a heart. The level has no
    // death screen yet (nothing to press revive on), so a death would freeze it for good: here he
    // may not die, and the whole minute is played.
    const SessionResult result =
        playDemoLevel(content, &monkey, std::vector<float>(60 * 60 + 2, 1.0f / 60), [&](int frame) {
            if (frame == 1) content.world().scene().findObjectOfType<game::Boy>()->canDie = false;
        });
    EXPECT_TRUE(monkey.finished());
    EXPECT_GE(content.world().time().time, 60.0);
    std::string errors;
    for (const engine::LogMessage& line : content.world().log().messages()) {
        if (line.level != engine::LogLevel::Error) continue;
        errors += line.context + ": " + line.text + "\n";
    }
    EXPECT_EQ(errors, "");
    // It played every kind of gesture, and the boy went somewhere.
    for (auto kind : {app::RandomPlayer::Kind::Tap, app::RandomPlayer::Kind::Hold, app::RandomPlayer::Kind::Swipe,
                      app::RandomPlayer::Kind::MultiFinger}) {
        EXPECT_GT(monkey.started(kind), 0) << static_cast<int>(kind);
    }
    EXPECT_GT((result.boyEnd - result.boyStart).magnitude(), 1.0f);
}

TEST(RandomPlayer, ASeedPlaysTheSameGameEveryTime) {
    auto play = [](std::uint64_t seed) {
        ContentWorld content;
        app::RandomPlayer monkey(8.0, seed);
        return playDemoLevel(content, &monkey, std::vector<float>(8 * 60, 1.0f / 60));
    };
    const SessionResult first = play(3);
    EXPECT_EQ(play(3).digest.hex(), first.digest.hex());
    EXPECT_EQ(play(3).recording, first.recording);
    EXPECT_NE(play(4).recording, first.recording);
}

}  // namespace
}  // namespace scenario_test
