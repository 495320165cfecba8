// Content can name the fighting components of an enemy and set their fields; a copy of an enemy
// shares none of the state they keep while fighting.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_collision_attack.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_health_regen.h"
#include "game/enemies/enemy_interval_attack.h"
#include "game/enemies/enemy_ranged_attack.h"
#include "game/enemies/enemy_sounds.h"
#include "game/enemies/enemy_vanilla_attack.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

// Components name each other by id through "ref", and a reference may point further down: the hub
// names "aggro" before it is declared, and "aggro" names the hub in turn. Enum values are written
// by name, such as "fireForward", and an animator parameter by its paramName. Components that
// nothing refers to carry no id.
constexpr const char* kShooter = R"({
  "id": "root", "name": "Shooter",
  "components": [
    {"type": "Enemy", "id": "hub", "fields": {"aggro": {"ref": "aggro"}, "health": {"ref": "health"},
        "rangedAttack": {"ref": "ranged"}, "vanillaAttack": {"ref": "melee"}, "sounds": {"ref": "sounds"},
        "collisionAttack": {"ref": "touch"}}},
    {"type": "EnemyAggro", "id": "aggro", "fields": {"enemy": {"ref": "hub"}, "playerSearchRadius": 14,
        "triggerSurprise": false, "ignoreLostAggro": true}},
    {"type": "Damageable", "fields": {"maxHealth": 800}},
    {"type": "EnemyHealth", "id": "health", "fields": {"enemy": {"ref": "hub"}, "healthBarOffset": 2.5,
        "knockbackFromBigHits": false, "knockbackFactor": 0.5, "enemyTitle": "Warden", "maximumHealth": 800}},
    {"type": "EnemyHealthRegen", "fields": {"regainType": "COOLDOWN", "amount": 20, "regenCoolDown": 2,
        "healthPercentage": 0.5, "enemyHealth": {"ref": "health"}}},
    {"type": "EnemyRangedAttack", "id": "ranged", "fields": {"enemy": {"ref": "hub"}, "mode": "fireForward",
        "fireInterval": 3, "attackEndState": {"paramName": "Recoil"}, "disableRotationOnAttack": true}},
    {"type": "EnemyVanillaAttack", "id": "melee", "fields": {"enemy": {"ref": "hub"}, "damage": 250,
        "cooldownTime": 1.2, "damageEffects": ["stun"], "canWalkWhileAttacking": true}},
    {"type": "EnemyIntervalAttack", "fields": {"enemy": {"ref": "hub"}, "intervalTime": 4, "offsetTime": 1,
        "randomizeTime": 0.5, "damage": 120}},
    {"type": "EnemyCollisionAttack", "id": "touch", "fields": {"damage": 90, "pushbackForce": 45}},
    {"type": "EnemySounds", "id": "sounds"}
  ]
})";

// Takes the JSON the whole way, from file through database and template to a live object, then
// reads back at least one field of most component types. The values come out right just when the
// type names, field names and references have all been resolved.
TEST(EnemyCombatTypes, ATemplateSetsTheFieldsOfTheFightingComponents) {
    enemy_tests::EnemyCombatWorld combat;
    combat.scratch.write("content/templates/shooter.json", kShooter);
    engine::AssetDatabase database(combat.scratch.path() / "content", combat.world.services().types());
    // The name is the file's path below content/templates without its extension, so the file
    // written above as shooter.json is asked for as "shooter".
    const engine::Template* shooter = database.loadTemplate("shooter");
    ASSERT_NE(shooter, nullptr);
    engine::GameObject* made = engine::instantiate(*shooter, combat.world.scene());
    ASSERT_NE(made, nullptr);
    auto* hub = made->getComponent<game::Enemy>();
    // Asserted rather than expected, because the next lines read through this reference.
    ASSERT_NE(hub->aggro.get(), nullptr);
    EXPECT_FLOAT_EQ(hub->aggro->playerSearchRadius, 14);
    EXPECT_TRUE(hub->aggro->ignoreLostAggro);
    EXPECT_EQ(hub->health->enemyTitle, "Warden");
    EXPECT_FALSE(hub->health->knockbackFromBigHits);
    EXPECT_EQ(hub->rangedAttack->mode, game::EnemyRangedAttack::Mode::fireForward);
    // The content gives the name "Recoil"; what the component holds after loading is its hash.
    EXPECT_EQ(hub->rangedAttack->attackEndState.value, engine::Animator::stringToHash("Recoil"));
    EXPECT_EQ(hub->vanillaAttack->damageEffects.size(), 1u);
    EXPECT_EQ(hub->collisionAttack->damage, 90);
    // The hub has no reference to the regeneration or the interval attack in this template, so
    // both are looked up on the object itself.
    EXPECT_EQ(made->getComponent<game::EnemyHealthRegen>()->regainType, game::EnemyHealthRegen::RegainType::COOLDOWN);
    EXPECT_FLOAT_EQ(made->getComponent<game::EnemyIntervalAttack>()->offsetTime, 1);
    EXPECT_NE(hub->sounds.get(), nullptr);
}

// Copies an enemy in the middle of a fight. Its health bar and its aggro token belong to that one
// enemy: if the copy took them over, destroying the copy could take them from the original.
TEST(EnemyCombatTypes, ACopyOfAFightingEnemySharesNeitherItsBarNorItsToken) {
    enemy_tests::EnemyCombatWorld combat;
    combat.makePanel();
    enemy_tests::EnemyParts parts = combat.spawn({0, 0, 0});
    parts.movement->enableDefaultBehavior = false;
    game::EnemyHealth* health = combat.addHealth(parts, 1000);
    game::EnemyAggro* aggro = combat.addAggro(parts);
    combat.placeBoy({0, enemy_tests::EnemyWorld::kHover, 3});
    combat.step();
    parts.enemy->damagable->takeDamage(100);
    // These two asserts make sure the original holds a bar and a token before it is copied;
    // otherwise the empty values found on the copy would prove nothing. A token of 0 stands for
    // none.
    ASSERT_NE(health->healthBar.get(), nullptr);
    ASSERT_NE(aggro->getPlayerAggroToken(), 0);

    engine::GameObject* copy = engine::instantiate(*parts.root);
    ASSERT_NE(copy, nullptr);
    auto* copiedHealth = copy->getComponent<game::EnemyHealth>();
    auto* copiedAggro = copy->getComponent<game::EnemyAggro>();
    EXPECT_EQ(copiedHealth->healthBar.get(), nullptr);
    // Read before the next step, while the copy has had no chance to get a token of its own. After
    // the two steps below it has one, and 0 would no longer be right.
    EXPECT_EQ(copiedAggro->getPlayerAggroToken(), 0);
    combat.step(2);
    EXPECT_EQ(combat.state->aggroTokens.size(), 2u);  // the copy takes a token of its own
    engine::destroy(copy);
    combat.step();
    // Destroying the copy gives back its own token, from 2 down to 1, and leaves the original's in
    // place.
    EXPECT_EQ(combat.state->aggroTokens.size(), 1u);
    EXPECT_TRUE(health->healthBar->isAttached());  // the original keeps its bar
}

}  // namespace
