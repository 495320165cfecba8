/*
 * Checks what the level manager passes to the canvas and its pause screen when its scene starts.
 * The fixture builds a scene with a canvas, a recording pause screen and a manager, lets the test
 * adjust the manager, and then opens the scene. The tests read what the pause screen was told, or
 * run the quick travel actions it was given and see which scene follows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "game/scenes/change_scene.h"
#include "game/scenes/level_manager.h"
#include "game/state/level_info.h"
#include "game/ui/game_canvas.h"
#include "game/ui/level_pause_screen.h"
#include "game/ui/showing_screen.h"
#include "tests/game/scenes/scene_flow_world.h"

namespace scenes_test {
namespace {

// The pause screen the game canvas holds, as the level manager fills it in.
struct FakePauseScreen : engine::Component, game::ShowingScreen, game::LevelPauseScreen {
    std::string title;
    // Starts as true, so finding false proves that the manager called the setter.
    bool quickTravel = true;
    // Empty until the manager hands over its actions, and an empty function tests as false. They
    // are only stored, so a test presses a button by calling one.
    std::function<void()> toStore, toHub;

    bool isShowing() const override { return false; }
    void setLevelTitle(const std::string& text) override { title = text; }
    void setQuickTravelAvailable(bool available) override { quickTravel = available; }
    void setQuickTravelActions(std::function<void()> store, std::function<void()> hub) override {
        toStore = std::move(store);
        toHub = std::move(hub);
    }
};

struct LevelStart {
    // Besides the opening scene, the flow knows the two scenes that quick travel leads to.
    SceneFlowWorld flow{{"First", game::ChangeScene::tallowbyStore, game::ChangeScene::hub}};
    game::GameCanvas* canvas = nullptr;
    FakePauseScreen* pause = nullptr;
    game::LevelManager* manager = nullptr;
    // A member because the manager may keep a pointer to it for as long as the scene runs.
    game::LevelInfo forest;

    // A level manager made in "First" with its canvas and scene changer; `setUp` fills it in
    // (given a level asset named "Forest") before it starts.
    explicit LevelStart(const std::function<void(game::LevelManager&, const game::LevelInfo&)>& setUp) {
        forest.levelName = "Forest";
        // The flow keeps this function after the constructor has returned, so setUp is captured by
        // copy. It runs for each scene the flow builds, and the pointers then name the newest
        // scene's objects.
        flow.extra = [this, setUp](engine::Scene& scene) {
            engine::GameObject* canvasObject = scene.createObject("Game Canvas");
            canvas = canvasObject->addComponent<game::GameCanvas>();
            pause = scene.createObject("Pause Screen", &canvasObject->transform())->addComponent<FakePauseScreen>();
            canvas->pauseScreen = pause;
            manager = scene.createObject("Level Manager")->addComponent<game::LevelManager>();
            manager->ui = canvas;
            manager->changeScene = scene.findObjectOfType<game::ChangeScene>();
            // Comes last so that a test can undo the wiring above, such as taking the canvas away
            // again.
            setUp(*manager, forest);
        };
        flow.open("First");
    }
};

TEST(LevelManagerStart, ASceneThatIsNoLevelHidesThePauseButton) {
    // With neither a level asset nor a backup name the scene counts as no level, and the pause
    // screen keeps its empty title and gets no actions.
    LevelStart start([](game::LevelManager&, const game::LevelInfo&) {});
    EXPECT_FALSE(start.canvas->pauseButtonVisible());
    EXPECT_EQ(start.pause->title, "");
    EXPECT_FALSE(start.pause->toStore);
}

TEST(LevelManagerStart, TitlesThePauseScreenByTheLevelOrItsBackupName) {
    struct Case {
        bool withLevel;
        const char* backup;
        const char* title;
    };
    // The third case settles the order: with both names present, the level's own wins over the
    // backup.
    for (const Case c : {Case{true, "", "Forest"}, Case{false, "Camp", "Camp"}, Case{true, "Camp", "Forest"}}) {
        LevelStart start([&](game::LevelManager& manager, const game::LevelInfo& forest) {
            manager.backupLevelName = c.backup;
            if (c.withLevel) manager.level = &forest;
        });
        EXPECT_TRUE(start.canvas->pauseButtonVisible());
        EXPECT_EQ(start.pause->title, c.title);
        // No progress store, no story point unlocking it: no quick travel, and no error report.
        EXPECT_FALSE(start.pause->quickTravel);
        EXPECT_TRUE(start.flow.world.analytics().records().empty());
    }
}

TEST(LevelManagerStart, TheQuickTravelButtonsGoToTheStoreAndTheHub) {
    struct Case {
        bool store;
        const char* scene;
    };
    for (const Case c : {Case{true, game::ChangeScene::tallowbyStore}, Case{false, game::ChangeScene::hub}}) {
        LevelStart start([](game::LevelManager& manager, const game::LevelInfo&) { manager.backupLevelName = "Camp"; });
        // Calling an empty std::function throws, so the test stops here if either action is
        // missing.
        ASSERT_TRUE(start.pause->toStore && start.pause->toHub);
        (c.store ? start.pause->toStore : start.pause->toHub)();
        start.flow.world.runFor(2);
        EXPECT_EQ(start.flow.world.scene().name(), c.scene);
    }
}

TEST(LevelManagerStart, WithoutACanvasNothingIsShownAndNothingFails) {
    LevelStart start([](game::LevelManager& manager, const game::LevelInfo&) {
        // Only the manager's link is cut. The canvas and its pause screen stay in the scene, so a
        // manager that went looking for one would be caught.
        manager.ui = nullptr;
        manager.backupLevelName = "Camp";
    });
    EXPECT_EQ(start.manager->healthBar(), nullptr);
    EXPECT_EQ(start.manager->deathScreen(), nullptr);
    EXPECT_EQ(start.manager->inventoryDisplay(), nullptr);
    EXPECT_FALSE(start.manager->currentCheckpointPosition().has_value());
    EXPECT_EQ(start.pause->title, "") << "the pause screen of a canvas the manager does not hold is left alone";
}

}  // namespace
}  // namespace scenes_test
