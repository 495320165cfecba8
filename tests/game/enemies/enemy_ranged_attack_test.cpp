/*
 * Checks a shooter from deciding to fire, through the animation, to the bolt it creates. When a
 * shot is due and the boy is faced closely enough, the attack either sets the animator's trigger
 * and waits for the clip's hit event, or, if the enemy has no animation, creates the bolt at once.
 * Tests about timing and facing take the second path so that they can simply count bolts. The
 * animated path is tested through its trigger, events and states.
 */
#include "game/enemies/enemy_ranged_attack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_rotation_movement.h"
#include "game/physics/projectile.h"
#include "tests/game/enemies/enemy_combat_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyCombatWorld;
using enemy_tests::EnemyParts;
using game::EnemyAnimation;
using game::EnemyRangedAttack;

// A speed of zero keeps the bolts where they appear, so they can be counted and their start
// position compared.
constexpr const char* kBolt = R"({
  "id": "root", "name": "Bolt",
  "components": [{"type": "LayerProbe"}, {"type": "Projectile", "fields": {"speed": 0, "damage": 70}}]
})";

// A shooter that does not walk, facing +z; the boy straight ahead at 8 units, within its notice.
class EnemyRangedAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template file is written first, so it is in the folder by the time the database is
        // built on it.
        combat.scratch.write("content/templates/bolt.json", kBolt);
        database = std::make_unique<engine::AssetDatabase>(combat.scratch.path() / "content", combat.world.services().types());
        parts = combat.spawn({0, 0, 0});
        parts.movement->enableDefaultBehavior = false;
        // Looking at the boy is switched off too, so that the enemy keeps the yaw a test gives it.
        parts.movement->enableLookRotation = false;
        health = combat.addHealth(parts);
        combat.addAggro(parts);
        attack = parts.root->addComponent<EnemyRangedAttack>();
        attack->enemy = parts.enemy;
        attack->fireInterval = 1;
        attack->fireIntervalRandomness = 0;
        attack->projectileTemplate = database->loadTemplate("bolt");
        // A fatal failure here also keeps the test body from running, so no test goes on without a
        // bolt to fire.
        ASSERT_NE(attack->projectileTemplate, nullptr);
        parts.enemy->rangedAttack = attack;
        combat.placeBoy({0, EnemyCombatWorld::kHover, 8});
        combat.step();
    }

    void facing(float yawDegrees) {
        parts.root->transform().setRotation(engine::Quaternion::euler(0, yawDegrees, 0));
    }
    bool shotTriggered() const { return parts.animator->isTriggerSet(engine::Animator::stringToHash("Attack")); }
    int bolts() { return static_cast<int>(combat.world.scene().findObjectsOfType<game::Projectile>().size()); }

    EnemyCombatWorld combat;
    // Declared after the combat world and so destroyed before it: the database was built on that
    // world's type registry and scratch folder.
    std::unique_ptr<engine::AssetDatabase> database;
    EnemyParts parts;
    game::EnemyHealth* health = nullptr;
    EnemyRangedAttack* attack = nullptr;
};

TEST_F(EnemyRangedAttackTest, ShootsOnlyWhenFacingTheBoyCloselyEnough) {
    parts.enemy->animation = nullptr;  // the shot leaves at once
    struct Case {
        float yaw;
        bool fires;
    };
    // From one unit behind the enemy the boy is 9 ahead: 30 degrees off gives a cosine under 0.9.
    const Case cases[] = {{0, true}, {20, true}, {24, true}, {30, false}, {-30, false}, {90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        // Bolts from earlier cases stay in the scene, so the difference is compared and not the
        // total.
        const int before = bolts();
        facing(c.yaw);
        attack->lastFireTime = -100;  // the interval has long passed
        combat.step();
        EXPECT_EQ(bolts() - before, c.fires ? 1 : 0);
    }
}

TEST_F(EnemyRangedAttackTest, TheFirstShotWaitsAFullIntervalUnlessItMayFireOnSight) {
    parts.enemy->animation = nullptr;
    for (bool onSight : {true, false}) {
        SCOPED_TRACE(onSight ? "on sight" : "waits");
        // Each run needs its own world, since both the interval and the first sight of the boy are
        // part of what is measured. The template is borrowed from the fixture's database, which
        // outlives it.
        EnemyCombatWorld fresh;
        EnemyParts p = fresh.spawn({0, 0, 0});
        p.movement->enableDefaultBehavior = false;
        p.movement->enableLookRotation = false;
        p.enemy->animation = nullptr;
        fresh.addAggro(p);
        auto* shooter = p.root->addComponent<EnemyRangedAttack>();
        shooter->enemy = p.enemy;
        shooter->fireInterval = 1;
        shooter->fireIntervalRandomness = 0;
        shooter->fireImmediatelyOnSight = onSight;
        shooter->projectileTemplate = attack->projectileTemplate;
        fresh.placeBoy({0, EnemyCombatWorld::kHover, 40});
        // Two seconds is longer than the interval, so a clock that ran while the boy was unseen
        // would make the waiting shooter fire as soon as he appears.
        fresh.step(100);  // 2 s unseen
        fresh.placeBoy({0, EnemyCombatWorld::kHover, 8});
        fresh.step();
        const double seen = fresh.world.time().time;
        auto shots = [&] { return fresh.world.scene().findObjectsOfType<game::Projectile>().size(); };
        EXPECT_EQ(shots(), onSight ? 1u : 0u);
        while (shots() == (onSight ? 1u : 0u) && fresh.world.time().time < seen + 3) fresh.step();
        // The shot that ends the loop is the second one when firing on sight and the first one
        // otherwise, and both are due one interval after the sighting. The tolerance covers one
        // step of 0.02 s, and the loop's 3 s limit ends it if no shot comes.
        EXPECT_NEAR(fresh.world.time().time - seen, 1.0, 0.03);
    }
}

TEST_F(EnemyRangedAttackTest, AimsAtTheTargetWithTheHeightLiftedAndClamped) {
    struct Case {
        float height;  // of the target above the spawn point
        float aimedY;  // the height component before normalising
    };
    // One unit is added to the height and the sum is held between -4 and 4: 10 becomes 11 and then
    // 4, 2 becomes 3, -1 becomes 0, and -10 becomes -9 and then -4.
    const Case cases[] = {{10, 4}, {2, 3}, {-1, 0}, {-10, -4}};
    const Vector3 spawn = parts.root->transform().position() + Vector3{0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        combat.placeBoy(spawn + Vector3{0, c.height, 6});
        attack->attackTarget = combat.boyObject;
        engine::GameObject* bolt = attack->spawnProjectile();
        ASSERT_NE(bolt, nullptr);
        // The stored position is the target's real one; the lift and the clamp only affect the
        // direction of the bolt.
        EXPECT_EQ(attack->targetPosition, combat.boyObject->transform().position());
        Vector3 expected = Vector3{0, c.aimedY, 6}.normalized();
        Vector3 forward = bolt->transform().forward();
        EXPECT_NEAR(forward.x, expected.x, 1e-4f);
        EXPECT_NEAR(forward.y, expected.y, 1e-4f);
        EXPECT_NEAR(forward.z, expected.z, 1e-4f);
        EXPECT_EQ(bolt->transform().position(), spawn);
    }
    // The last target is still set and lies far below, so aiming at it would give a forward z of
    // about 0.83. Firing forward must ignore it and give 1.
    attack->mode = EnemyRangedAttack::Mode::fireForward;
    engine::GameObject* straight = attack->spawnProjectile();
    EXPECT_NEAR(straight->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(EnemyRangedAttackTest, TheAttackKeepsAnAuthoredNoKnockbackAndRestoresOneThatWasOn) {
    auto* rotation = parts.root->addComponent<game::EnemyRotationMovement>();
    rotation->enemy = parts.enemy;
    parts.enemy->rotationMovement = rotation;
    attack->disableRotationOnAttack = true;
    const int32_t end = attack->attackEndState.value;
    struct Case {
        bool authored;
        bool leaveByDisabling;
    };
    // Crosses the authored setting with the two ways an attack can end, leaving the end state or
    // being switched off, since each of them has to restore the setting.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "authored " << c.authored << " disabled " << c.leaveByDisabling);
        health->knockbackFromBigHits = c.authored;
        // A previous case may have left the attack switched off.
        attack->setEnabled(true);
        attack->beginAttack();
        EXPECT_TRUE(shotTriggered());
        EXPECT_FALSE(health->knockbackFromBigHits);
        // If this second call saved the current value again, it would store the false set by the
        // first call, and an authored true would be lost for good.
        attack->beginAttack();  // a second begin does not take "off" for the setting to restore
        parts.animation->sendAnimationState(true, end);
        EXPECT_FALSE(rotation->enabled());
        if (c.leaveByDisabling) {
            attack->setEnabled(false);
        } else {
            parts.animation->sendAnimationState(false, end);
        }
        EXPECT_EQ(health->knockbackFromBigHits, c.authored);
        EXPECT_TRUE(rotation->enabled());
    }
}

TEST_F(EnemyRangedAttackTest, TheAnimatedShotLeavesAtTheClipsHit) {
    // Clears a trigger that the step in SetUp may have set, so the one seen below belongs to the
    // shot made due here.
    parts.animator->resetTrigger(engine::Animator::stringToHash("Attack"));
    attack->lastFireTime = -100;
    combat.step();
    EXPECT_TRUE(shotTriggered());
    EXPECT_EQ(bolts(), 0);
    parts.animation->sendAnimationEvent(EnemyAnimation::AnimationEvent::hit);
    EXPECT_EQ(bolts(), 1);
}

}  // namespace
