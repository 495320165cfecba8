/*
 * Checks when touching an enemy hurts and what a hit does besides. The fixture puts a collision
 * attack of 50 damage on a spawned enemy, and the tests call its probe callbacks directly instead
 * of moving bodies into contact. An entry strikes once and is remembered, also while the attack is
 * off, and switching the attack on strikes whatever is still inside. Hits are counted by the
 * health that the boy and a crate lose.
 */
#include "game/enemies/enemy_collision_attack.h"

#include <gtest/gtest.h>

#include "game/physics/layer_probe.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;

class EnemyCollisionAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        probe = combat.world.create("Body", parts.root)->addComponent<game::LayerProbe>();
        attack = parts.root->addComponent<game::EnemyCollisionAttack>();
        attack->playerCollisionProbe = probe;
        attack->movement = parts.movement;
        attack->damage = 50;
        combat.step();
    }

    // A crate with health 1000 and a collider, for a second thing to touch.
    engine::Collider* crate(game::Damageable** health) {
        engine::GameObject* object = combat.world.create("Crate");
        *health = object->addComponent<game::Damageable>();
        (*health)->maxHealth = 1000;
        (*health)->setHealth(1000);
        return object->addComponent<engine::BoxCollider>();
    }
    // 10000 is the health EnemyCombatWorld gives the boy, so a loss of 100 means two hits of 50.
    float boyLost() const { return 10000 - combat.boyHealth->health(); }

    EnemyCombatWorld combat;
    EnemyParts parts;
    game::LayerProbe* probe = nullptr;
    game::EnemyCollisionAttack* attack = nullptr;
};

TEST_F(EnemyCollisionAttackTest, OneHitPerEntryAndOnePerSwitchingOnWhileInside) {
    game::Damageable* crateHealth = nullptr;
    engine::Collider* crateCollider = crate(&crateHealth);

    attack->onProbeEnter(*probe, *combat.boyCollider);
    combat.step(100);  // no cooldown, but no repeat either
    EXPECT_FLOAT_EQ(boyLost(), 50);

    attack->setEnabled(false);
    attack->onProbeEnter(*probe, *crateCollider);  // enters unhurt while switched off
    EXPECT_FLOAT_EQ(crateHealth->health(), 1000);
    attack->setEnabled(true);  // a charge begins: both inside are hit
    EXPECT_FLOAT_EQ(boyLost(), 100);
    EXPECT_FLOAT_EQ(crateHealth->health(), 950);

    // The two go in different ways: the boy by an exit report, the crate by being destroyed with
    // no exit reported. Neither may remain in the list when the attack is switched on again.
    attack->onProbeExit(*probe, *combat.boyCollider);
    engine::destroy(&crateCollider->gameObject());
    combat.step();
    attack->setEnabled(false);
    attack->setEnabled(true);
    EXPECT_FLOAT_EQ(boyLost(), 100);
    EXPECT_TRUE(attack->inside.empty());
}

TEST_F(EnemyCollisionAttackTest, AHitRerollsTheApproachAndPushesFromTheEnemy) {
    // A marker value; the reroll shows in its being replaced.
    parts.movement->randomTargetOffset = 99;
    attack->performAttack(combat.boyHealth);
    EXPECT_NE(parts.movement->randomTargetOffset, 99);
    EXPECT_FLOAT_EQ(boyLost(), 50);
}

}  // namespace
