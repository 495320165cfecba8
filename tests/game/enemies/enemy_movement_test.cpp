// EnemyMovement: the speed and heading rules, braking under the inhibit counters, frozen time,
// knock-back, wandering, the slide dust and switching the steering on and off.
#include "game/enemies/enemy_movement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/enemies/movement_inhibit.h"
#include "game/player/boy.h"
#include "tests/game/enemies/enemy_world.h"

namespace {

using engine::Vector3;
using enemy_tests::EnemyParts;
using enemy_tests::EnemyWorld;

// An enemy at the origin, started, facing +z, with known speed and offsets.
struct MovementTest : ::testing::Test {
    // The order of these members matters: the enemy is spawned from the world above it, and the
    // movement pointer is read from the spawned parts.
    EnemyWorld w;
    EnemyParts e = w.spawn({0, 0, 0});
    game::EnemyMovement* m = e.movement;

    MovementTest() {
        // The first step lets the enemy start and roll its own random speed and offsets. Fixed
        // values written before it would be overwritten by that roll.
        w.step();
        m->movementSpeed = 4;
        m->randomSpeedOffset = 0.1f;
        m->externalSpeedModifier = 1;
        e.root->transform().setRotation(engine::Quaternion::identity());
    }
    Vector3 at(float x, float z) const { return {x, EnemyWorld::kHover, z}; }
    // Runs the steering alone for a number of frames (no random wander re-rolls in between).
    void steer(int frames) {
        // The default behaviour stays off after this helper returns, so later plain steps in the
        // same test no longer steer by themselves. Target speed and heading are worked out afresh
        // for each frame, from where the enemy stands before the step.
        m->enableDefaultBehavior = false;
        for (int i = 0; i < frames; ++i) {
            m->setTarget(m->targetMovementSpeed(), m->targetMovementRotation());
            w.step();
        }
    }
};

// The expected speeds follow from the fixture's values: 4 plus the external modifier 1 gives a
// base of 5. Wandering takes a fifth of it, 1.0. A followed object too far aside gives three
// quarters, 3.75, and one ahead gives the base plus the random offset 0.1, so 5.1.
TEST_F(MovementTest, TargetSpeedTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        bool follow;
        Vector3 point;  // followed object, or wander target
        bool surprised;
        float expected;
    };
    // The two angles sit either side of the 45 degree limit between reduced and full speed. They
    // are turned into radians because std::sin and std::cos expect them.
    const float degrees44 = 44.0f * 3.14159265f / 180.0f, degrees46 = 46.0f * 3.14159265f / 180.0f;
    const Case cases[] = {
        {"surprised, target ahead", true, {0, 0, 10}, true, 0},
        {"followed object within stopping distance", true, {0.3f, 0, 0}, false, 0},
        {"wander point within stopping distance", false, {0, 0, 0.4f}, false, 0},
        {"wandering: a fifth, no random offset", false, {0, 0, 10}, false, 1.0f},
        {"followed object 90 degrees aside", true, {10, 0, 0}, false, 3.75f},
        {"followed object 46 degrees aside", true, {10 * std::sin(degrees46), 0, 10 * std::cos(degrees46)}, false, 3.75f},
        {"followed object 44 degrees aside", true, {10 * std::sin(degrees44), 0, 10 * std::cos(degrees44)}, false, 5.1f},
        {"followed object ahead, far up", true, {0, 30, 10}, false, 5.1f},
    };
    for (const Case& c : cases) {
        // The surprised case has its target straight ahead, which would otherwise earn 5.1, so a
        // result of 0 shows that surprise is decided first.
        m->inSurprisedState = c.surprised;
        m->following = c.follow ? w.marker("Target", c.point) : nullptr;
        m->wanderTarget = c.point;
        EXPECT_NEAR(m->targetMovementSpeed(), c.expected, 1e-4f) << c.what;
    }
}

TEST_F(MovementTest, AtTheWanderPointItKeepsItsHeadingButNextToAFollowedObjectItKeepsTurning) {
    e.levitating->setMovement(30.0f, 0.0f);
    // This point lies at about 63 degrees from the enemy, so a heading target that stays at 30
    // shows that the direction to a reached wander point is ignored.
    m->wanderTarget = at(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(m->targetMovementRotation(), 30.0f);
    EXPECT_FLOAT_EQ(m->targetMovementSpeed(), 0.0f);

    m->following = w.marker("Beside", at(0.3f, 0));
    EXPECT_NEAR(m->targetMovementRotation(), 90.0f, 1e-3f);
    // Speed and turning are independent here: over 60 frames the enemy comes round to 90 degrees
    // while its speed stays near zero.
    steer(60);
    EXPECT_NEAR(m->getCurrentAngle(), 90.0f, 1.0f);
    EXPECT_NEAR(e.levitating->getSpeed(), 0.0f, 0.05f);
}

TEST_F(MovementTest, SpeedAndHeadingAreSmoothedTowardsTheTarget) {
    // The target is 100 units off so that it can't be reached during the run: 91 frames of 0.02 s
    // at no more than about 5.1 cover less than 10 units.
    m->following = w.marker("Ahead", at(0, 100));
    steer(1);
    const float first = e.levitating->getSpeed();
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 5.1f * 0.5f);  // smoothed, not taken at once
    steer(90);
    EXPECT_NEAR(e.levitating->getSpeed(), 5.1f, 0.05f);
}

TEST_F(MovementTest, TwoInhibitsAndOneReleaseStillBrakeToAStop) {
    m->following = w.marker("Ahead", at(0, 200));
    steer(90);
    ASSERT_GT(e.levitating->getSpeed(), 4.0f);
    // Each holder stands for one reason to stop and adds at most one to the shared counter. The
    // enemy may only move again when the counter is back at zero, so one released reason must not
    // cancel the other.
    game::MovementInhibit attack, hiding;
    attack.hold(m);
    attack.hold(m);  // a second hold by the same reason counts once
    hiding.hold(m);
    EXPECT_EQ(m->inhibitMovement, 2);
    attack.release();
    // The second release by the same holder has nothing left to give back. If it lowered the
    // counter again, the hold by the other reason would be lost.
    attack.release();
    EXPECT_EQ(m->inhibitMovement, 1);
    steer(90);
    EXPECT_NEAR(e.levitating->getSpeed(), 0.0f, 0.02f);
    hiding.release();
    EXPECT_EQ(m->inhibitMovement, 0);
    // Called directly on the movement, without a holder. A counter that fell to -1 would swallow
    // the next hold, leaving the enemy walking although it was told to stop.
    m->releaseInhibitMovement();  // an unpaired release does not go below zero
    EXPECT_EQ(m->inhibitMovement, 0);
    steer(90);
    EXPECT_GT(e.levitating->getSpeed(), 4.0f);
}

TEST_F(MovementTest, AnInhibitedRotationKeepsTheHeading) {
    m->following = w.marker("Aside", at(50, 0));
    // Only the turning is held, not the speed, so the enemy walks on along +z while its target
    // lies off to the side.
    m->addInhibitRotation();
    const float before = m->getCurrentAngle();
    steer(30);
    EXPECT_FLOAT_EQ(m->getCurrentAngle(), before);
    m->releaseInhibitRotation();
    steer(60);
    EXPECT_GT(m->targetMovementRotation(), 90.0f);  // it walked on meanwhile, so the target lies a bit behind
    EXPECT_NEAR(m->getCurrentAngle(), m->targetMovementRotation(), 1.0f);
}

TEST_F(MovementTest, WithTheWorldFrozenOnlyAnUnscaledEnemyChangesSpeedAndTurnsItsModelButNeverItsHeading) {
    for (bool unscaled : {false, true}) {
        // Speed, model rotation and the smoothing velocity are all cleared, so that nothing
        // carries over from the scaled run to the unscaled one.
        e.levitating->setMovement(0.0f, 0.0f);
        e.model->transform().setRotation(engine::Quaternion::identity());
        m->movementVelocity = 0;
        m->ignoreTimeScale = unscaled;
        m->following = w.marker("Aside", at(10, 10));  // 45 degrees: full speed
        // The look target is 90 degrees to the side, which gives the model something to turn
        // towards. The heading wants to go to 45 degrees as well, yet must stay at 0 in both runs.
        m->lookTarget = at(10, 0);
        w.world.engine().setTimeScale(0);
        w.step(10);
        EXPECT_NEAR(m->getCurrentAngle(), 0.0f, 1e-4f) << unscaled;
        const float turned = engine::Quaternion::angle(e.model->transform().rotation(), engine::Quaternion::identity());
        if (unscaled) {
            EXPECT_GT(e.levitating->getSpeed(), 0.5f);
            EXPECT_GT(turned, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(e.levitating->getSpeed(), 0.0f);
            EXPECT_FLOAT_EQ(turned, 0.0f);
        }
        w.world.engine().setTimeScale(1);
    }
}

TEST_F(MovementTest, TheModelTurnsAtTenDegreesPerSecondOverTheRotationTime) {
    // With the steering off the enemy stays put, so the direction to the look target does not
    // shift while the model's turn is measured.
    m->enableDefaultBehavior = false;
    m->lookTarget = at(10, 0);  // 90 degrees to the right of the model
    m->rotationTime = 0.5f;
    w.step(25);                 // 0.5 s at 20 degrees per second
    const float turned = engine::Quaternion::angle(e.model->transform().rotation(), engine::Quaternion::identity());
    EXPECT_NEAR(turned, 10.0f, 0.5f);
    m->rotationTime = 0;  // at once
    w.step();
    EXPECT_NEAR(engine::Quaternion::angle(e.model->transform().rotation(), engine::Quaternion::identity()), 90.0f, 0.1f);
}

TEST_F(MovementTest, OnlyAPushStrongerThanFortyPlaysTheBigHit) {
    struct Case {
        float force;
        bool bigHit;
    };
    for (const Case& c : {Case{40.0f, false}, Case{40.01f, true}, Case{10.0f, false}}) {
        // Trigger and forces persist between cases. Without these resets the hit from 40.01 would
        // still be set in the case of 10, and the list would hold more than one force.
        e.animator->resetTrigger("Hit");
        e.levitating->resetAllForces();
        // The pusher stands one unit to the left and three above. The direction away from it is
        // (1, -3, 0), of length about 3.16, so a force of 40 leaves roughly 12.65 along x once the
        // vertical part is dropped.
        m->pushback(at(-1, 0) + Vector3{0, 3, 0}, c.force);
        EXPECT_EQ(e.animator->isTriggerSet("Hit"), c.bigHit) << c.force;
        ASSERT_EQ(e.levitating->outsideForces.size(), 1u);
        // Straight away from the pusher, with the vertical part dropped and not made up for.
        const Vector3 expected = Vector3{1, -3, 0}.normalized() * c.force;
        EXPECT_NEAR(e.levitating->outsideForces[0].force.x, expected.x, 1e-3f);
        EXPECT_FLOAT_EQ(e.levitating->outsideForces[0].force.y, 0.0f);
        EXPECT_FLOAT_EQ(e.levitating->outsideForces[0].force.z, 0.0f);
    }
}

// A wander target of zero means that none was chosen yet, and then a point is rolled whether or
// not a boy is there. Otherwise the boy has to be nearer than 50 units, with exactly 50 counting
// as far, or the enemy's own position becomes the target.
TEST_F(MovementTest, AWanderPointIsRolledAgainOnlyWhileTheBoyIsNear) {
    struct Case {
        const char* what;
        Vector3 previous;
        float boyDistance;  // < 0: no boy
        bool standsStill;
    };
    const Case cases[] = {
        {"never chosen, nobody near", {0, 0, 0}, -1, false},
        {"never chosen, boy far", {0, 0, 0}, 80, false},
        {"chosen, boy far", {3, 0, 3}, 80, true},
        {"chosen, boy exactly at the wander distance", {3, 0, 3}, 50, true},
        {"chosen, boy near", {3, 0, 3}, 20, false},
        {"chosen, no boy", {3, 0, 3}, -1, true},
    };
    for (const Case& c : cases) {
        // Read again for each case, because both the boy's distance and the allowed range of 5
        // units per axis are measured from where the enemy stands now.
        const Vector3 here = e.root->transform().position();
        engine::GameObject* boy = nullptr;
        if (c.boyDistance >= 0) {
            boy = w.marker("Boy", here + Vector3{c.boyDistance, 0, 0});
            boy->addComponent<game::Boy>();
        }
        m->wanderTarget = c.previous;
        m->randomizeWanderTarget();
        if (c.standsStill) {
            EXPECT_EQ(m->wanderTarget, here) << c.what;
        } else {
            EXPECT_NE(m->wanderTarget, here) << c.what;
            EXPECT_LE(std::fabs(m->wanderTarget.x - here.x), 5.0f) << c.what;
            EXPECT_LE(std::fabs(m->wanderTarget.z - here.z), 5.0f) << c.what;
            EXPECT_FLOAT_EQ(m->wanderTarget.y, here.y) << c.what;
        }
        // A boy left behind would still be in the world for later cases and would spoil the last
        // one, which needs none.
        if (boy) engine::destroy(boy);
    }
}

// Uses its own world instead of the fixture, whose constructor replaces the rolled values. The
// speed has to fall within 0.8 of 4, and the step is needed because the rolls happen when the
// enemies start.
TEST(EnemyMovementStart, EachEnemyRollsItsOwnSpeedAndOffsets) {
    EnemyWorld w;
    EnemyParts a = w.spawn({0, 0, 0}, "A");
    EnemyParts b = w.spawn({20, 0, 0}, "B");
    w.step();
    for (const EnemyParts* e : {&a, &b}) {
        EXPECT_GE(e->movement->movementSpeed, 3.2f);
        EXPECT_LE(e->movement->movementSpeed, 4.8f);
        EXPECT_LE(std::fabs(e->movement->randomTargetOffset), 10.0f);
        EXPECT_LE(std::fabs(e->movement->randomSpeedOffset), 0.2f);
        EXPECT_NE(e->movement->wanderTarget, Vector3::zero());
    }
    EXPECT_NE(a.movement->movementSpeed, b.movement->movementSpeed);
}

TEST_F(MovementTest, AuthoredForcedDustStaysOnWhileTheSteeringShowsItOnlyWhenFacingTheTarget) {
    auto* dust = w.world.create("Dust", e.root)->addComponent<engine::ParticleSystem>();
    m->slideParticles = dust;
    m->wanderTarget = at(0, 3);
    m->following = nullptr;

    // The authored flag and the steering's own choice are kept in separate fields. If the steering
    // wrote its choice into the authored one, the dust would go out within these five frames of
    // slow wandering.
    m->alwaysShowSlideParticles = true;  // authored: dust on for good
    w.step(5);
    EXPECT_TRUE(m->alwaysShowSlideParticles);
    EXPECT_TRUE(dust->emissionEnabled());

    m->alwaysShowSlideParticles = false;
    w.step(2);
    EXPECT_FALSE(dust->emissionEnabled());  // wandering slowly: no dust

    m->following = w.marker("Ahead", at(0, 100));
    w.step();
    EXPECT_TRUE(m->steeringShowsSlideParticles);
    w.step();  // the dust follows the steering's choice of the frame before
    EXPECT_TRUE(dust->emissionEnabled());

    m->inSurprisedState = true;
    // Two steps are needed: in the first the steering withdraws its choice, and in the second the
    // dust follows it.
    w.step(2);
    EXPECT_FALSE(dust->emissionEnabled());
}

TEST_F(MovementTest, SwitchingTheSteeringOffStopsAndPinsTheBodyAndSwitchingItOnFreesIt) {
    m->following = w.marker("Ahead", at(0, 100));
    w.step(30);
    ASSERT_GT(e.levitating->getSpeed(), 1.0f);
    // Counted while the steering is on, so that switching off must remove exactly one callback and
    // switching on must add it back once. A missing removal would let callbacks pile up with each
    // switch.
    const size_t listeners = e.animation->callbackCount();
    m->setEnabled(false);
    EXPECT_FALSE(e.levitating->enabled());
    EXPECT_EQ(e.levitating->movement(), Vector3::zero());
    EXPECT_EQ(e.rigidbody->constraints(), engine::Rigidbody::kFreezeAll);
    EXPECT_EQ(e.animation->callbackCount(), listeners - 1);
    EXPECT_EQ(m->following.get() != nullptr, true);  // what it follows is kept

    m->setEnabled(true);
    EXPECT_TRUE(e.levitating->enabled());
    EXPECT_EQ(e.rigidbody->constraints(), engine::Rigidbody::kFreezeRotation);
    EXPECT_EQ(e.animation->callbackCount(), listeners);
    // The enemy picks up speed again without a new call to follow, because its target survived the
    // switch.
    w.step(30);
    EXPECT_GT(e.levitating->getSpeed(), 1.0f);
}

TEST_F(MovementTest, TheSurprisedStateFollowsTheAnimationAndStopsTheEnemy) {
    m->following = w.marker("Ahead", at(0, 100));
    const int32_t surprised = e.animation->surprisedState.value;
    // The callbacks are invoked directly, without playing a clip. Leaving some other state must
    // not end the surprise; only leaving the surprised state itself does.
    e.animation->onTransitionToState(surprised);
    EXPECT_TRUE(m->inSurprisedState);
    EXPECT_FLOAT_EQ(m->targetMovementSpeed(), 0.0f);
    e.animation->onTransitionFromState(engine::Animator::stringToHash("Other"));
    EXPECT_TRUE(m->inSurprisedState);
    e.animation->onTransitionFromState(surprised);
    EXPECT_FALSE(m->inSurprisedState);
}

TEST_F(MovementTest, FollowingIsSetClearedAndKeptByStartAndStop) {
    engine::GameObject* a = w.marker("A", at(0, 10));
    engine::GameObject* b = w.marker("B", at(0, 20));
    m->startFollowing(a);
    EXPECT_EQ(m->following.get(), a);
    // Following the same object twice must change nothing, while following null clears the target
    // just as stopping does.
    m->startFollowing(a);
    EXPECT_EQ(m->following.get(), a);
    m->startFollowing(b);
    EXPECT_EQ(m->following.get(), b);
    m->startFollowing(nullptr);
    EXPECT_EQ(m->following.get(), nullptr);
    m->startFollowing(a);
    m->stopFollowing();
    EXPECT_EQ(m->following.get(), nullptr);
}

TEST_F(MovementTest, DestroyingTheEnemySwitchesItsDustOff) {
    // The dust is created at the scene root, not under the enemy, so it outlives the enemy and can
    // still be inspected after the destruction.
    engine::GameObject* dustObject = w.world.create("Dust");
    m->slideParticles = dustObject->addComponent<engine::ParticleSystem>();
    engine::destroy(e.root);
    w.step();
    EXPECT_FALSE(dustObject->activeSelf());
}

}  // namespace
