// The level manager answers the scene's game canvas: its heart row for the boy, the canvas itself
// for the inventory; nothing where the scene has no canvas (or the canvas no heart row).
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/scenes/level_manager.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "tests/support/test_world.h"

namespace scenes_test {
namespace {

TEST(LevelManagerHud, TheBoyAndTheInventoryReachTheScenesGameCanvas) {
    testing_support::TestWorld world;
    auto* manager = world.create("Level Manager")->addComponent<game::LevelManager>();
    EXPECT_EQ(manager->healthBar(), nullptr);
    EXPECT_EQ(manager->inventoryDisplay(), nullptr);

    engine::GameObject* ui = world.create("Game Canvas");
    auto* canvas = ui->addComponent<game::GameCanvas>();
    EXPECT_EQ(manager->inventoryDisplay(), canvas);
    EXPECT_EQ(manager->healthBar(), nullptr) << "a canvas without hearts";

    auto* hearts = world.create("Hearts", ui)->addComponent<game::UIHealthBar>();
    canvas->healthBar = hearts;
    EXPECT_EQ(manager->healthBar(), hearts);

    // A canvas switched off still holds the display: the level shows it again later.
    ui->setActive(false);
    EXPECT_EQ(manager->inventoryDisplay(), canvas);
    engine::destroy(ui);
    EXPECT_EQ(manager->inventoryDisplay(), nullptr);
    EXPECT_EQ(manager->healthBar(), nullptr);
}

}  // namespace
}  // namespace scenes_test
