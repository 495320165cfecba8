// Bodies frozen on every axis rest: the step leaves them alone, yet they are met, report their
// contacts and pick up where they were when they move again.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Journal;
using physics_test::only;
using physics_test::PhysicsScene;

namespace {

// A 2 x 2 x 2 static trigger "Gate" at the origin and a body "Ball" (sphere of radius 0.5, no
// gravity) with a child sphere "Tip" 0.6 above it; both log their reports.
struct RestScene : PhysicsScene {
    Journal journal;
    Rigidbody* body = nullptr;
    GameObject* tip = nullptr;

    RestScene() {
        BoxCollider* gate = box("Gate", Vector3::zero(), Vector3(2, 2, 2));
        gate->setTrigger(true);
        gate->gameObject().addComponent<ContactLog>(journal);
        SphereCollider* ball = sphere("Ball", Vector3(0.2f, 0, 0), 0.5f);
        body = ball->gameObject().addComponent<Rigidbody>();
        body->setUseGravity(false);
        tip = world.create("Tip", &ball->gameObject());
        tip->transform().setLocalPosition(Vector3(0, 0.6f, 0));
        tip->addComponent<SphereCollider>()->setRadius(0.2f);
        step();
        journal.clear();
    }
};

}  // namespace

TEST(RestingBodies, ARestingBodyStaysInATriggerAndLeavesItWhenPlacedOutside) {
    struct Case {
        const char* name;
        bool moveChild;  // move only the child collider out, else the whole body
    };
    const Case cases[] = {{"body placed", false}, {"child placed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestScene scene;
        scene.body->setConstraints(Rigidbody::kFreezeAll);
        scene.step(3);
        const int64_t frame = scene.frame();
        EXPECT_EQ(only(scene.journal, "Exit"), Journal{});
        EXPECT_EQ(only(scene.journal, "Stay(Ball)").size(), 3u);
        EXPECT_EQ(only(scene.journal, "Stay(Tip)").size(), 3u);
        scene.journal.clear();
        if (c.moveChild) {
            scene.tip->transform().setLocalPosition(Vector3(0, 5, 0));
        } else {
            scene.body->transform().setPosition(Vector3(0, 10, 0));
        }
        scene.step();
        Journal expected;
        if (!c.moveChild) expected.push_back(std::to_string(frame + 1) + " Gate.onTriggerExit(Ball)");
        expected.push_back(std::to_string(frame + 1) + " Gate.onTriggerExit(Tip)");
        EXPECT_EQ(only(scene.journal, "Exit"), expected);
        EXPECT_EQ(only(scene.journal, "Stay"), only(scene.journal, c.moveChild ? "Stay(Ball)" : "no such report"));
        scene.journal.clear();
        scene.body->transform().setPosition(Vector3(0.2f, 0, 0));
        scene.tip->transform().setLocalPosition(Vector3(0, 0.6f, 0));
        scene.step();
        EXPECT_EQ(only(scene.journal, "Enter(Tip)"), Journal{std::to_string(frame + 2) + " Gate.onTriggerEnter(Tip)"});
    }
}

TEST(RestingBodies, AMovingBodyMeetsARestingOneWhichDoesNotGiveWay) {
    PhysicsScene scene;
    Journal journal;
    SphereCollider* wall = scene.sphere("Wall", Vector3(0, 0, 0), 0.5f);
    auto* resting = wall->gameObject().addComponent<Rigidbody>();
    resting->setUseGravity(false);
    resting->setConstraints(Rigidbody::kFreezeAll);
    wall->gameObject().addComponent<ContactLog>(journal);
    SphereCollider* ball = scene.sphere("Ball", Vector3(-3, 0, 0), 0.5f);
    auto* moving = ball->gameObject().addComponent<Rigidbody>();
    moving->setUseGravity(false);
    scene.step(5);  // the wall has been at rest for a while
    moving->setVelocity(Vector3(5, 0, 0));
    scene.step(40);
    ASSERT_FALSE(only(journal, "Wall.onCollisionEnter(Ball)").empty());
    EXPECT_EQ(resting->transform().position(), Vector3::zero());
    EXPECT_LT(ball->transform().position().x, -0.9f);  // stopped at the wall, not through it
}

// A body that rested (frozen) or left the simulation (switched off, its object deactivated)
// moves on from where it was exactly as a body that never stopped.
TEST(RestingBodies, ABodyThatRestedOrLeftComesBackWithItsPlaceAndVelocity) {
    enum class Pause { Frozen, BodyDisabled, ObjectDeactivated };
    const Pause cases[] = {Pause::Frozen, Pause::BodyDisabled, Pause::ObjectDeactivated};
    for (Pause pause : cases) {
        SCOPED_TRACE(static_cast<int>(pause));
        PhysicsScene scene;
        auto make = [&](const std::string& name, float z) {
            Rigidbody* body = scene.sphere(name, Vector3(0, 0, z), 0.5f)->gameObject().addComponent<Rigidbody>();
            body->setUseGravity(false);
            body->setVelocity(Vector3(1, 0.5f, 0));
            return body;
        };
        Rigidbody* reference = make("Reference", 0);
        Rigidbody* paused = make("Paused", 10);
        scene.step(5);
        const Vector3 place = paused->transform().position();
        const Vector3 velocity = paused->velocity();
        switch (pause) {
            case Pause::Frozen: paused->setConstraints(Rigidbody::kFreezeAll); break;
            case Pause::BodyDisabled: paused->setEnabled(false); break;
            case Pause::ObjectDeactivated: paused->gameObject().setActive(false); break;
        }
        reference->setConstraints(Rigidbody::kFreezeAll);  // both stand still for the pause
        scene.step(20);
        EXPECT_EQ(paused->transform().position(), place);
        reference->setConstraints(Rigidbody::kFreezeNone);
        reference->setVelocity(velocity);
        switch (pause) {
            case Pause::Frozen:
                paused->setConstraints(Rigidbody::kFreezeNone);
                paused->setVelocity(velocity);  // freezing stops it
                break;
            case Pause::BodyDisabled: paused->setEnabled(true); break;
            case Pause::ObjectDeactivated: paused->gameObject().setActive(true); break;
        }
        EXPECT_EQ(paused->velocity(), velocity);
        scene.step(10);
        const Vector3 referenceMoved = reference->transform().position() - Vector3(0, 0, 0);
        const Vector3 pausedMoved = paused->transform().position() - Vector3(0, 0, 10);
        EXPECT_NEAR(pausedMoved.x, referenceMoved.x, 1e-4f);
        EXPECT_NEAR(pausedMoved.y, referenceMoved.y, 1e-4f);
        EXPECT_EQ(paused->velocity(), reference->velocity());
    }
}

// Leaving the simulation while touching a trigger ends the contact in the next step, with the
// collider that left; resting doesn't.
TEST(RestingBodies, ABodyLeavingTheSimulationInATriggerGetsItsExitInTheNextStep) {
    RestScene scene;
    const int64_t frame = scene.frame();
    scene.body->gameObject().setActive(false);
    scene.step();
    EXPECT_EQ(only(scene.journal, "Exit"), (Journal{std::to_string(frame + 1) + " Gate.onTriggerExit(Ball)",
                                                     std::to_string(frame + 1) + " Gate.onTriggerExit(Tip)"}));
    scene.journal.clear();
    scene.body->gameObject().setActive(true);
    scene.body->setConstraints(Rigidbody::kFreezeAll);
    scene.step(2);
    EXPECT_EQ(only(scene.journal, "Enter").size(), 2u);
    EXPECT_EQ(only(scene.journal, "Exit"), Journal{});
}

// A resting body takes in every change to its parts, however deep they sit: an object between the
// body and a part moved, turned or rescaled, a part moved to another parent, a part's layer.
TEST(RestingBodies, ChangesToPartsDeepUnderARestingBodyAreTakenIn) {
    struct Case {
        const char* name;
        void (*change)(GameObject& arm, GameObject& tip, GameObject& far);
        bool tipLeaves;  // the gate reports the tip leaving; else it stays in
    };
    constexpr int kAloof = 3;  // a layer the gate does not meet
    const Case cases[] = {
        {"arm moved", [](GameObject& arm, GameObject&, GameObject&) { arm.transform().setLocalPosition({0, 5, 0}); }, true},
        {"arm turned",
         [](GameObject& arm, GameObject&, GameObject&) { arm.transform().setLocalRotation(Quaternion::euler(0, 0, 90)); },
         true},
        {"arm rescaled", [](GameObject& arm, GameObject&, GameObject&) { arm.transform().setLocalScale({8, 8, 8}); }, true},
        {"tip moved to another parent",
         [](GameObject&, GameObject& tip, GameObject& far) { tip.transform().setParent(&far.transform(), false); }, true},
        {"tip's layer", [](GameObject&, GameObject& tip, GameObject&) { tip.setLayer(kAloof); }, true},
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        Journal journal;
        scene.physics.setLayerCollision(kAloof, 0, false);
        BoxCollider* gate = scene.box("Gate", Vector3::zero(), Vector3(2, 4, 2));
        gate->setTrigger(true);
        gate->gameObject().addComponent<ContactLog>(journal);
        SphereCollider* ball = scene.sphere("Ball", Vector3(0.2f, 0, 0), 0.3f);
        auto* body = ball->gameObject().addComponent<Rigidbody>();
        body->setUseGravity(false);
        body->setConstraints(Rigidbody::kFreezeAll);
        GameObject* arm = scene.world.create("Arm", &ball->gameObject());
        GameObject* far = scene.world.create("Far", &ball->gameObject());
        far->transform().setLocalPosition(Vector3(0, 5, 0));
        GameObject* tip = scene.world.create("Tip", arm);
        tip->transform().setLocalPosition(Vector3(0, 1.5f, 0));
        tip->addComponent<SphereCollider>()->setRadius(0.1f);
        scene.step(5);  // at rest for a while
        ASSERT_EQ(only(journal, "Enter(Tip)").size(), 1u);
        journal.clear();

        c.change(*arm, *tip, *far);
        scene.step(2);
        EXPECT_EQ(only(journal, "Exit(Tip)").size(), c.tipLeaves ? 1u : 0u);
        EXPECT_EQ(only(journal, "Stay(Tip)").size(), c.tipLeaves ? 0u : 2u);
        EXPECT_EQ(only(journal, "Stay(Ball)").size(), 2u);
        EXPECT_EQ(body->transform().position(), Vector3(0.2f, 0, 0));
    }
}
