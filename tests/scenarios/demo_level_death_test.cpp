// The boy's death in the demo level as it ships: the music gives way to the death track, and
// nothing the level leaves unset turns up as an error in play.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/audio/audio_effect.h"
#include "game/audio/music_controller.h"
#include "game/physics/damageable.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

TEST(DemoLevelDeath, TheDeathTrackPlaysAndNothingIsLoggedAsAnError) {
    ContentWorld content;
    ASSERT_TRUE(content.load("Platformer Level"));
    content.world().step(10);
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    auto* health = boy->getComponent<game::Damageable>();
    auto* music = content.find("Music")->getComponent<game::MusicController>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(music, nullptr);
    content.world().log().clear();

    health->killSelf();
    content.world().runFor(1.0);

    for (const engine::LogMessage& line : content.world().log().messages()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    ASSERT_TRUE(health->isDead());
    ASSERT_NE(music->deathMusic.get(), nullptr);
    EXPECT_TRUE(music->deathMusic->isPlaying());
}

}  // namespace
}  // namespace scenario_test
