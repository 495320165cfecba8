/*
 * Runs one busy physics scene twice in the same process and demands identical results, down to the
 * last bit of each float. runPile builds a fresh scene, steps it and returns the final placements
 * together with the contact reports gathered on the way. The test then compares the two outcomes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Journal;
using physics_test::PhysicsScene;

namespace {

struct Outcome {
    std::vector<float> placements;  // position and rotation of every body, in creation order
    // Compared line by line, so the order of the callbacks must repeat as well as their content.
    Journal reports;
};

// A few boxes and a capsule tumbling onto each other and the ground, one of them through a
// trigger, for two seconds.
Outcome runPile() {
    PhysicsScene scene;
    Outcome outcome;
    scene.box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    BoxCollider* zone = scene.box("Zone", Vector3(0, 1, 0), Vector3(3, 2, 3));
    zone->setTrigger(true);
    zone->gameObject().addComponent<ContactLog>(outcome.reports);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 5; ++i) {
        // Heights run from 1.0 to 5.8 while x shifts from -0.6 to 0.6, so the boxes land
        // off-centre and topple.
        const Vector3 at(0.3f * float(i) - 0.6f, 1.0f + 1.2f * float(i), 0.2f * float(i % 2));
        Collider* collider = scene.box("Box" + std::to_string(i), at, Vector3(1, 1, 1));
        collider->transform().setRotation(Quaternion::euler(10.0f * float(i), 25.0f * float(i), 0));
        collider->gameObject().addComponent<ContactLog>(outcome.reports);
        bodies.push_back(collider->gameObject().addComponent<Rigidbody>());
    }
    GameObject* capsule = scene.object("Capsule", Vector3(0.4f, 8, 0.1f));
    capsule->addComponent<CapsuleCollider>()->setRadius(0.3f);
    bodies.push_back(capsule->addComponent<Rigidbody>());
    bodies.back()->setVelocity(Vector3(1, 0, 0.5f));
    scene.step(100);
    for (Rigidbody* body : bodies) {
        const Vector3 p = body->transform().position();
        const Quaternion q = body->transform().rotation();
        // Seven floats for each body, so index 1 is the height of Box0.
        outcome.placements.insert(outcome.placements.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return outcome;
}

}  // namespace

TEST(Determinism, TheSameSceneRunTwiceEndsBitForBitTheSame) {
    const Outcome first = runPile();
    const Outcome second = runPile();
    // Must be fatal and come first, because memcmp reads as many bytes from the second buffer as
    // the first one holds.
    ASSERT_EQ(first.placements.size(), second.placements.size());
    // Compares bytes because == would let 0.0 pass for -0.0.
    EXPECT_EQ(std::memcmp(first.placements.data(), second.placements.data(), first.placements.size() * sizeof(float)), 0);
    EXPECT_EQ(first.reports, second.reports);
    // The pile did something: bodies fell and met the zone.
    EXPECT_LT(first.placements[1], 1.5f);
    EXPECT_FALSE(first.reports.empty());
}
