/*
 * Drives an interval attacker through a small simulated combat world and checks when it swings,
 * whom its blow hurts and how switching it on sets its clock. SetUp wires enemy, aggro, probe and
 * attack together and parks the boy 30 units off. The tests then move him, step the world, and
 * read the animator trigger and his health. Swing and blow are separate: the world steps set the
 * trigger, while damage comes from an animation event that the tests send by hand.
 */
#include "game/enemies/enemy_interval_attack.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/sphere_collider.h"
#include "game/physics/layer_probe.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyAnimation;

// A stomper: while it holds strong aggro it swings every 2 s; its blow hits what is inside its
// probe (a real trigger volume around it).
class EnemyIntervalAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        parts.movement->enableDefaultBehavior = false;
        aggro = combat.addAggro(parts);
        engine::GameObject* area = combat.world.create("Area", parts.root);
        auto* volume = area->addComponent<engine::SphereCollider>();
        volume->setRadius(4);
        volume->setTrigger(true);
        probe = area->addComponent<game::LayerProbe>();
        probe->layerMask = 0xffffffffu;
        probe->keepListOfObjectsInside = true;
        shown = combat.world.create("Shockwave", parts.root);
        shown->setActive(false);
        attack = parts.root->addComponent<game::EnemyIntervalAttack>();
        attack->enemy = parts.enemy;
        attack->attackProbe = probe;
        attack->intervalTime = 2;
        attack->damage = 100;
        attack->enableOnAttack = {shown};
        // At 30 units the boy draws no strong aggro, so each test starts idle and provokes the
        // enemy by moving him closer.
        combat.placeBoy({0, EnemyCombatWorld::kHover, 30});
        combat.step();
    }

    bool swingTriggered() const { return parts.animator->isTriggerSet(engine::Animator::stringToHash("Attack")); }
    void clearSwing() { parts.animator->resetTrigger(engine::Animator::stringToHash("Attack")); }
    float boyLost() const { return 10000 - combat.boyHealth->health(); }

    EnemyCombatWorld combat;
    EnemyParts parts;
    game::EnemyAggro* aggro = nullptr;
    game::LayerProbe* probe = nullptr;
    engine::GameObject* shown = nullptr;
    game::EnemyIntervalAttack* attack = nullptr;
};

TEST_F(EnemyIntervalAttackTest, SwingsEveryIntervalOnlyWhileItHoldsStrongAggro) {
    combat.step(150);
    EXPECT_FALSE(swingTriggered());  // no aggro: no swing

    combat.placeBoy({0, EnemyCombatWorld::kHover, 3});
    combat.step();
    EXPECT_TRUE(attack->canAttack);
    // 3 s passed since it was switched on: the first swing is due at once.
    EXPECT_TRUE(swingTriggered());
    clearSwing();
    // A step is 0.02 s, so 99 steps give 1.98 s, just short of the 2 s interval. The two further
    // steps below reach 2.02 s and cross it.
    combat.step(99);
    EXPECT_FALSE(swingTriggered());  // 1.98 s later
    combat.step(2);
    EXPECT_TRUE(swingTriggered());

    clearSwing();
    combat.placeBoy({0, EnemyCombatWorld::kHover, 30});
    combat.step(300);
    EXPECT_FALSE(attack->canAttack);
    EXPECT_FALSE(swingTriggered());
}

TEST_F(EnemyIntervalAttackTest, TheBlowHitsEachDamageableInsideOnceAndShowsItsObjects) {
    combat.placeBoy({0, EnemyCombatWorld::kHover, 2});
    combat.boyObject->addComponent<engine::SphereCollider>();  // two colliders inside
    engine::GameObject* rock = combat.marker("Rock", {1, EnemyCombatWorld::kHover, 0});
    rock->addComponent<engine::BoxCollider>();  // inside, nothing to hurt
    combat.step(2);
    // Guards the damage check below: the probe must really hold the boy's colliders and the rock
    // before a loss of exactly 100 can mean one hit per damageable.
    ASSERT_GE(probe->objectsInside()->size(), 3u);

    parts.animation->sendAnimationEvent(EnemyAnimation::AnimationEvent::attack);
    EXPECT_FLOAT_EQ(boyLost(), 100);
    EXPECT_TRUE(shown->activeSelf());

    // The same event is sent again with the attack switched off. The loss must stay at 100, not
    // grow to 200.
    attack->setEnabled(false);
    parts.animation->sendAnimationEvent(EnemyAnimation::AnimationEvent::attack);
    EXPECT_FLOAT_EQ(boyLost(), 100);
}

TEST_F(EnemyIntervalAttackTest, SwitchingOnSetsTheFirstSwingFromTheOffset) {
    attack->offsetTime = 1.5f;
    // The attack was already on when the offset was written, so it goes off and on again to make
    // the switch-on code read the new value.
    attack->setEnabled(false);
    attack->setEnabled(true);
    const float now = static_cast<float>(combat.world.time().timeSinceLevelLoad());
    EXPECT_FLOAT_EQ(attack->lastAttackTime, now + 1.5f);
}

}  // namespace
