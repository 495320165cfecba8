// SphereProbe and BoxProbe: their world shapes, point tests, and overlap queries into the
// caller's buffer.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/layers.h"
#include "engine/math/quaternion.h"
#include "game/physics/box_probe.h"
#include "game/physics/sphere_probe.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::BoxProbe;
using game::SphereProbe;
using physics_tests::PhysicsTest;

namespace {

class PhysicsProbeTest : public PhysicsTest {};

// Compares component by component with a small tolerance, because scaled and turned positions
// carry rounding.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST_F(PhysicsProbeTest, SphereTakesItsPlacementAndLargestScaleAndIsStrictAtItsRadius) {
    GameObject* holder = object("Holder", Vector3(1, 2, 3));
    holder->transform().setLocalScale(Vector3(2, 3, -5));
    auto* sphereProbe = holder->addComponent<SphereProbe>();
    sphereProbe->position = Vector3(1, 0, 0);
    sphereProbe->radius = 0.5f;
    // The offset is scaled by the holder before it is added: x is 1 + 1 * 2 = 3, while y and z
    // have no offset and stay at 2 and 3.
    expectNear(sphereProbe->worldPosition(), Vector3(3, 2, 3));
    EXPECT_FLOAT_EQ(sphereProbe->worldRadius(), 1.5f);  // the signed largest: 3, not |-5|
    // The centre is at y = 2, so this point is 1.49 away and the next one exactly 1.5.
    EXPECT_TRUE(sphereProbe->pointInside(Vector3(3, 3.49f, 3)));
    EXPECT_FALSE(sphereProbe->pointInside(Vector3(3, 3.5f, 3)));  // exactly on the radius
}

TEST_F(PhysicsProbeTest, BoxPointTestUsesTheWorldAxisBoxWhileQueriesUseTheTurnedBox) {
    GameObject* holder = object("Holder");
    holder->transform().setRotation(Quaternion::euler(0, 45, 0));
    auto* boxProbe = holder->addComponent<BoxProbe>();
    boxProbe->size = Vector3(2, 2, 2);
    boxProbe->layerMask = Layers::kAll;
    expectNear(boxProbe->worldHalfExtents(), Vector3(1, 1, 1));
    // A turn of 45 degrees about y takes forward (0, 0, 1) to (sin 45, 0, cos 45).
    expectNear(boxProbe->direction(), Vector3(0.70710678f, 0, 0.70710678f));
    // Inside the world-axis box but outside the turned one (|x| + |z| > sqrt 2), and the other way round.
    const Vector3 corner(0.95f, 0, 0.95f);
    // Along x the turned box reaches sqrt 2, about 1.414, so 1.3 is inside it although it is past
    // the world-axis face at 1.
    const Vector3 tip(1.3f, 0, 0);
    EXPECT_TRUE(boxProbe->pointInside(corner));
    EXPECT_TRUE(boxProbe->pointInside(Vector3(1, 1, 1)));  // faces included
    EXPECT_FALSE(boxProbe->pointInside(tip));

    // The corner has |x| + |z| = 1.9, which puts it about 0.34 outside the turned face. The radius
    // of 0.05 is too small to bridge that gap.
    SphereCollider* atCorner = sphere("AtCorner", corner, 0.05f);
    step();
    EXPECT_EQ(boxProbe->probeForCollider(), nullptr);
    atCorner->transform().setPosition(tip);
    step();
    EXPECT_EQ(boxProbe->probeForCollider(), atCorner);
}

TEST_F(PhysicsProbeTest, QueriesFillTheBufferWithMaskedCollidersTriggersIncluded) {
    auto* sphereProbe = object("Holder")->addComponent<SphereProbe>();
    sphereProbe->radius = 3.0f;
    // Layer 30 is left out on purpose so that "OtherLayer", well within reach, is rejected by the
    // mask alone. "Far" has the right layer but begins at x = 9.5, beyond the radius of 3.
    sphereProbe->layerMask = Layers::bit(31) | Layers::bit(4);
    SphereCollider* solid = sphere("Solid", Vector3(1, 0, 0), 0.5f, 31);
    SphereCollider* trigger = sphere("Trigger", Vector3(-1, 0, 0), 0.5f, 4);
    trigger->setTrigger(true);
    sphere("OtherLayer", Vector3(0, 1, 0), 0.5f, 30);
    sphere("Far", Vector3(10, 0, 0), 0.5f, 31);
    step();

    std::array<Collider*, 4> results{};
    EXPECT_EQ(sphereProbe->probeForAllColliders(results), 2);
    EXPECT_EQ(results[0], solid);  // in the order they joined the world
    EXPECT_EQ(results[1], trigger);
    std::array<Collider*, 1> one{};
    // The result is the number written, not the number found: two colliders match, but a buffer of
    // one gives 1 and an empty buffer gives 0.
    EXPECT_EQ(sphereProbe->probeForAllColliders(one), 1);
    EXPECT_EQ(sphereProbe->probeForAllColliders({}), 0);

    sphereProbe->layerMask = Layers::bit(3);
    EXPECT_EQ(sphereProbe->probeForCollider(), nullptr);
}
