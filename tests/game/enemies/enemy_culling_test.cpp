// EnemyCulling and CullObjects: enemies sleep until the culling volume reaches them, wake and sleep
// again as they enter and leave it, and keep their state meanwhile.
#include "game/enemies/enemy_culling.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/cull_objects.h"
#include "game/enemies/enemy_health.h"
#include "game/physics/damageable.h"
#include "tests/game/enemies/enemy_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyParts;
using enemy_tests::EnemyWorld;

// Put on the hit volumes and turned into the probe's mask in the volume test; the two must agree
// or the probe would not see the enemies.
constexpr int kEnemyLayer = 9;

struct CullingTest : ::testing::Test {
    EnemyWorld w;

    struct Culled {
        EnemyParts parts;
        game::EnemyCulling* culling = nullptr;
        engine::GameObject* attackRange = nullptr;
        engine::GameObject* playerSearch = nullptr;
        engine::GameObject* hitbox = nullptr;
    };

    // An enemy whose hit volume (a child, as the enemy templates have it) the culling probe sees.
    Culled spawn(const Vector3& position) {
        Culled c;
        c.parts = w.spawn(position);
        // The culling gets its movement and its two objects before the batch ends, so they are in
        // place when it becomes active.
        w.world.engine().beginActivationBatch();
        c.attackRange = w.world.create("Attack Range", c.parts.root);
        c.playerSearch = w.world.create("Player Search", c.parts.root);
        c.hitbox = w.world.create("Hitbox", c.parts.root);
        c.hitbox->setLayer(kEnemyLayer);
        c.hitbox->addComponent<engine::SphereCollider>()->setRadius(0.5f);
        auto* body = c.hitbox->addComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so the hit volume stays where a test puts it instead of
        // falling or being pushed.
        body->setKinematic(true);
        body->setUseGravity(false);
        c.culling = c.parts.root->addComponent<game::EnemyCulling>();
        c.culling->movement = c.parts.movement;
        c.culling->attackRangeObject = c.attackRange;
        c.culling->playerSearchObject = c.playerSearch;
        w.world.engine().endActivationBatch();
        return c;
    }
    // Not the opposite of asleep: both demand that movement, attack range, player search and
    // visibility agree, so an enemy that is half woken fails both.
    static bool awake(const Culled& c) {
        return c.parts.movement->enabled() && c.attackRange->activeSelf() && c.playerSearch->activeSelf() &&
               c.culling->isVisible();
    }
    static bool asleep(const Culled& c) {
        return !c.parts.movement->enabled() && !c.attackRange->activeSelf() && !c.playerSearch->activeSelf() &&
               !c.culling->isVisible();
    }
};

// Puts a moving enemy to sleep and wakes it again. What it was following, its wander target and
// its rotation inhibition must come through unchanged, and it must be able to move afterwards.
TEST_F(CullingTest, AnEnemyStartsAsleepAndWakesWithItsStateKept) {
    Culled c = spawn({0, 0, 0});
    // 100 units off, far enough that the enemy is still on its way when its speed is measured,
    // before and after the sleep.
    engine::GameObject* target = w.marker("Target", {0, EnemyWorld::kHover, 100});
    c.parts.movement->following = target;
    // The first step runs the start, which puts the enemy to sleep as nothing has reported it
    // visible.
    w.step();
    EXPECT_TRUE(asleep(c));
    EXPECT_EQ(c.parts.rigidbody->constraints(), engine::Rigidbody::kFreezeAll);

    c.culling->becomeVisible();
    EXPECT_TRUE(awake(c));
    w.step(60);
    const float speed = c.parts.levitating->getSpeed();
    ASSERT_GT(speed, 1.0f);
    // Adds one inhibition that is not taken back. The count of 1 after waking shows that sleep
    // neither dropped it nor added another.
    c.parts.movement->addInhibitRotation();
    const Vector3 wander = c.parts.movement->wanderTarget;

    c.culling->becomeInvisible();
    EXPECT_TRUE(asleep(c));
    w.step(30);
    c.culling->becomeVisible();
    EXPECT_EQ(c.parts.movement->following.get(), target);
    EXPECT_EQ(c.parts.movement->wanderTarget, wander);
    EXPECT_EQ(c.parts.movement->inhibitRotation, 1);
    w.step(30);
    // Speed after waking shows that the frozen constraints were lifted again, which the enabled
    // flags alone would not tell.
    EXPECT_GT(c.parts.levitating->getSpeed(), 1.0f);
}

// Asleep, the animator stands still in the middle of its clip and plays on from there on waking;
// one that something else stopped stays stopped.
TEST_F(CullingTest, ASleepingEnemysAnimatorStandsStillAndPlaysOnWhereItStood) {
    Culled c = spawn({0, 0, 0});
    engine::Animator& animator = *c.parts.animator;
    w.step();
    EXPECT_FALSE(animator.enabled());
    c.culling->becomeVisible();
    w.step(10);
    ASSERT_TRUE(animator.enabled());
    // The yardstick for the rest: the progress made in 10 awake steps. If that were 0.1, it must
    // still be 0.1 after 30 steps asleep and 0.2 after 10 more awake.
    const double playedAwake = animator.currentState().normalizedTime;
    ASSERT_GT(playedAwake, 0.0);

    c.culling->becomeInvisible();
    EXPECT_FALSE(animator.enabled());
    w.step(30);
    // Compared exactly, since nothing may be added during sleep; the later check sums further
    // steps and so allows for rounding.
    EXPECT_EQ(animator.currentState().normalizedTime, playedAwake);
    c.culling->becomeVisible();
    EXPECT_TRUE(animator.enabled());
    w.step(10);
    EXPECT_NEAR(animator.currentState().normalizedTime, 2 * playedAwake, 1e-9);

    // Stopped by someone else: sleeping and waking leave it stopped.
    animator.setEnabled(false);
    c.culling->becomeInvisible();
    c.culling->becomeVisible();
    EXPECT_FALSE(animator.enabled());
}

// An enemy killed in its sleep still dies: its model, detached, plays its dying clip to the end.
TEST_F(CullingTest, AnEnemyKilledAsleepFinishesDying) {
    using Controller = engine::AnimatorController;
    // A half-second clip that raises animationEventDead at its end and can be entered from any
    // state once "Dead" is set. It goes into the controller before the enemy is spawned.
    Controller::State dying;
    dying.name = "Die";
    dying.length = 0.5f;
    dying.events = {{0.5f, "animationEventDead", {}}};  // at its end
    w.controller.states.push_back(dying);
    Controller::Transition toDying;
    toDying.fromAnyState = true;
    toDying.to = "Die";
    toDying.conditions = {{"Dead", Controller::Condition::Mode::If, 0}};
    w.controller.transitions = {toDying};

    Culled c = spawn({0, 0, 0});
    auto* damageable = c.parts.root->addComponent<game::Damageable>();
    damageable->maxHealth = 10;
    damageable->setHealth(10);
    damageable->type = game::Damageable::Type::enemy;
    c.parts.enemy->damagable = damageable;
    auto* health = c.parts.root->addComponent<game::EnemyHealth>();
    health->enemy = c.parts.enemy;
    c.parts.enemy->health = health;
    // The shared spawn does not set this link; this test adds it because here the enemy dies while
    // the culling has it asleep.
    c.culling->health = health;
    w.step();
    ASSERT_TRUE(asleep(c));
    ASSERT_FALSE(c.parts.animator->enabled());

    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    const engine::Ref<engine::GameObject> model(c.parts.model);
    // 100 against a health of 10 kills in one blow. The run of 1.0 second further down is twice
    // the clip's length, so its end event has time to arrive.
    damageable->takeDamage(100);
    w.step();
    ASSERT_TRUE(model);
    EXPECT_TRUE(c.parts.animator->enabled());
    EXPECT_TRUE(c.parts.animator->currentState().isName("Die"));
    w.world.runFor(1.0);
    EXPECT_FALSE(model);  // the clip's end took it away
}

// The start normally puts an enemy to sleep. When a visible report came first, the start must
// respect it: the volume has already reported the entry, and the enemy would otherwise sleep on
// while inside.
TEST_F(CullingTest, AnEnemyTheVolumeReportedBeforeItsStartStaysAwake) {
    Culled c = spawn({0, 0, 0});
    c.culling->becomeVisible();  // the physics step of the next frame runs before the new enemy's start
    w.step(2);
    EXPECT_TRUE(awake(c));
}

TEST_F(CullingTest, TheVolumeWakesEnemiesAlreadyInsideAndPutsThoseThatLeaveToSleep) {
    Culled inside = spawn({6, 0, 0});
    Culled outside = spawn({40, 0, 0});
    w.step();

    engine::GameObject* volume = w.world.create("Culling Volume");
    // With a box of size 1, a scale of 20 spans -10 to 10 on x, so the enemy at 6 is inside and
    // the one at 40 is not. Shrunk to 1 it spans -0.5 to 0.5 and reaches neither, which is why the
    // first enemy still sleeps after one step.
    volume->transform().setLocalScale({20, 20, 20});
    auto* box = volume->addComponent<engine::BoxCollider>();
    box->setSize({1, 1, 1});
    box->setTrigger(true);
    w.world.engine().beginActivationBatch();
    auto* probe = volume->addComponent<game::LayerProbe>();
    // Set within the batch, so the probe already has its mask when it becomes active.
    probe->layerMask = engine::Layers::bit(kEnemyLayer);
    auto* cull = volume->addComponent<game::CullObjects>();
    w.world.engine().endActivationBatch();
    w.step();
    EXPECT_EQ(volume->transform().localScale(), Vector3(1, 1, 1));  // shrunk while it starts
    EXPECT_TRUE(asleep(inside));

    // Long enough for the wait to end, the scale to return and the physics to report the enemy now
    // inside.
    w.world.runFor(0.2);
    EXPECT_EQ(volume->transform().localScale(), Vector3(20, 20, 20));
    EXPECT_EQ(cull->savedScale, Vector3(20, 20, 20));
    EXPECT_TRUE(awake(inside));
    EXPECT_TRUE(asleep(outside));

    // The enemies' hit volumes move: one leaves, the other comes in.
    inside.hitbox->transform().setPosition({60, EnemyWorld::kHover, 0});
    // The hit volumes are moved and not the roots, because the probe looks for their layer. On x,
    // 60 lies beyond the edge at 10 and 2 lies within it.
    outside.hitbox->transform().setPosition({2, EnemyWorld::kHover, 0});
    w.step(3);
    EXPECT_TRUE(asleep(inside));
    EXPECT_TRUE(awake(outside));
}

// Covers switching off during the short wait at the start. The size has to come back at once,
// since a volume left at 1 could be saved as the real size on the next activation.
TEST_F(CullingTest, AVolumeSwitchedOffWhileShrunkTakesItsSizeBack) {
    engine::GameObject* volume = w.world.create("Culling Volume");
    volume->transform().setLocalScale({20, 20, 20});
    volume->addComponent<game::CullObjects>();
    w.step();
    ASSERT_EQ(volume->transform().localScale(), Vector3(1, 1, 1));
    volume->setActive(false);  // the wait dies with the object
    EXPECT_EQ(volume->transform().localScale(), Vector3(20, 20, 20));
    volume->setActive(true);
    w.world.runFor(0.3);
    EXPECT_EQ(volume->transform().localScale(), Vector3(20, 20, 20));
}

// The culling is found on the parent of the collider's object, as with a hitbox below its enemy.
// The lid has a parent without one and the loose object has no parent; both must give null, not
// fail.
TEST_F(CullingTest, CollidersWithoutAnEnemyCullingAreIgnored) {
    engine::GameObject* parent = w.world.create("Crate");
    engine::GameObject* child = w.world.create("Lid", parent);
    auto* collider = child->addComponent<engine::SphereCollider>();
    engine::GameObject* loose = w.world.create("Loose");
    auto* looseCollider = loose->addComponent<engine::SphereCollider>();
    EXPECT_EQ(game::CullObjects::cullingOf(*collider), nullptr);
    EXPECT_EQ(game::CullObjects::cullingOf(*looseCollider), nullptr);
    Culled c = spawn({0, 0, 0});
    EXPECT_EQ(game::CullObjects::cullingOf(*c.hitbox->getComponent<engine::SphereCollider>()), c.culling);
}

}  // namespace
