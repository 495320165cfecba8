#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Journal;
using physics_test::only;
using physics_test::PhysicsScene;

namespace {

// Moves its object along x by a fixed amount in every fixed step, before the physics step.
class Slide : public Component {
public:
    explicit Slide(float perStep) : perStep_(perStep) {}
    void fixedUpdate() override { transform().translate(Vector3(perStep_, 0, 0), true); }

private:
    float perStep_;
};

// A 2 x 2 x 2 trigger "Gate" at the origin and a ball of radius 0.5 at x = -3.1; they overlap
// while |x| < 1.5.
struct GateScene : PhysicsScene {
    Journal journal;
    BoxCollider* gate = nullptr;
    SphereCollider* ball = nullptr;

    GateScene() {
        gate = box("Gate", Vector3::zero(), Vector3(2, 2, 2));
        gate->setTrigger(true);
        gate->gameObject().addComponent<ContactLog>(journal);
        ball = sphere("Ball", Vector3(-3.1f, 0, 0), 0.5f);
        ball->gameObject().addComponent<ContactLog>(journal);
    }
    // Puts the ball inside the gate and lets one step find it.
    void ballInside() {
        ball->transform().setPosition(Vector3(0.2f, 0, 0));
        step();
        journal.clear();
    }
};

Journal gateReports(int enter, int lastStay, int exit) {
    Journal expected{std::to_string(enter) + " Gate.onTriggerEnter(Ball)"};
    for (int frame = enter + 1; frame <= lastStay; ++frame) expected.push_back(std::to_string(frame) + " Gate.onTriggerStay(Ball)");
    expected.push_back(std::to_string(exit) + " Gate.onTriggerExit(Ball)");
    return expected;
}

}  // namespace

// After frame n the ball is at x = -3.1 + 0.3 n: first inside at frame 6 (x = -1.3), last inside
// at frame 15 (x = 1.4), out at frame 16 (x = 1.7). Reports must come in exactly those steps,
// whether the ball is carried by its Transform or by its velocity during the step.
TEST(TriggerReports, EnterStayAndExitArriveInTheStepTheyHappen) {
    struct Case {
        const char* name;
        std::function<void(GateScene&)> drive;
    };
    const Case cases[] = {
        {"moved by its Transform", [](GateScene& s) { s.ball->gameObject().addComponent<Slide>(0.3f); }},
        {"moved by its velocity",
         [](GateScene& s) {
             auto* body = s.ball->gameObject().addComponent<Rigidbody>();
             body->setUseGravity(false);
             body->setVelocity(Vector3(15, 0, 0));  // 0.3 per step
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateScene scene;
        c.drive(scene);
        scene.step(20);
        EXPECT_EQ(only(scene.journal, "Gate."), gateReports(6, 15, 16));
        // The ball's own components hear the same, about the gate.
        Journal ball = only(scene.journal, "Ball.");
        ASSERT_EQ(ball.size(), 11u);
        EXPECT_EQ(ball.front(), "6 Ball.onTriggerEnter(Gate)");
        EXPECT_EQ(ball.back(), "16 Ball.onTriggerExit(Gate)");
    }
}

TEST(TriggerReports, TheObjectCarryingTheRigidbodyHearsAboutItsChildColliders) {
    PhysicsScene scene;
    Journal journal;
    BoxCollider* gate = scene.box("Gate", Vector3::zero(), Vector3(2, 2, 2));
    gate->setTrigger(true);
    GameObject* body = scene.object("Body", Vector3(-3, 0, 0));
    auto* rigidbody = body->addComponent<Rigidbody>();
    rigidbody->setUseGravity(false);
    body->addComponent<ContactLog>(journal);
    GameObject* limb = scene.object("Limb", Vector3(-3, 0, 0), 0, body);
    auto* limbCollider = limb->addComponent<SphereCollider>();
    limb->addComponent<ContactLog>(journal);
    EXPECT_EQ(limbCollider->attachedRigidbody(), rigidbody);

    rigidbody->movePosition(Vector3::zero());
    scene.step();
    EXPECT_EQ(journal, (Journal{"1 Limb.onTriggerEnter(Gate)", "1 Body.onTriggerEnter(Gate)"}));
}

TEST(TriggerReports, OnlyComponentsWhoseHookMaskAsksAreCalled) {
    GateScene scene;
    Journal unasked;
    // The generic path takes the mask from the caller: none here, so the hooks it overrides stay silent.
    scene.gate->gameObject().addComponent(std::make_unique<ContactLog>(unasked), 0);
    scene.ballInside();
    scene.step();
    EXPECT_TRUE(unasked.empty());
    EXPECT_EQ(scene.journal, (Journal{"2 Gate.onTriggerStay(Ball)", "2 Ball.onTriggerStay(Gate)"}));
}

// The rule for a collider that leaves the simulation while inside a trigger: disabled or
// deactivated, it is reported as having left in the next step (to whoever still listens);
// destroyed, it can't be handed to anyone and its contacts end silently.
TEST(TriggerReports, ColliderLeavingTheSimulationInsideATrigger) {
    struct Case {
        const char* name;
        std::function<void(GateScene&)> leave;
        Journal expected;
    };
    const Case cases[] = {
        {"ball's collider disabled", [](GateScene& s) { s.ball->setEnabled(false); },
         {"2 Gate.onTriggerExit(Ball)", "2 Ball.onTriggerExit(Gate)"}},
        {"ball deactivated", [](GateScene& s) { s.ball->gameObject().setActive(false); },
         {"2 Gate.onTriggerExit(Ball)"}},
        {"ball destroyed", [](GateScene& s) { destroy(&s.ball->gameObject()); }, {}},
        {"gate deactivated", [](GateScene& s) { s.gate->gameObject().setActive(false); },
         {"2 Ball.onTriggerExit(Gate)"}},
        {"gate destroyed", [](GateScene& s) { destroy(&s.gate->gameObject()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateScene scene;
        scene.ballInside();
        c.leave(scene);
        scene.step(3);  // nothing more after the exit
        EXPECT_EQ(scene.journal, c.expected);
    }
}

TEST(TriggerReports, ComingBackInsideIsANewEnterAndBriefAbsencesWithinAFrameGoUnnoticed) {
    GateScene scene;
    scene.ballInside();
    scene.ball->gameObject().setActive(false);
    scene.ball->gameObject().setActive(true);  // back before any step
    scene.step();
    EXPECT_EQ(scene.journal, (Journal{"2 Gate.onTriggerStay(Ball)", "2 Ball.onTriggerStay(Gate)"}));
    scene.journal.clear();

    scene.ball->setEnabled(false);
    scene.step();
    scene.ball->setEnabled(true);
    scene.step();
    EXPECT_EQ(scene.journal, (Journal{"3 Gate.onTriggerExit(Ball)", "3 Ball.onTriggerExit(Gate)",
                                      "4 Gate.onTriggerEnter(Ball)", "4 Ball.onTriggerEnter(Gate)"}));
}

TEST(TriggerReports, LayersThatDontCollideDontReportUntilTheyDoAgain) {
    GateScene scene;
    scene.gate->gameObject().setLayer(12);
    scene.ball->gameObject().setLayer(31);
    scene.physics.setLayerCollision(12, 31, false);
    EXPECT_FALSE(scene.physics.layersCollide(31, 12));
    scene.ball->transform().setPosition(Vector3::zero());
    scene.step(2);
    EXPECT_TRUE(scene.journal.empty());

    scene.physics.setLayerCollision(31, 12, true);
    scene.step();
    EXPECT_EQ(scene.journal, (Journal{"3 Gate.onTriggerEnter(Ball)", "3 Ball.onTriggerEnter(Gate)"}));
}

TEST(TriggerReports, TwoStaticCollidersNeverMeetButAMovedOneDoes) {
    GateScene scene;
    scene.ball->transform().setPosition(Vector3::zero());
    // Not moved since it joined the world: static, like the gate.
    scene.ball->setEnabled(false);
    scene.ball->setEnabled(true);
    scene.step(2);
    EXPECT_TRUE(scene.journal.empty());

    scene.ball->transform().setPosition(Vector3(0.1f, 0, 0));
    scene.step();
    EXPECT_EQ(scene.journal, (Journal{"3 Gate.onTriggerEnter(Ball)", "3 Ball.onTriggerEnter(Gate)"}));
}

TEST(TriggerReports, AHookMayDestroyTheOtherSideWithoutItBeingReportedAgain) {
    class Consume : public Component {
    public:
        void onTriggerEnter(Collider& other) override { destroy(&other.gameObject()); }
    };
    GateScene scene;
    scene.gate->gameObject().addComponent<Consume>();
    scene.ball->gameObject().addComponent<Slide>(0.3f);
    scene.step(8);
    // The gate's log runs before the consumer, the ball's after it: the ball is gone by then.
    EXPECT_EQ(scene.journal, (Journal{"6 Gate.onTriggerEnter(Ball)"}));
}
