/*
 * Checks what the physics queries report: single and collected raycasts, sphere casts, overlaps
 * and collider bounds. Each test places a few colliders whose distances can be worked out by hand,
 * then compares hits, counts and order with those numbers. Queries work on a scene that has never
 * stepped, but a later change to a transform reaches raycasts only after syncTransforms() or a
 * step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsScene;

namespace {

constexpr int kEnemy = 9;
// The highest bit of the 32-bit mask, so the cases that keep or drop this layer also cover the
// edge of the mask.
constexpr int kTop = 31;

// Turns a miss into a word, so a table row can expect "nothing" just as it expects a collider's
// name.
std::string nameOf(const Collider* collider) { return collider ? collider->name() : "nothing"; }

// Along the y axis, from the top down: a trigger "Zone" around y = 8, a box "Top" on layer 31
// (top face y = 6.5), a box "Enemy" on layer 9 (top face 5.5) and the ground (top face 0).
struct Column : PhysicsScene {
    // These initializers can call box() because the PhysicsScene base, with its world and physics,
    // is complete before any member of Column is built.
    BoxCollider* zone = box("Zone", Vector3(0, 8, 0), Vector3(2, 1, 2));
    BoxCollider* top = box("Top", Vector3(0, 6, 0), Vector3(1, 1, 1), kTop);
    BoxCollider* enemy = box("Enemy", Vector3(0, 5, 0), Vector3(1, 1, 1), kEnemy);
    BoxCollider* ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Column() { zone->setTrigger(true); }
};

}  // namespace

TEST(Raycast, MeetsTheNearestColliderTheMaskAndTriggerFlagAllow) {
    Column scene;
    const Vector3 down = Vector3::down();
    struct Case {
        Vector3 origin;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* expected;
        float distance;
    };
    const uint32_t all = Layers::kAll;
    // From y = 10 the expected distance is 10 minus the top face: Zone 8.5 gives 1.5, Top 6.5
    // gives 3.5, Enemy 5.5 gives 4.5 and Ground 0 gives 10. A collider has to pass both filters:
    // with only the kTop bit set, Zone on layer 0 stays out although triggers are allowed. The
    // ground reaches x = 10, so x = 5 still meets it and x = 30 doesn't.
    const Case cases[] = {
        {{0, 10, 0}, PhysicsWorld::kInfinity, all, false, "Top", 3.5f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, all, true, "Zone", 1.5f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, all & ~Layers::bit(kTop), false, "Enemy", 4.5f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, all & ~Layers::bit(kTop) & ~Layers::bit(kEnemy), false, "Ground", 10.0f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, Layers::bit(kTop), true, "Top", 3.5f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, Layers::bit(kEnemy), false, "Enemy", 4.5f},
        {{0, 10, 0}, 3.4f, all, false, "nothing", 0},                      // stops short of Top
        {{0, 10, 0}, 3.6f, all, false, "Top", 3.5f},
        {{0, 10, 0}, PhysicsWorld::kInfinity, 0, true, "nothing", 0},    // empty mask
        {{5, 10, 0}, PhysicsWorld::kInfinity, all, true, "Ground", 10.0f},  // beside the column
        {{0, 5000, 0}, PhysicsWorld::kInfinity, Layers::bit(0), false, "Ground", 5000.0f},
        {{30, 10, 0}, PhysicsWorld::kInfinity, all, true, "nothing", 0},  // misses everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " from y " + std::to_string(c.origin.y) + " mask " + std::to_string(c.mask));
        const auto hit = scene.physics.raycast(c.origin, down, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(nameOf(hit ? hit->collider : nullptr), c.expected);
        if (!hit) continue;
        // Float precision shrinks with size, so the allowance grows with distance: about 0.001 for
        // the short rays and 0.006 for the one of 5000.
        const float tolerance = 1e-3f + c.distance * 1e-6f;
        EXPECT_NEAR(hit->distance, c.distance, tolerance);
        EXPECT_NEAR(hit->point.y, c.origin.y - c.distance, tolerance);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }
    // A direction of any length works; none at all meets nothing.
    EXPECT_EQ(nameOf(scene.physics.raycast({0, 10, 0}, Vector3(0, -7, 0))->collider), "Top");
    EXPECT_FALSE(scene.physics.raycast({0, 10, 0}, Vector3::zero()));
}

TEST(Raycast, AllHitsComeNearestFirstIntoTheCallersBuffer) {
    Column scene;
    std::array<RaycastHit, 2> two;
    // The ray crosses three solid boxes, but the result is 2: the count is what was written, and
    // the nearest hits are the ones kept.
    EXPECT_EQ(scene.physics.raycastAll({0, 10, 0}, Vector3::down(), 100, Layers::kAll, false, two), 2u);
    EXPECT_EQ(nameOf(two[0].collider), "Top");
    EXPECT_EQ(nameOf(two[1].collider), "Enemy");
    std::array<RaycastHit, 8> eight;
    // Asserted because eight[3] below holds a hit only if all four colliders were found.
    ASSERT_EQ(scene.physics.raycastAll({0, 10, 0}, Vector3::down(), 100, Layers::kAll, true, eight), 4u);
    EXPECT_EQ(nameOf(eight[0].collider), "Zone");
    EXPECT_EQ(nameOf(eight[3].collider), "Ground");
    EXPECT_NEAR(eight[3].distance, 10.0f, 1e-3f);
}

TEST(Raycast, SeesScaledRotatedAndMovedColliders) {
    PhysicsScene scene;
    BoxCollider* crate = scene.box("Crate", Vector3(0, 0, 10), Vector3(1, 1, 1));
    crate->transform().setLocalScale(Vector3(4, 4, 4));
    scene.physics.syncTransforms();
    // Scaled by 4, the unit box reaches 2 from its centre, so its near face is at 10 - 2 = 8.
    EXPECT_NEAR(scene.physics.raycast(Vector3::zero(), Vector3::forward())->distance, 8.0f, 1e-3f);

    // Turned 45 degrees, a corner faces the ray (which passes 0.1 beside it).
    crate->transform().setLocalScale(Vector3::one());
    crate->transform().setRotation(Quaternion::euler(0, 45, 0));
    scene.physics.syncTransforms();
    const Vector3 origin(0.1f, 0, 0);
    // The corner reaches sqrt(0.5), about 0.707, from the centre. The faces beside it slope at 45
    // degrees, so passing 0.1 to the side loses 0.1 of that: the gap is 0.607 and the hit lies at
    // about 9.393.
    const float cornerGap = std::sqrt(0.5f) - 0.1f;
    EXPECT_NEAR(scene.physics.raycast(origin, Vector3::forward())->distance, 10.0f - cornerGap, 1e-3f);

    // Moves count once a step (or syncTransforms) has seen them.
    crate->transform().setPosition(Vector3(0, 0, 20));
    // The transform already says z = 20, yet the ray still meets the box at its old place.
    EXPECT_NEAR(scene.physics.raycast(origin, Vector3::forward())->distance, 10.0f - cornerGap, 1e-3f);
    scene.step();
    EXPECT_NEAR(scene.physics.raycast(origin, Vector3::forward())->distance, 20.0f - cornerGap, 1e-3f);
}

TEST(Raycast, NamesTheColliderOfABodyThatWasHit) {
    PhysicsScene scene;
    GameObject* body = scene.object("Body", Vector3(0, 0, 10));
    body->addComponent<Rigidbody>()->setUseGravity(false);
    body->addComponent<BoxCollider>();
    GameObject* head = scene.object("Head", Vector3(0, 2, 10), kEnemy, body);
    auto* headCollider = head->addComponent<SphereCollider>();
    // Head has no Rigidbody of its own, so its collider belongs to the one on its parent. Hits
    // still name the child's collider, and masks go by the child's own layer.
    EXPECT_EQ(headCollider->attachedRigidbody(), body->getComponent<Rigidbody>());

    EXPECT_EQ(nameOf(scene.physics.raycast(Vector3(0, 2, 0), Vector3::forward())->collider), "Head");
    EXPECT_EQ(nameOf(scene.physics.raycast(Vector3::zero(), Vector3::forward())->collider), "Body");
    EXPECT_FALSE(scene.physics.raycast(Vector3(0, 2, 0), Vector3::forward(), 100, ~Layers::bit(kEnemy)));
    std::array<Collider*, 4> found{};
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(0, 1, 10), 3, Layers::bit(kEnemy), false, found), 1u);
    EXPECT_EQ(found[0], headCollider);
}

TEST(Raycast, MeetsTriangleMeshes) {
    PhysicsScene scene;
    GameObject* floor = scene.object("Floor", Vector3(0, 1, 0));
    auto* mesh = floor->addComponent<MeshCollider>();
    const Vector3 vertices[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles form a 10 x 10 square, both wound so that (second - first) x (third - first)
    // points up, towards the ray. The ray at x = z = 1 falls on the diagonal they share.
    const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    mesh->setMesh(vertices, indices);
    const auto hit = scene.physics.raycast(Vector3(1, 10, 1), Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    // The vertices are local to the floor at y = 1, so the surface is 10 - 1 = 9 below the origin.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(mesh->bounds().center.y, 1.0f, 1e-6f);

    const uint32_t broken[] = {0, 1, 7};
    mesh->setMesh(vertices, broken);
    EXPECT_TRUE(scene.world.log().containsPrefix("MeshCollider on 'Floor': index 7 is past the last vertex"));
    // The refused mesh doesn't leave the earlier one in place: the collider is no longer met at
    // all.
    EXPECT_FALSE(scene.physics.raycast(Vector3(1, 10, 1), Vector3::down()));
}

TEST(SphereCast, SweepsTheRadiusAlongTheRay) {
    PhysicsScene scene;
    scene.sphere("Post", Vector3::zero(), 0.5f, kEnemy);
    // 0.3 beside the post: a ray passes, a sphere of radius 0.5 meets it when the centres are
    // 1 apart, 0.6 before the post along the way.
    const Vector3 origin(0.8f, 0, -5);
    EXPECT_FALSE(scene.physics.raycast(origin, Vector3::forward(), 10));
    const auto hit = scene.physics.sphereCast(origin, 0.5f, Vector3::forward(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(nameOf(hit->collider), "Post");
    // The radii add up to 1 and the sideways offset is 0.8, so the centres meet that distance at z
    // = -sqrt(1 - 0.64) = -0.6, after 5 - 0.6 = 4.4. With equal radii the contact point is halfway
    // between the centres, at (0.4, 0, -0.3), and the normal points from the post to the sphere.
    EXPECT_NEAR(hit->distance, 4.4f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 0.4f, 1e-3f);
    EXPECT_NEAR(hit->point.z, -0.3f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, 0.8f, 1e-3f);
    EXPECT_FALSE(scene.physics.sphereCast(origin, 0.5f, Vector3::forward(), 4.3f));
    // Casts that start inside the post don't meet it.
    EXPECT_FALSE(scene.physics.sphereCast(Vector3(0.2f, 0, 0), 0.5f, Vector3::forward(), 10));
    EXPECT_FALSE(scene.physics.raycast(Vector3(0.2f, 0, 0), Vector3::forward(), 10));
    EXPECT_FALSE(scene.physics.sphereCast(origin, 0.5f, Vector3::forward(), 10, ~Layers::bit(kEnemy)));
}

TEST(Overlap, FillsTheCallersBufferInCreationOrderAndCapsTheCount) {
    PhysicsScene scene;
    std::vector<SphereCollider*> row;
    // S0 to S4 stand at x = 0 to 4. S4 is on the enemy layer and S2 becomes a trigger, so each
    // filter drops a known sphere.
    for (int i = 0; i < 5; ++i) row.push_back(scene.sphere("S" + std::to_string(i), Vector3(float(i), 0, 0), 0.25f, i == 4 ? kEnemy : 0));
    row[2]->setTrigger(true);

    std::array<Collider*, 3> three{};
    // All five overlap, but the count stops at the buffer's size.
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(2, 0, 0), 10, Layers::kAll, true, three), 3u);
    EXPECT_EQ(three, (std::array<Collider*, 3>{row[0], row[1], row[2]}));
    std::array<Collider*, 8> eight{};
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(2, 0, 0), 10, Layers::kAll, false, eight), 4u);  // no trigger
    // With trigger S2 left out the order is S0, S1, S3, S4, which puts S3 in slot 2.
    EXPECT_EQ(eight[2], row[3]);
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(2, 0, 0), 10, Layers::bit(kEnemy), true, eight), 1u);
    EXPECT_EQ(eight[0], row[4]);
    // Reaching into S1 (0.25 + 0.5 > 0.7) but not S0 or S2; touching alone doesn't count.
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(1, 0.7f, 0), 0.5f, Layers::kAll, true, eight), 1u);
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(1, 1.0f, 0), 0.75f, Layers::kAll, true, eight), 0u);
    // An empty buffer gives 0 even though S1 is right there, so 0 doesn't prove that the place is
    // free.
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(1, 0, 0), 0.4f, Layers::kAll, true, std::span<Collider*>{}), 0u);

    // A thin box along x covers the whole row; turned 90 degrees about y it covers only S2.
    EXPECT_EQ(scene.physics.overlapBox(Vector3(2, 0, 0), Vector3(3, 0.1f, 0.1f), Quaternion::identity(), Layers::kAll,
                                       true, eight),
              5u);
    EXPECT_EQ(scene.physics.overlapBox(Vector3(2, 0, 0), Vector3(3, 0.1f, 0.1f), Quaternion::euler(0, 90, 0),
                                       Layers::kAll, true, eight),
              1u);
    EXPECT_EQ(eight[0], row[2]);

    // S3 is 0.5 away: 0.25 + 0.3 reaches it, 0.25 + 0.2 doesn't.
    EXPECT_TRUE(scene.physics.checkSphere(Vector3(3, 0.5f, 0), 0.3f));
    EXPECT_FALSE(scene.physics.checkSphere(Vector3(3, 0.5f, 0), 0.2f));
    EXPECT_FALSE(scene.physics.checkSphere(Vector3(2, 0, 0), 0.3f));  // only the trigger is there
    EXPECT_TRUE(scene.physics.checkSphere(Vector3(2, 0, 0), 0.3f, Layers::kAll, true));

    // Disabled and destroyed colliders are out of every query at once.
    row[0]->setEnabled(false);
    // row[1] must not be used after this.
    destroy(&row[1]->gameObject());
    EXPECT_EQ(scene.physics.overlapSphere(Vector3(2, 0, 0), 10, Layers::kAll, true, eight), 3u);
    EXPECT_EQ(eight[0], row[2]);
}

TEST(ColliderBounds, CoverTheShapeAsItsTransformPlacesIt) {
    PhysicsScene scene;
    BoxCollider* box = scene.box("Box", Vector3(1, 2, 3), Vector3(2, 2, 2));
    box->transform().setRotation(Quaternion::euler(0, 45, 0));
    box->setCenter(Vector3(0, 1, 0));
    const float diagonal = std::sqrt(2.0f);
    // The object's y of 2 plus the centre offset of 1 gives 3, as a turn about y leaves that
    // offset alone. bounds() shows the new rotation without syncTransforms().
    EXPECT_NEAR(box->bounds().center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(box->bounds().extents.x, diagonal, 1e-5f);
    EXPECT_NEAR(box->bounds().extents.y, 1.0f, 1e-5f);

    SphereCollider* sphere = scene.sphere("Sphere", Vector3::zero(), 0.5f);
    sphere->transform().setLocalScale(Vector3(1, 3, 2));
    EXPECT_EQ(sphere->bounds().extents, Vector3(1.5f, 1.5f, 1.5f));  // the largest axis of the scale

    auto* capsule = scene.object("Capsule", Vector3::zero())->addComponent<CapsuleCollider>();
    capsule->setDirection(CapsuleCollider::kZ);
    // The height of 2 includes the round caps, so half of it, 1, is the extent along z, with the
    // radius of 0.5 across.
    EXPECT_EQ(capsule->bounds().extents, Vector3(0.5f, 0.5f, 1.0f));
    // A point exactly on the boundary counts as inside.
    EXPECT_TRUE(capsule->bounds().contains(Vector3(0, 0, -1)));
    EXPECT_FALSE(capsule->bounds().contains(Vector3(0, 0, -1.01f)));
}
