// The game's launch with its real content: the wait screen, the title screen on a first launch,
// the demo level for a new game, and the demo level's goal back to the title screen. Headless,
// the video comes from the null backend, which ends, fails or never starts as a test asks.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/null/null_video.h"
#include "engine/core/game_object.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas_group.h"
#include "game/player/boy.h"
#include "game/scenes/change_scene.h"
#include "game/scenes/splash_screen.h"
#include "game/scenes/wait_screen.h"
#include "game/state/game_state.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

using engine::NullVideo;
using game::ChangeScene;

// Steps until the running scene is `name`; false after `seconds`.
bool runUntilScene(ContentWorld& content, const std::string& name, double seconds) {
    const double end = content.world().time().unscaledTime + seconds;
    while (content.world().time().unscaledTime < end) {
        content.world().step();
        if (content.world().scene().name() == name) return true;
    }
    return false;
}

TEST(LaunchFlow, FromTheWaitScreenThroughTheTitleToTheDemoLevelWhateverTheVideoDoes) {
    for (const NullVideo::Mode mode : {NullVideo::Mode::Ends, NullVideo::Mode::Fails, NullVideo::Mode::NeverStarts}) {
        ContentWorld content;
        content.world().services().nullVideo()->setMode(mode);
        ASSERT_TRUE(content.load(ChangeScene::wait));
        ASSERT_TRUE(runUntilScene(content, ChangeScene::splashScreen, 10)) << "video mode " << static_cast<int>(mode);
        EXPECT_EQ(content.world().preferences().getInt(game::WaitScreen::kSeenSplashScreen), 1);

        // The title comes in; start, pressed twice, starts one departure.
        content.world().runFor(10);
        auto* title = content.world().scene().findObjectOfType<game::SplashScreen>();
        ASSERT_NE(title, nullptr);
        title->startGame();
        title->startGame();
        ASSERT_TRUE(runUntilScene(content, ChangeScene::platformerLevel, 5));
        EXPECT_EQ(content.world().analytics().count(engine::CapturingAnalytics::Kind::Design, "Scene:Started:Platformer Level"), 1u);
        content.world().step(3);
        EXPECT_NE(game::Boy::instance(), nullptr);
        EXPECT_EQ(content.world().engine().targetFrameRate(), 60);
        EXPECT_TRUE(content.scenes().lastErrors().empty());
    }
}

// Logo, first line, second line, first panel, second panel with the cartridge, start button: each
// comes in after the one before, a second or two apart.
TEST(LaunchFlow, TheTitleScreenBringsItsPartsInOneAfterAnother) {
    ContentWorld content;
    ASSERT_TRUE(content.load(ChangeScene::splashScreen));
    auto alpha = [&](const char* name) { return content.find(name)->getComponent<engine::CanvasGroup>()->alpha(); };
    struct Moment {
        double at;            // seconds after the title screen opened
        const char* shown;    // fully in by then
        const char* waiting;  // not begun yet
    };
    const Moment moments[] = {
        {1.5, "Logo", "Text 1"},           {3.0, "Text 1", "Text 2"},
        {4.6, "Text 2", "Info Panel 1"},   {6.2, "Info Panel 1", "Info Panel 2"},
        {8.0, "Cartridge", "Start Button"}, {10.5, "Start Button", nullptr},
    };
    double elapsed = content.world().time().timeSinceLevelLoad();
    for (const Moment& m : moments) {
        content.world().runFor(m.at - elapsed);
        elapsed = m.at;
        EXPECT_FLOAT_EQ(alpha(m.shown), 1.0f) << m.shown << " at " << m.at;
        if (m.waiting) {
            EXPECT_FLOAT_EQ(alpha(m.waiting), 0.0f) << m.waiting << " at " << m.at;
        }
    }
    EXPECT_TRUE(content.find("Glow")->activeSelf());
    EXPECT_TRUE(content.find("Shine")->activeSelf());
}

TEST(LaunchFlow, ASavedSceneThatNamesNoSceneFallsBackToTheFirstLevel) {
    ContentWorld content;
    content.world().preferences().setInt(game::WaitScreen::kSeenSplashScreen, 1);
    {
        // A save file from elsewhere names a scene this game does not have.
        game::GameState store;
        store.setCurrentScene("The Moon");
    }
    ASSERT_TRUE(content.load(ChangeScene::wait));
    ASSERT_TRUE(runUntilScene(content, ChangeScene::platformerLevel, 5));
    EXPECT_TRUE(content.world().log().containsPrefix("There is no scene 'The Moon': going to 'Platformer Level' instead"));
    EXPECT_EQ(content.world().analytics().findDesign("Scene:Started:Splash screen"), nullptr);
    game::GameState::dropCurrentSaveData();
}

TEST(LaunchFlow, ReachingTheDemoLevelsGoalReturnsToTheTitleScreen) {
    ContentWorld content;
    ASSERT_TRUE(content.load(ChangeScene::platformerLevel));
    content.world().runFor(1);
    engine::GameObject* lamp = content.find("Goal Lamp");
    ASSERT_NE(lamp, nullptr);
    lamp->setActive(true);  // as the boy's entering the goal does
    content.world().runFor(5);
    EXPECT_EQ(content.world().scene().name(), ChangeScene::platformerLevel) << "the lamp brightens first";
    EXPECT_TRUE(runUntilScene(content, ChangeScene::splashScreen, 4));
}

}  // namespace
}  // namespace scenario_test
