/*
 * Tests the level manager both as loaded from content files and as built by hand. For the draw of
 * special enemies a small content folder is written and loaded through the asset database and the
 * scene manager, and each spawned enemy counts its activations. The other tests create components
 * directly in a test world, wire the manager's fields and check its answers or the objects it
 * switches. Saved progress is shared by the whole process, so the test that uses a progress store
 * drops it before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/enemies/enemy.h"
#include "game/enemies/special_enemy_activation.h"
#include "game/scenes/level_manager.h"
#include "game/state/game_state.h"
#include "game/state/inventory_counts.h"
#include "game/state/level_info.h"
#include "game/state/level_inventory.h"
#include "game/world/inventory_controller.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

namespace scenes_test {
namespace {

using platform_test::TempFolder;
using testing_support::TestWorld;

// Counts the activations of the enemy it sits on.
struct CountedSpecial : engine::Component, game::SpecialEnemyActivation {
    // A count and not a flag, so that an enemy activated twice fails the test as well.
    void activate() override { ++activations; }
    int activations = 0;
};

// A scratch content folder with a level, a progress store and a level scene built from `objects`.
class LevelContent {
public:
    // Keeps a reference to the world, which must therefore outlive this object. The files are
    // written here, before any database exists to read them.
    explicit LevelContent(TestWorld& world) : world_(world) {
        std::filesystem::create_directories(content() / "assets/levels");
        std::filesystem::create_directories(content() / "assets/game_states");
        std::filesystem::create_directories(content() / "templates");
        std::filesystem::create_directories(content() / "scenes");
        // The range from 1 to 1 leaves the number of special enemies no room for chance: it is
        // exactly one.
        platform_test::writeText(content() / "assets/levels/forest.json",
                                 R"({"levelId": "forest", "levelName": "Forest", "specialEnemies": {"from": 1, "to": 1}})");
        platform_test::writeText(content() / "assets/game_states/progress.json", R"({})");
        // Every placeholder uses this template, so each spawned enemy carries a counter, whether
        // it becomes special or not.
        platform_test::writeText(content() / "templates/special_imp.json",
                                 R"({"name": "Imp", "components": [{"type": "Enemy"}, {"type": "CountedSpecial"}]})");
        // The text must match the type named in the template. It has to be registered before
        // load(), where the database is given these types to build components from.
        world.services().types().registerComponent<CountedSpecial>("CountedSpecial");
    }

    std::filesystem::path content() const { return folder_.path() / "content"; }

    // Loads a scene of these root objects (JSON array text) and runs its first frame.
    bool load(const std::string& objects) {
        // The text is pasted in as it is, so it must be a complete JSON array. The scene file is
        // written before the database is made, so it is there whenever the database looks.
        platform_test::writeText(content() / "scenes/Level.json", R"({"objects": )" + objects + "}");
        database_ = std::make_unique<engine::AssetDatabase>(content(), world_.services().types());
        scenes_ = std::make_unique<engine::SceneManager>(world_.engine(), *database_);
        scenes_->loadScene("Level");
        // The errors and the running scene are read only after this frame, when the load has had
        // its chance to finish.
        world_.step();
        // Load errors count as failures without ending the test, so all of them are listed. The
        // answer below only says whether the right scene is running.
        for (const auto& error : scenes_->lastErrors()) ADD_FAILURE() << error.text();
        return world_.scene().name() == "Level";
    }

private:
    TestWorld& world_;
    TempFolder folder_;
    // Members are destroyed in reverse order: the scene manager goes before the database it refers
    // to, and the folder with the files goes after both.
    std::unique_ptr<engine::AssetDatabase> database_;
    std::unique_ptr<engine::SceneManager> scenes_;
};

// Three placeholders in a group, of which only the middle one may become special; the level
// draws exactly one special enemy, so it must be that one, drawn before the group wakes it.
TEST(LevelManager, DrawsTheSpecialEnemiesBeforeAnyGroupWakesItsPlaceholders) {
    // One seed could hit the right enemy by luck. If all three were equally likely, five hits in a
    // row would have a chance of 1 in 243.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        TestWorld world(seed);
        LevelContent level(world);
        ASSERT_TRUE(level.load(R"([
          {"name": "Level Manager", "components": [{"type": "LevelManager", "fields": {
            "level": {"asset": "levels/forest"},
            "enemies": [{"ref": "never1"}, {"ref": "sometimes"}, {"ref": "never2"}]}}]},
          {"name": "Camp", "components": [{"type": "EnemyGroup"}], "children": [
            {"name": "A", "components": [{"type": "EnemyPlaceholder", "id": "never1",
              "fields": {"template": {"template": "special_imp"}, "makeSpecialEnemy": "never"}}]},
            {"name": "B", "position": [3, 0, 0], "components": [{"type": "EnemyPlaceholder", "id": "sometimes",
              "fields": {"template": {"template": "special_imp"}, "makeSpecialEnemy": "sometimes"}}]},
            {"name": "C", "position": [6, 0, 0], "components": [{"type": "EnemyPlaceholder", "id": "never2",
              "fields": {"template": {"template": "special_imp"}, "makeSpecialEnemy": "never"}}]}]}
        ])"));
        const auto enemies = world.scene().findObjectsOfType<CountedSpecial>();
        // Each placeholder yields one enemy, special or not. Fewer would mean that the group woke
        // nothing or that a template failed to load.
        ASSERT_EQ(enemies.size(), 3u);
        for (const CountedSpecial* enemy : enemies) {
            // Enemies stand where their placeholders stood: A at 0, B at 3 and C at 6. The
            // position is thus enough to tell which placeholder an enemy came from.
            const bool fromTheSometimesPlaceholder = enemy->transform().position().x == 3;
            EXPECT_EQ(enemy->activations, fromTheSometimesPlaceholder ? 1 : 0) << "seed " << seed;
        }
    }
}

TEST(LevelManager, NamesTheLevelFromItsAssetElseItsBackupName) {
    TestWorld world;
    game::LevelInfo forest;
    forest.levelName = "Forest";
    game::LevelInfo unnamed;
    // Cleared explicitly, so the test does not depend on the name a new level starts with. A level
    // with an empty name is treated like no level, and the backup name is used.
    unnamed.levelName.clear();
    auto* manager = world.create("Level Manager")->addComponent<game::LevelManager>();
    manager->backupLevelName = "Camp";
    EXPECT_EQ(manager->levelName(), "Camp");
    manager->level = &unnamed;
    EXPECT_EQ(manager->levelName(), "Camp");
    manager->level = &forest;
    EXPECT_EQ(manager->levelName(), "Forest");
}

// The boy, conditions and the inventory controller all reach the level through its manager.
TEST(LevelManager, LendsItsInventoryControllerAndProgressStore) {
    TempFolder data;
    TestWorld::Options options;
    options.dataFolder = data.path();
    TestWorld world(options);
    // Comes after the world is made with its own data folder and before the store is used, so no
    // progress from an earlier test is picked up.
    game::GameState::dropCurrentSaveData();
    game::GameState store;
    auto* manager = world.create("Level Manager")->addComponent<game::LevelManager>();
    manager->gameState = &store;
    manager->imaginationMax = 150;
    // The answer is a reference, so there is no null to return: without an inventory in the world
    // it throws.
    EXPECT_THROW(game::LevelInventory::find(), std::runtime_error);

    auto* controller = world.create("Inventory")->addComponent<game::InventoryController>();
    // The link is made in both directions: the controller asks the manager for the level's data,
    // and the manager lends the controller to others.
    controller->levelManager = manager;
    manager->inventoryController = controller;
    EXPECT_EQ(manager->inventory(), controller);
    // The cast takes the address of the controller's InventoryCounts part, which can differ from
    // the address of the controller itself.
    EXPECT_EQ(&game::LevelInventory::find(), static_cast<const game::InventoryCounts*>(controller));
    // The controller was never given the store directly, so it must have got it through its
    // manager.
    EXPECT_EQ(controller->getGameState(), &store);
    EXPECT_EQ(static_cast<game::InventoryLevel*>(manager)->meterMax(), 150);
    game::GameState::dropCurrentSaveData();
}

TEST(LevelManager, SwitchesTheBoyCameraLightAndInterfaceOnAndOff) {
    TestWorld world;
    auto* manager = world.create("Level Manager")->addComponent<game::LevelManager>();
    engine::GameObject* light = world.create("Sun");
    manager->light = light->addComponent<engine::Light>();
    engine::GameObject* canvas = world.create("Canvas");
    manager->canvas = canvas->addComponent<engine::Canvas>();
    engine::GameObject* events = world.create("Event System");
    manager->eventSystem = events->addComponent<engine::EventSystem>();

    manager->setLightActive(false);
    // This one call also switches the event system, which has no call of its own here. It is the
    // objects that are switched, not the components the manager points to.
    manager->setCanvasActive(false);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(events->activeSelf());
    // The manager's pointers still reach the objects while they are inactive, so the same calls
    // can bring them back.
    manager->setLightActive(true);
    manager->setCanvasActive(true);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(canvas->activeSelf() && events->activeSelf());
    manager->setBoyActive(false);  // no boy or camera set: nothing happens
    manager->setCameraActive(false);
}

}  // namespace
}  // namespace scenes_test
