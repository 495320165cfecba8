#include <gtest/gtest.h>

#include <string>

#include "engine/backends/null/null_video.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scratch_folder.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/video_player.h"
#include "game/scenes/wait_screen.h"
#include "game/state/game_state.h"
#include "tests/game/scenes/scene_flow_world.h"

namespace scenes_test {
namespace {

using engine::NullVideo;
using game::ChangeScene;

// A "Wait" scene with the wait screen and its video player, among scenes built in code.
struct LaunchWorld : SceneFlowWorld {
    explicit LaunchWorld(NullVideo::Mode mode) : SceneFlowWorld({ChangeScene::wait, ChangeScene::splashScreen, ChangeScene::platformerLevel}) {
        world.services().nullVideo()->setMode(mode);
        extra = [this](engine::Scene& scene) {
            if (scene.name() != ChangeScene::wait) return;
            engine::GameObject* video = scene.createObject("Logo Video");
            auto* player = video->addComponent<engine::VideoPlayer>();
            player->setClip("title.ogv");
            player->setTargetImage(video->addComponent<engine::RawImage>());
            auto* screen = scene.createObject("Wait Screen")->addComponent<game::WaitScreen>();
            screen->player = player;
            screen->changeScene = scene.findObjectOfType<ChangeScene>();
            screen->gameState = gameState;
        };
    }
    const game::GameState* gameState = nullptr;  // the wait screen's progress store
    // Seconds of play until the running scene is `name`, or a negative number after `limit`.
    double secondsUntil(const std::string& name, double limit = 20) {
        const double start = world.time().unscaledTime;
        while (world.time().unscaledTime - start < limit) {
            world.step();
            if (world.scene().name() == name) return world.time().unscaledTime - start;
        }
        return -1;
    }
};

// Whatever the video does, the game goes on from the logo: at once when it ends, shortly after an
// error, and after the time limit when it never starts.
TEST(WaitScreen, GoesToTheTitleScreenOnTheFirstLaunchWhateverTheVideoDoes) {
    struct Case {
        NullVideo::Mode mode;
        double earliest, latest;  // seconds after the wait screen opened
        const char* logged;
    };
    const Case cases[] = {
        {NullVideo::Mode::Ends, 0.5, 1.5, nullptr},
        {NullVideo::Mode::Fails, 0.9, 2.0, "Error: null video: the stream was told to fail"},
        {NullVideo::Mode::NeverStarts, 8.0, 9.5, "The logo video did not finish in time: the game starts"},
    };
    for (const Case& c : cases) {
        LaunchWorld launch(c.mode);
        launch.open(ChangeScene::wait);
        const double seconds = launch.secondsUntil(ChangeScene::splashScreen);
        EXPECT_GE(seconds, c.earliest) << static_cast<int>(c.mode);
        EXPECT_LE(seconds, c.latest) << static_cast<int>(c.mode);
        if (c.logged) {
            EXPECT_TRUE(launch.world.log().contains(c.logged)) << c.logged;
        }
        EXPECT_EQ(launch.world.preferences().getInt(game::WaitScreen::kSeenSplashScreen), 1);
        EXPECT_EQ(launch.world.engine().targetFrameRate(), 60);
        EXPECT_EQ(launch.world.services().nullVideo()->opened(), std::vector<std::string>{"title.ogv"});
    }
}

TEST(WaitScreen, ALaterLaunchSkipsTheTitleScreen) {
    LaunchWorld launch(NullVideo::Mode::Ends);
    launch.world.preferences().setInt(game::WaitScreen::kSeenSplashScreen, 1);
    launch.open(ChangeScene::wait);
    // Without a progress store the new game's scene is the first level.
    EXPECT_GT(launch.secondsUntil(ChangeScene::platformerLevel), 0);
    EXPECT_EQ(launch.world.analytics().findDesign("Scene:Started:Splash screen"), nullptr);
}

// A progress store without a story start point cannot say where a game resumes: a later launch
// logs it and still reaches the first level instead of waiting on the logo for ever.
TEST(WaitScreen, ALaterLaunchWithoutAStoryStartPointGoesToTheFirstLevel) {
    LaunchWorld launch(NullVideo::Mode::Ends);
    engine::ScratchFolder data;
    const auto before = game::GameState::setDataFolder(data.path());
    game::GameState store;  // no story start point, no scene in the save
    launch.world.preferences().setInt(game::WaitScreen::kSeenSplashScreen, 1);
    launch.gameState = &store;
    launch.open(ChangeScene::wait);
    EXPECT_GT(launch.secondsUntil(ChangeScene::platformerLevel), 0);
    EXPECT_TRUE(launch.world.log().contains(
        "The save file names no scene to resume in: GameState: storyStartPoint is not set"));
    game::GameState::setDataFolder(before);
}

TEST(WaitScreen, StartsTheGameOnce) {
    LaunchWorld launch(NullVideo::Mode::Ends);
    launch.open(ChangeScene::wait);
    auto* screen = launch.world.scene().findObjectOfType<game::WaitScreen>();
    screen->startGame();
    screen->startGame();
    ASSERT_GT(launch.secondsUntil(ChangeScene::splashScreen), 0);
    EXPECT_EQ(launch.world.analytics().count(engine::CapturingAnalytics::Kind::Design, "Scene:Started:Splash screen"), 1u);
}

}  // namespace
}  // namespace scenes_test
