/*
 * Tests the melee attack both with and without an animation. Without one, the cooldown alone times
 * the blows. With one, a swing sets the Attack trigger and stops the movement, the clip's hit
 * event deals the damage to the current target, and attackEnd lets the enemy walk again. The
 * fixture wires the attack to the hub and to a probe, the boy is made a target by calling the
 * probe callbacks directly, and results are read from his health, the trigger and the movement's
 * inhibit count.
 */
#include "game/enemies/enemy_vanilla_attack.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "game/enemies/enemy_health.h"
#include "game/physics/layer_probe.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyVanillaAttack;

// A melee enemy next to the boy; probe reports are delivered by hand so that who is inside is the
// test's choice. Frames are 0.02 s.
class EnemyVanillaAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        parts = combat.spawn({0, 0, 0});
        parts.movement->enableDefaultBehavior = false;
        combat.addHealth(parts);
        probe = combat.world.create("Reach", parts.root)->addComponent<game::LayerProbe>();
        attack = parts.root->addComponent<EnemyVanillaAttack>();
        attack->enemy = parts.enemy;
        attack->attackTargetsProbe = probe;
        attack->damage = 100;
        attack->cooldownTime = 1;
        parts.enemy->vanillaAttack = attack;
        combat.placeBoy({0, EnemyCombatWorld::kHover, 1});
        combat.step();
    }

    // The frame stepped here runs before the boy enters, so the cooldown checks count from a world
    // already without animation.
    void withoutAnimation() {
        parts.enemy->animation = nullptr;
        combat.step();
    }
    void boyEnters() { attack->onProbeEnter(*probe, *combat.boyCollider); }
    void boyLeaves() { attack->onProbeExit(*probe, *combat.boyCollider); }
    // Holds only while the boy starts with 10000 health; three blows of 100 leave 9700 and give
    // 300.
    float boyLost() const { return 10000 - combat.boyHealth->health(); }
    bool swingTriggered() const { return parts.animator->isTriggerSet(engine::Animator::stringToHash("Attack")); }
    void clearSwing() { parts.animator->resetTrigger(engine::Animator::stringToHash("Attack")); }

    EnemyCombatWorld combat;
    EnemyParts parts;
    game::LayerProbe* probe = nullptr;
    EnemyVanillaAttack* attack = nullptr;
};

TEST_F(EnemyVanillaAttackTest, WithoutAnimationTheFirstBlowWaitsAFullCooldownThenComesEveryCooldown) {
    withoutAnimation();
    boyEnters();
    EXPECT_EQ(attack->getAttackTarget(), combat.boyHealth);
    struct Check {
        int frames;  // since the boy entered
        float lost;
    };
    // 1 s = 50 frames; the blow lands on the frame the cooldown drops below 0.01.
    const Check checks[] = {{1, 0}, {48, 0}, {50, 100}, {98, 100}, {100, 200}, {150, 300}};
    int stepped = 0;
    for (const Check& check : checks) {
        // The table counts from the boy's entry, so just the difference is stepped: 1, 47, 2, 48,
        // 2 and 50 frames. After 48 frames 0.04 s of the cooldown is left and no blow has landed;
        // by frame 50 it has run out.
        combat.step(check.frames - stepped);
        stepped = check.frames;
        EXPECT_FLOAT_EQ(boyLost(), check.lost) << "after " << check.frames << " frames";
    }
    boyLeaves();
    // 200 frames are four full cooldowns, enough for four more blows if leaving did not clear the
    // target.
    combat.step(200);
    EXPECT_FLOAT_EQ(boyLost(), 300);
}

TEST_F(EnemyVanillaAttackTest, TheSwingStopsTheEnemyAndHitsWhoeverIsTargetedAtTheClipsHit) {
    boyEnters();
    combat.step();
    // With an animation the first swing starts on the first frame, not after a full cooldown as in
    // the test above.
    EXPECT_TRUE(swingTriggered());
    EXPECT_TRUE(attack->movementInhibited);
    // inhibitMovement is a count, so each stop taken must be given back exactly once.
    EXPECT_EQ(parts.movement->inhibitMovement, 1);
    EXPECT_FLOAT_EQ(boyLost(), 0);  // not before the clip says so

    parts.animation->sendAnimationEvent(game::EnemyAnimation::AnimationEvent::hit);
    EXPECT_FLOAT_EQ(boyLost(), 100);
    parts.animation->sendAnimationEvent(game::EnemyAnimation::AnimationEvent::attackEnd);
    EXPECT_EQ(parts.movement->inhibitMovement, 0);
    EXPECT_FALSE(attack->movementInhibited);

    // The next swing: the boy steps out between the trigger and the hit.
    clearSwing();
    combat.step(50);
    EXPECT_TRUE(swingTriggered());
    boyLeaves();
    // The target is looked up at the hit and not at the trigger, so a swing at someone who has
    // stepped out does no damage and the loss stays at 100.
    parts.animation->sendAnimationEvent(game::EnemyAnimation::AnimationEvent::hit);
    EXPECT_FLOAT_EQ(boyLost(), 100);
}

TEST_F(EnemyVanillaAttackTest, SwitchedOffMidSwingTheEnemyWalksAgain) {
    boyEnters();
    combat.step();
    ASSERT_EQ(parts.movement->inhibitMovement, 1);
    // Once disabled, the attack no longer hears attackEnd, so it has to give its stop back at this
    // point or the enemy would stand still for good.
    attack->setEnabled(false);
    EXPECT_EQ(parts.movement->inhibitMovement, 0);
    parts.animation->sendAnimationEvent(game::EnemyAnimation::AnimationEvent::hit);  // not listening
    parts.animation->sendAnimationEvent(game::EnemyAnimation::AnimationEvent::attackEnd);
    EXPECT_FLOAT_EQ(boyLost(), 0);
    // The late attackEnd must not release a second time, which would take the count to -1.
    EXPECT_EQ(parts.movement->inhibitMovement, 0);
}

TEST_F(EnemyVanillaAttackTest, OnlyOneStopIsHeldAndWalkingAttackersTakeNone) {
    struct Case {
        bool canWalk;
        int stops;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        attack->canWalkWhileAttacking = c.canWalk;
        // Clears the stop still held from the first case, since no attackEnd is sent there.
        // Without it the walking case would begin with a count of 1.
        attack->setMovementInhibited(false);
        boyEnters();
        // 120 frames are 2.4 s, so in the first case swings start near frames 1, 51 and 101. The
        // count still has to be 1 and not 3.
        combat.step(120);  // three swings without an attack end
        EXPECT_EQ(parts.movement->inhibitMovement, c.stops) << "canWalk " << c.canWalk;
        boyLeaves();
    }
}

TEST_F(EnemyVanillaAttackTest, ADeadEnemyNeitherSwingsNorHits) {
    boyEnters();
    // Setting the flag directly leaves the enemy and its components in place, so it is the
    // attack's own check of dead that is tested.
    parts.enemy->health->dead = true;
    combat.step(100);
    EXPECT_FALSE(swingTriggered());
    // Called by hand because a hit event can still arrive after death; the target is set, and the
    // blow must be refused all the same.
    attack->damageCurrentTarget();
    EXPECT_FLOAT_EQ(boyLost(), 0);
}

TEST_F(EnemyVanillaAttackTest, TheHitCarriesThePushAndTheEffects) {
    attack->pushbackForce = 33;
    attack->damageEffects = {game::Damageable::Effect::stun};
    struct Heard : engine::Component, game::Damageable::Callback {
        game::Pushback pushback;
        size_t effects = 0;
        void onDamage(game::Damageable&, float, const game::Pushback& p, std::span<const game::Damageable::Effect> e) override {
            pushback = p;
            // The span does not own its elements, so just its size is kept beyond the call.
            effects = e.size();
        }
        void onDeath(game::Damageable&) override {}
    };
    auto* heard = combat.boyObject->addComponent<Heard>();
    combat.boyHealth->registerCallback(heard);
    // Goes past the probe, the cooldown and the animation, so this covers the contents of the hit
    // alone.
    attack->damageTarget(combat.boyHealth);
    EXPECT_FLOAT_EQ(heard->pushback.force, 33);
    EXPECT_EQ(heard->pushback.origin, parts.root->transform().position());
    EXPECT_EQ(heard->effects, 1u);
}

}  // namespace
