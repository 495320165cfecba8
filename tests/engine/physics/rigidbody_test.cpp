/*
 * Runs small physics worlds in fixed steps of 0.02 s and compares the motion of rigid bodies with
 * numbers worked out by hand. The tests build fresh scenes, mostly place unit boxes through
 * floatingBody, set forces, velocities or limits, step, and then read the velocity and transform
 * back. Whatever should act on a step has to be set before it, since scene.step is what advances
 * the motion.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

// Gravity is off so that a test sees just the motion it causes itself; tests that need a fall turn
// it back on. The body goes on the object that already carries the collider.
Rigidbody* floatingBody(PhysicsScene& scene, const std::string& name, const Vector3& position, float mass = 1.0f) {
    BoxCollider* collider = scene.box(name, position, Vector3(1, 1, 1));
    auto* body = collider->gameObject().addComponent<Rigidbody>();
    body->setMass(mass);
    body->setUseGravity(false);
    return body;
}

}  // namespace

TEST(Rigidbody, FallsUnderTheWorldsGravityUnlessItOptsOut) {
    PhysicsScene scene;
    Rigidbody* falling = floatingBody(scene, "Falling", Vector3(0, 100, 0));
    falling->setUseGravity(true);
    Rigidbody* floating = floatingBody(scene, "Floating", Vector3(10, 100, 0));
    scene.step(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // Each step updates the velocity first and then moves by the new value, so the drops add up as
    // 1 + 2 + ... + 50 = 1275 times 9.81 × 0.02². That is about 5.003, against 4.905 for
    // continuous motion, and the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-2f);
    EXPECT_EQ(floating->transform().position(), Vector3(10, 100, 0));
    EXPECT_EQ(floating->velocity(), Vector3::zero());

    // New gravity changes the acceleration from here on but not the speed already gained. The
    // floating body starts from rest, so 2 m/s² over one second gives it 2 m/s along x.
    scene.physics.setGravity(Vector3(2, 0, 0));
    floating->setUseGravity(true);
    scene.step(50);
    EXPECT_NEAR(floating->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);  // nothing pulls it down any more
}

TEST(Rigidbody, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        Rigidbody::ForceMode mode;
        bool atOnce;
        float velocityAfterOneStep;  // mass 2, push 10, one 0.02 s step
    };
    // Force is divided by mass and spread over the step: 10 / 2 × 0.02 = 0.1. Acceleration ignores
    // mass: 10 × 0.02 = 0.2. Impulse divides by mass but not by time, 10 / 2 = 5, and
    // VelocityChange adds the 10 as it is.
    const Case cases[] = {
        {Rigidbody::ForceMode::Force, false, 0.1f},
        {Rigidbody::ForceMode::Acceleration, false, 0.2f},
        {Rigidbody::ForceMode::Impulse, true, 5.0f},
        {Rigidbody::ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene scene;
        Rigidbody* body = floatingBody(scene, "Body", Vector3::zero(), 2.0f);
        body->addForce(Vector3(10, 0, 0), c.mode);
        // Before any step the two instant modes already show in the velocity, while the other two
        // are still waiting and leave it at zero.
        EXPECT_NEAR(body->velocity().x, c.atOnce ? c.velocityAfterOneStep : 0.0f, 1e-6f);
        scene.step();
        EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-5f);
        scene.step();  // forces last one step
        EXPECT_NEAR(body->velocity().x, c.velocityAfterOneStep, 1e-5f);
    }
}

TEST(Rigidbody, DragSlowsItDownEachStep) {
    PhysicsScene scene;
    Rigidbody* body = floatingBody(scene, "Body", Vector3::zero());
    body->setDrag(5);
    body->setVelocity(Vector3(10, 0, 0));
    scene.step();
    EXPECT_NEAR(body->velocity().x, 9.0f, 1e-5f);  // 10 × (1 − 5 × 0.02)
    // Drag 100 makes the factor 1 − 100 × 0.02 = −1, which would turn 9 into −9, so the factor has
    // to stop at zero.
    body->setDrag(100);
    scene.step();
    EXPECT_EQ(body->velocity().x, 0.0f);  // never backwards
}

TEST(Rigidbody, TeleportingItsTransformKeepsTheVelocity) {
    PhysicsScene scene;
    Rigidbody* body = floatingBody(scene, "Body", Vector3::zero());
    body->setVelocity(Vector3(5, 0, 0));
    scene.step();
    // The jump replaces the 0.1 travelled so far, and the next step adds 5 × 0.02 = 0.1 from the
    // new place. The 20 units of the jump itself must not be taken for speed.
    body->transform().setPosition(Vector3(0, 20, 0));
    scene.step();
    EXPECT_NEAR(body->transform().position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(body->transform().position().y, 20.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-5f);
}

TEST(Rigidbody, FrozenAxesDontMove) {
    PhysicsScene scene;
    Rigidbody* body = floatingBody(scene, "Body", Vector3(0, 5, 0));
    body->setUseGravity(true);
    // Set before the velocities, because the setters drop the frozen parts at once: (1, 3, 0)
    // reads back as (1, 0, 0) without a step. Gravity is on to show that it can't move a frozen
    // axis either.
    body->setConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotation);
    body->setVelocity(Vector3(1, 3, 0));
    body->setAngularVelocity(Vector3(0, 2, 0));
    EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(body->angularVelocity(), Vector3::zero());
    scene.step(10);
    EXPECT_EQ(body->transform().position().y, 5.0f);
    EXPECT_NEAR(body->transform().position().x, 0.2f, 1e-5f);
}

// A capsule standing on the ground, pushed sideways at its top: it topples over unless its
// rotation about the horizontal axes is frozen, in which case it slides and stays upright.
TEST(Rigidbody, FreezingRotationKeepsACapsuleUpright) {
    struct Case {
        uint32_t constraints;
        bool upright;
    };
    for (const Case c : {Case{Rigidbody::kFreezeNone, false}, Case{Rigidbody::kFreezeRotationX | Rigidbody::kFreezeRotationZ, true}}) {
        SCOPED_TRACE(c.constraints);
        PhysicsScene scene;
        scene.box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        // The ground's top is at y = 0, so a capsule 2 high with its centre at 1 starts just
        // touching it.
        GameObject* boy = scene.object("Boy", Vector3(0, 1.0f, 0));
        auto* capsule = boy->addComponent<CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setHeight(2.0f);
        auto* body = boy->addComponent<Rigidbody>();
        body->setConstraints(c.constraints);
        scene.step(5);  // settle
        for (int i = 0; i < 15; ++i) {
            // Added again before each step because a force lasts for one only. The point is 0.9
            // above the centre, so the push turns the capsule as well as moving it.
            body->addForceAtPosition(Vector3(40, 0, 0), body->position() + Vector3(0, 0.9f, 0));
            scene.step();
        }
        scene.step(10);
        // The angle is in degrees; in radians it could never pass the 10 asked for below.
        const float tilt = Vector3::angle(boy->transform().up(), Vector3::up());
        if (c.upright) {
            EXPECT_LT(tilt, 0.01f);
            EXPECT_GT(boy->transform().position().x, 0.1f);  // it slid instead
        } else {
            EXPECT_GT(tilt, 10.0f);
        }
    }
}

TEST(Rigidbody, KinematicBodiesFollowGameCodeAndPushOthers) {
    PhysicsScene scene;
    Rigidbody* pusher = floatingBody(scene, "Pusher", Vector3(0, 0, 0));
    pusher->setKinematic(true);
    pusher->setUseGravity(true);
    Rigidbody* crate = floatingBody(scene, "Crate", Vector3(1.5f, 0, 0));
    pusher->addForce(Vector3(0, 100, 0), Rigidbody::ForceMode::VelocityChange);
    scene.step(5);
    EXPECT_EQ(pusher->transform().position(), Vector3::zero());  // no gravity, no force

    // Half a unit separates the two faces, so at 0.1 per step the pusher reaches the crate about
    // halfway through the loop.
    for (int i = 1; i <= 10; ++i) {
        pusher->movePosition(Vector3(0.1f * float(i), 0, 0));
        scene.step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-5f);
    // 0.1 per 0.02 s step: the pusher moves at 5 m/s, and carries the crate along at its speed.
    EXPECT_NEAR(pusher->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(crate->velocity().x, 5.0f, 0.05f);
    // Flush against the pusher the crate would be at 1.0 + 1.0 = 2.0; it ends up one step's
    // travel, 0.1, ahead of that.
    EXPECT_NEAR(crate->transform().position().x, 2.1f, 0.02f);
}

TEST(Rigidbody, ColliderAddedBeforeTheBodyJoinsItAndLeavesWithIt) {
    PhysicsScene scene;
    BoxCollider* collider = scene.box("Crate", Vector3(0, 5, 0), Vector3(1, 1, 1));
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* body = collider->gameObject().addComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_EQ(scene.physics.bodyCount(), 1u);
    scene.step(10);
    EXPECT_LT(collider->transform().position().y, 5.0f);

    body->setEnabled(false);  // its collider stands alone where it is
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    // Taken after the body is switched off, so any later drift would show. The ray below proves
    // that the collider is still in the world and not just motionless.
    const Vector3 stopped = collider->transform().position();
    scene.step(10);
    EXPECT_EQ(collider->transform().position(), stopped);
    EXPECT_EQ(scene.physics.raycast(Vector3(0, 10, 0), Vector3::down())->collider, collider);
}
