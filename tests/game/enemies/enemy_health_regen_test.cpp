#include "game/enemies/enemy_health_regen.h"

#include <gtest/gtest.h>

#include "game/enemies/enemy_health.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyHealthRegen;
using Regain = EnemyHealthRegen::RegainType;

// An enemy with health 1000 and a regeneration on its root; frames are 0.02 s.
class EnemyHealthRegenTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        health = combat.addHealth(parts, 1000);
        regen = parts.root->addComponent<EnemyHealthRegen>();
        combat.step();
    }

    float hp() const { return parts.enemy->damagable->health(); }
    void hit(float amount) { parts.enemy->damagable->takeDamage(amount); }

    EnemyCombatWorld combat;
    EnemyParts parts;
    game::EnemyHealth* health = nullptr;
    EnemyHealthRegen* regen = nullptr;
};

TEST_F(EnemyHealthRegenTest, ContinuousRegenerationStartsAfterTheQuietTimeAndStopsAtFullHealth) {
    regen->amount = 100;  // per second
    regen->secondsAfterDamage = 1;
    hit(300);
    combat.step(25);
    hit(100);  // a later hit does not move the quiet time
    combat.step(24);
    EXPECT_FLOAT_EQ(hp(), 600);
    combat.step(51);  // regenerating for about a second
    EXPECT_NEAR(hp(), 700, 3);
    combat.step(300);
    EXPECT_FLOAT_EQ(hp(), 1000);
    EXPECT_FALSE(regen->shouldRegenerate);
    EXPECT_FALSE(regen->damageTime.has_value());
}

TEST_F(EnemyHealthRegenTest, OnceHealsOncePerLife) {
    regen->regainType = Regain::ONCE;
    regen->amount = 250;
    hit(500);
    combat.step();
    EXPECT_FLOAT_EQ(hp(), 750);
    EXPECT_EQ(regen->regainType, Regain::DISABLED);
    hit(500);
    combat.step(200);
    EXPECT_FLOAT_EQ(hp(), 250);
}

TEST_F(EnemyHealthRegenTest, CooldownStepsWaitTheCooldownFromTheFirstStep) {
    regen->regainType = Regain::COOLDOWN;
    regen->amount = 50;
    regen->regenCoolDown = 0.5f;
    hit(500);
    combat.step();  // the first step only notes the time
    EXPECT_FLOAT_EQ(hp(), 500);
    combat.step(25);
    EXPECT_FLOAT_EQ(hp(), 500);  // exactly 0.5 s is not more than the cooldown
    combat.step(2);
    EXPECT_FLOAT_EQ(hp(), 550);
    combat.step(26);
    EXPECT_FLOAT_EQ(hp(), 600);
}

TEST_F(EnemyHealthRegenTest, TheHealthLeftTriggerAndRegenToMax) {
    struct Case {
        float percentage;
        bool toMax;
        float hitBy;
        float after;  // health two seconds later, healing 200 per second
    };
    const Case cases[] = {
        {0.5f, true, 400, 600},    // 60% left is above the trigger: nothing
        {0.5f, true, 600, 800},    // at 40% it starts and goes on to full
        {0.5f, false, 600, 500},   // without regenToMax it stops once above half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << " toMax " << c.toMax << " hit " << c.hitBy);
        EnemyCombatWorld fresh;
        EnemyParts p = fresh.spawn({0, 0, 0});
        fresh.addHealth(p, 1000);
        auto* r = p.root->addComponent<EnemyHealthRegen>();
        r->healthPercentage = c.percentage;
        r->regenToMax = c.toMax;
        r->amount = 200;
        fresh.step();
        p.enemy->damagable->takeDamage(c.hitBy);
        fresh.step(100);
        EXPECT_NEAR(p.enemy->damagable->health(), c.after, 5);
    }
}

TEST_F(EnemyHealthRegenTest, DeathSwitchesOffARegenerationThatOutlivesTheEnemy) {
    // On the model, which is detached at death and lives on to finish dying.
    auto* onModel = parts.model->addComponent<EnemyHealthRegen>();
    onModel->damageable = parts.enemy->damagable;
    onModel->enemyHealth = health;
    onModel->amount = 100;
    combat.step();
    engine::Ref<game::Enemy> hub(parts.enemy);
    engine::Ref<EnemyHealthRegen> kept(onModel);
    hit(5000);
    EXPECT_EQ(onModel->regainType, Regain::DISABLED);
    combat.step(10);
    EXPECT_FALSE(hub);  // the enemy is gone, its model is not
    EXPECT_TRUE(kept);
}

}  // namespace
