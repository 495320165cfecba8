// The level manager answers the game canvas it names: its heart row for the boy, the canvas itself
// for the inventory, its death screen for the boy's death; nothing where it names no canvas (even
// with one in the scene), or the canvas lacks the part.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/player/death_screen_ui.h"
#include "game/scenes/level_manager.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "tests/support/test_world.h"

namespace scenes_test {
namespace {

TEST(LevelManagerHud, TheBoyTheInventoryAndTheDeathReachTheNamedGameCanvas) {
    testing_support::TestWorld world;
    auto* manager = world.create("Level Manager")->addComponent<game::LevelManager>();
    engine::GameObject* ui = world.create("Game Canvas");
    auto* canvas = ui->addComponent<game::GameCanvas>();
    EXPECT_EQ(manager->inventoryDisplay(), nullptr) << "a canvas the manager does not name";
    EXPECT_EQ(manager->healthBar(), nullptr);

    manager->ui = canvas;
    EXPECT_EQ(manager->inventoryDisplay(), canvas);
    EXPECT_EQ(manager->healthBar(), nullptr) << "a canvas without hearts";
    EXPECT_EQ(manager->deathScreen(), nullptr) << "a canvas without a death screen";

    auto* hearts = world.create("Hearts", ui)->addComponent<game::UIHealthBar>();
    canvas->healthBar = hearts;
    EXPECT_EQ(manager->healthBar(), hearts);
    engine::GameObject* deathObject = world.create("Death Screen", ui);
    deathObject->setActive(false);
    auto* death = deathObject->addComponent<game::DeathScreenUI>();
    canvas->deathScreen = death;
    EXPECT_EQ(manager->deathScreen(), death);
    // The manager's own death screen comes first.
    auto* own = world.create("Own Death Screen")->addComponent<game::DeathScreenUI>();
    manager->deathScreenUi = own;
    EXPECT_EQ(manager->deathScreen(), own);

    // A canvas switched off still holds the display: the level shows it again later.
    ui->setActive(false);
    EXPECT_EQ(manager->inventoryDisplay(), canvas);
    engine::destroy(ui);
    EXPECT_EQ(manager->inventoryDisplay(), nullptr);
    EXPECT_EQ(manager->healthBar(), nullptr);
}

}  // namespace
}  // namespace scenes_test
