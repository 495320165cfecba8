// The boy's death in the demo level as it ships: the music gives way to the death track, nothing
// the level leaves unset turns up as an error in play, and the game canvas's death screen shows
// what the headstone kept and lets him get up once its revive button wakes.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/audio_effect.h"
#include "game/audio/music_controller.h"
#include "game/physics/damageable.h"
#include "game/player/death_screen_ui.h"
#include "game/ui/game_canvas.h"
#include "game/world/inventory_controller.h"
#include "tests/scenarios/demo_level_gems.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

// Lets the level settle for ten frames, kills the boy, then judges the second that follows by the
// log and by the music controller's death track.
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
    // Messages from loading and settling are dropped here, so the loop below judges only what the
    // death itself logs.
    content.world().log().clear();

    health->killSelf();
    content.world().runFor(1.0);

    // Only the Error level fails the test; lines of other levels may appear.
    for (const engine::LogMessage& line : content.world().log().messages()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    // Without this check a kill that did nothing would also leave an error-free log and pass the
    // loop above.
    ASSERT_TRUE(health->isDead());
    ASSERT_NE(music->deathMusic.get(), nullptr);
    EXPECT_TRUE(music->deathMusic->isPlaying());
}

TEST(DemoLevelDeath, TheDeathScreenShowsTheLossAndRevivesTheBoyOnceItsButtonWakes) {
    ContentWorld content;
    ASSERT_TRUE(content.load("Platformer Level"));
    content.world().step(10);
    // One gem is really collected and the other 19 are added; the loss worked out below counts on
    // exactly 20 being carried.
    const game::ResourceType* gems = giveDemoLevelGems(content, 20);
    ASSERT_NE(gems, nullptr);
    auto* inventory = content.world().scene().findObjectOfType<game::InventoryController>();
    ASSERT_EQ(inventory->countCollectedResources(gems), 20);
    game::GameCanvas* canvas = game::GameCanvas::in(content.world().scene());
    ASSERT_NE(canvas, nullptr);
    game::DeathScreenUI* screen = canvas->deathScreen.get();
    ASSERT_NE(screen, nullptr);
    // The screen has to start hidden, or finding it active after the death would prove nothing.
    EXPECT_FALSE(screen->gameObject().activeSelf());
    engine::GameObject* energy = content.find("Energy Bar");
    ASSERT_NE(energy, nullptr);
    auto* health = content.find("Boy")->getComponent<game::Damageable>();

    health->killSelf();
    content.world().runFor(1.0);
    ASSERT_TRUE(screen->gameObject().activeInHierarchy()) << "the death shows on the game canvas";
    // The loss is read from what the inventory still holds: 14 gems left means 6 lost. The label
    // is then compared with that same number, which ties the text to the real loss.
    const int lost = 20 - inventory->countCollectedResources(gems);
    EXPECT_GE(lost, 4);  // a fifth to two fifths of 20
    EXPECT_LE(lost, 8);
    EXPECT_EQ(screen->resourceText->text(), game::DeathScreenUI::resourceLostText(gems, lost));
    EXPECT_TRUE(screen->resourceText->transform().parent()->gameObject().activeSelf()) << "the loss's frame";
    EXPECT_FALSE(energy->activeSelf()) << "hidden while the death screen shows";
    EXPECT_FALSE(screen->reviveButton->interactable());
    EXPECT_FALSE(screen->reviveText->activeSelf());
    EXPECT_FALSE(screen->reviveButton->click()) << "asleep for its first seconds";

    // One second has already run since the kill, so waiting the full delay again passes the waking
    // moment even if the screen opened late in that second.
    content.world().runFor(game::DeathScreenUI::kReviveDelay);  // real time: the world stands still
    EXPECT_EQ(engine::time().timeScale, 0.0f);
    EXPECT_TRUE(screen->reviveButton->interactable());
    EXPECT_TRUE(screen->reviveText->activeSelf());

    // The same call returned false while the button slept. The half second after it gives the
    // closing and the revival time to happen.
    ASSERT_TRUE(screen->reviveButton->click());
    content.world().runFor(0.5);
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "the button's press closes the screen";
    EXPECT_TRUE(energy->activeSelf());
    EXPECT_FALSE(health->isDead());
    EXPECT_EQ(engine::time().timeScale, 1.0f);
}

}  // namespace
}  // namespace scenario_test
