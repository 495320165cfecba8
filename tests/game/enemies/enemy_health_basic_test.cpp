/*
 * Damages a plain object that is no enemy and checks that its health bar is borrowed from the
 * shared panel at the first hit and given back at death or when the component is switched off. The
 * panel is made before the crate, and one step lets the components start before a test strikes.
 */
#include "game/enemies/enemy_health_basic.h"

#include <gtest/gtest.h>

#include "game/enemies/enemy_health_bar_ui.h"
#include "game/ui/floating_ui.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;

// A crate of health 200 with a bar 1.5 above it.
class EnemyHealthBasicTest : public ::testing::Test {
protected:
    void SetUp() override {
        combat.makePanel();
        crate = combat.marker("Crate", {2, 0, 2});
        damageable = crate->addComponent<game::Damageable>();
        damageable->maxHealth = 200;
        damageable->setHealth(200);
        basic = crate->addComponent<game::EnemyHealthBasic>();
        basic->healthBarOffset = 1.5f;
        combat.step();
    }

    EnemyCombatWorld combat;
    engine::GameObject* crate = nullptr;
    game::Damageable* damageable = nullptr;
    game::EnemyHealthBasic* basic = nullptr;
};

TEST_F(EnemyHealthBasicTest, AHitShowsAPlainBarOverTheObjectAndDeathGivesItBack) {
    EXPECT_EQ(basic->healthBar.get(), nullptr);
    damageable->takeDamage(50);
    game::EnemyHealthBarUI* bar = basic->healthBar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->floatingUI->attachedTo.get(), crate);
    EXPECT_EQ(bar->floatingUI->offset, engine::Vector3(0, 1.5f, 0));
    EXPECT_FALSE(bar->descriptionObject->activeSelf());  // no title, no icon
    // 200 - 50 leaves 150 of 200, which is 0.75.
    EXPECT_FLOAT_EQ(bar->filled, 0.75f);

    damageable->takeDamage(500);
    EXPECT_EQ(basic->healthBar.get(), nullptr);
    // The bar belongs to the panel and outlives the loan, so the pointer may still be read.
    EXPECT_FALSE(bar->isAttached());
}

TEST_F(EnemyHealthBasicTest, SwitchedOffItGivesTheBarBack) {
    damageable->takeDamage(50);
    game::EnemyHealthBarUI* bar = basic->healthBar.get();
    ASSERT_NE(bar, nullptr);
    basic->setEnabled(false);
    EXPECT_FALSE(bar->isAttached());
    // The panel hands out the same bar again, so it really went back.
    EXPECT_EQ(combat.panel->getHealthBar(), bar);
}

}  // namespace
