#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/mesh_collider.h"

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Journal;
using physics_test::only;
using physics_test::PhysicsScene;

namespace {

// Keeps a copy of the first collision enter it hears about.
class FirstImpact : public Component {
public:
    struct Seen {
        Collider* collider;
        Rigidbody* rigidbody;
        Collider* thisCollider;
        std::vector<ContactPoint> contacts;
        Vector3 relativeVelocity;
        Vector3 impulse;
    };
    std::optional<Seen> seen;
    void onCollisionEnter(const Collision& c) override {
        if (!seen) {
            seen = Seen{c.collider, c.rigidbody, c.thisCollider, {c.contacts.begin(), c.contacts.end()},
                        c.relativeVelocity, c.impulse};
        }
    }
};

// A 1 m crate falling onto a static ground whose top is at y = 0.
struct DropScene : PhysicsScene {
    Journal journal;
    BoxCollider* ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    BoxCollider* crate = box("Crate", Vector3(0, 1.5f, 0), Vector3(1, 1, 1));
    Rigidbody* body = crate->gameObject().addComponent<Rigidbody>();
    FirstImpact* crateImpact = crate->gameObject().addComponent<FirstImpact>();
    FirstImpact* groundImpact = ground->gameObject().addComponent<FirstImpact>();

    DropScene() {
        ground->gameObject().addComponent<ContactLog>(journal);
        crate->gameObject().addComponent<ContactLog>(journal);
    }
};

}  // namespace

TEST(CollisionReports, ALandingCrateReportsWhereAndHowHardItHitToBothSides) {
    DropScene scene;
    scene.step(40);
    ASSERT_TRUE(scene.crateImpact->seen);
    const FirstImpact::Seen& crate = *scene.crateImpact->seen;
    EXPECT_EQ(crate.collider, scene.ground);
    EXPECT_EQ(crate.rigidbody, nullptr);
    EXPECT_EQ(crate.thisCollider, scene.crate);
    ASSERT_FALSE(crate.contacts.empty());
    for (const ContactPoint& contact : crate.contacts) {
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::abs(contact.point.x), 0.5f + 1e-3f);
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-4f);  // from the ground towards the crate
        EXPECT_LT(contact.separation, 0.0f);
        EXPECT_EQ(contact.thisCollider, scene.crate);
        EXPECT_EQ(contact.otherCollider, scene.ground);
    }
    // About 1 m of fall: the ground comes up at the crate at over 4 m/s.
    EXPECT_GT(crate.relativeVelocity.y, 4.0f);
    EXPECT_GT(crate.impulse.y, 0.0f);

    ASSERT_TRUE(scene.groundImpact->seen);
    const FirstImpact::Seen& ground = *scene.groundImpact->seen;
    EXPECT_EQ(ground.collider, scene.crate);
    EXPECT_EQ(ground.rigidbody, scene.body);
    ASSERT_EQ(ground.contacts.size(), crate.contacts.size());
    EXPECT_NEAR(ground.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(ground.contacts[0].thisCollider, scene.ground);
    EXPECT_FLOAT_EQ(ground.relativeVelocity.y, -crate.relativeVelocity.y);
    EXPECT_FLOAT_EQ(ground.impulse.y, -crate.impulse.y);

    // It comes to rest on the ground.
    EXPECT_NEAR(scene.crate->transform().position().y, 0.5f, 0.02f);
}

TEST(CollisionReports, ACrateThrownOffTheGroundReportsAnExitToBothSides) {
    DropScene scene;
    scene.step(40);
    ASSERT_EQ(scene.journal.back(), "40 Crate.onCollisionStay(Ground)");
    scene.journal.clear();
    scene.body->setVelocity(Vector3(0, 6, 0));
    scene.step(3);
    // Solid contacts are the ones a step's solver worked on: step 41 starts with the crate on the
    // ground (and pushes it off), step 42 finds the two apart.
    EXPECT_EQ(scene.journal, (Journal{"41 Ground.onCollisionStay(Crate)", "41 Crate.onCollisionStay(Ground)",
                                      "42 Ground.onCollisionExit(Crate)", "42 Crate.onCollisionExit(Ground)"}));
}

TEST(CollisionReports, RestingBodiesOfEveryShapeStayInContactWithoutFlicker) {
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        PhysicsScene scene;
        Journal journal;
        scene.box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
        GameObject* thing = scene.object("Thing", Vector3(0.2f, 1.2f, 0));
        if (shape == 0) thing->addComponent<BoxCollider>();
        if (shape == 1) thing->addComponent<SphereCollider>();
        if (shape == 2) thing->addComponent<CapsuleCollider>()->setDirection(CapsuleCollider::kX);
        thing->addComponent<Rigidbody>();
        thing->addComponent<ContactLog>(journal);
        scene.step(150);
        EXPECT_NEAR(thing->transform().position().y, 0.5f, 1e-3f);
        EXPECT_EQ(only(journal, "onCollisionEnter").size(), 1u);
        EXPECT_TRUE(only(journal, "onCollisionExit").empty());
        EXPECT_EQ(journal.back(), "150 Thing.onCollisionStay(Ground)");
    }
}

TEST(CollisionReports, CollidersMovedByGameCodeMakeNoSolidContactsWithStaticOnes) {
    PhysicsScene scene;
    Journal journal;
    scene.box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))->gameObject().addComponent<ContactLog>(journal);
    // A collider without a rigidbody that game code moves into the ground: kinematic, and
    // nothing can push either of them, so there's no contact to report.
    BoxCollider* slab = scene.box("Slab", Vector3(0, 3, 0), Vector3(1, 1, 1));
    slab->gameObject().addComponent<ContactLog>(journal);
    slab->transform().setPosition(Vector3(0, 0, 0));
    scene.step(2);
    EXPECT_TRUE(journal.empty());
}

TEST(CollisionReports, ABodyLandsOnATriangleMesh) {
    PhysicsScene scene;
    Journal journal;
    auto* floor = scene.object("Floor", Vector3::zero())->addComponent<MeshCollider>();
    const Vector3 vertices[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    floor->setMesh(vertices, indices);
    SphereCollider* ball = scene.sphere("Ball", Vector3(1, 2, 1), 0.5f);
    ball->gameObject().addComponent<Rigidbody>();
    ball->gameObject().addComponent<ContactLog>(journal);
    scene.step(60);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-2f);
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(journal.front().find("Ball.onCollisionEnter(Floor)"), std::string::npos);
}

// Each collider of a body is on its own object's layer, also for what it collides with.
TEST(CollisionReports, EachColliderOfABodyCollidesByItsOwnLayer) {
    constexpr int kFoot = 9;
    constexpr int kGround = 10;
    for (bool footMeetsGround : {true, false}) {
        SCOPED_TRACE(footMeetsGround);
        PhysicsScene scene;
        scene.physics.setLayerCollision(kFoot, kGround, footMeetsGround);
        scene.box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), kGround);
        GameObject* body = scene.object("Body", Vector3(0, 3, 0));
        body->addComponent<BoxCollider>();
        body->addComponent<Rigidbody>();
        scene.object("Foot", Vector3(0, 2, 0), kFoot, body)->addComponent<SphereCollider>();
        scene.step(80);
        // Standing on its foot, or with the foot through the ground and the box on it.
        EXPECT_NEAR(body->transform().position().y, footMeetsGround ? 1.5f : 0.5f, 2e-2f);
    }
}
