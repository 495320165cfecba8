// Raycast: the ray description, casts through the physics world, the plane test and the screen
// ray through the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/layers.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/foundation/raycast.h"
#include "tests/game/physics/physics_fixture.h"

using namespace engine;
using game::Raycast;
using physics_tests::PhysicsTest;

namespace {

class RaycastTest : public PhysicsTest {};

// A screen of the test's size for as long as it lives.
struct ScreenSize {
    ScreenSize(int width, int height) { Screen::setSize(width, height); }
    // The screen size is static state that outlives a test, so it is put back even when a failed
    // ASSERT leaves the test early.
    ~ScreenSize() { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

}  // namespace

TEST(RaycastValue, ConstructorsFillTheDefaults) {
    const Raycast three(Vector3(1, 2, 3), Vector3(0, 0, 2), 7.0f);
    EXPECT_EQ(three.layerMask, Layers::kAll);
    EXPECT_FALSE(three.hitTriggers);
    EXPECT_EQ(three.maxDistance, 7.0f);
    const Raycast masked(Vector3(), Vector3(1, 0, 0), 2.0f, Layers::bit(31));
    EXPECT_EQ(masked.layerMask, 0x80000000u);
    // A Ray hands over its direction at unit length, (0, 3, 0) becoming (0, 1, 0), and has no
    // length of its own, so the reach becomes infinite.
    const Raycast fromRay(Ray(Vector3(1, 0, 0), Vector3(0, 3, 0)), Layers::bit(2));
    EXPECT_EQ(fromRay.origin, Vector3(1, 0, 0));
    EXPECT_EQ(fromRay.direction, Vector3(0, 1, 0));
    EXPECT_TRUE(std::isinf(fromRay.maxDistance));
    EXPECT_EQ(fromRay.layerMask, Layers::bit(2));
    EXPECT_EQ(Raycast(Ray()).layerMask, Layers::kAll);
}

// Three unit boxes stand in line along z, and a hit lands on the front face, half a unit before
// the centre: 1.5 for the trigger, 4.5 for the near box and 9.5 for the far one.
TEST_F(RaycastTest, HitsTheNearestColliderOnTheMaskedLayersWithinReach) {
    BoxCollider* near = box("Near", Vector3(0, 0, 5), Vector3(1, 1, 1), 30);
    BoxCollider* far = box("Far", Vector3(0, 0, 10), Vector3(1, 1, 1), 31);
    BoxCollider* trigger = box("Trigger", Vector3(0, 0, 2), Vector3(1, 1, 1), 31);
    trigger->setTrigger(true);
    step();

    struct Case {
        const char* name;
        Raycast ray;
        Collider* expected;
        float pointZ;
    };
    // Triggers are skipped unless asked for, which is why the closest box of the three is the
    // answer in this case only.
    Raycast withTriggers(Vector3(), Vector3::forward(), 100.0f, Layers::bit(31));
    withTriggers.hitTriggers = true;
    // "too short" ends at 4, before the near face at 4.5, and passes through the trigger at 1.5
    // without a hit. An empty mask and a zero direction are valid input and simply miss.
    const Case cases[] = {
        {"every layer", Raycast(Vector3(), Vector3::forward(), 100.0f), near, 4.5f},
        {"bit 31 only", Raycast(Vector3(), Vector3::forward(), 100.0f, Layers::bit(31)), far, 9.5f},
        {"bit 31 with triggers", withTriggers, trigger, 1.5f},
        {"too short", Raycast(Vector3(), Vector3::forward(), 4.0f), nullptr, 0.0f},
        {"no layers", Raycast(Vector3(), Vector3::forward(), 100.0f, 0u), nullptr, 0.0f},
        {"zero direction", Raycast(Vector3(), Vector3::zero(), 100.0f), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Raycast::Hit> hit = c.ray.hit();
        // Both outputs start with values that a miss must overwrite: the point becomes zero and
        // the collider reference empty.
        Vector3 point(9, 9, 9);
        Ref<Collider> collider(far);
        const bool found = c.ray.tryHit(point, collider);
        // Fatal, because hit is dereferenced below for the cases that expect a collider.
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        EXPECT_EQ(found, c.expected != nullptr);
        if (!c.expected) {
            EXPECT_EQ(point, Vector3::zero());
            EXPECT_FALSE(collider);
            continue;
        }
        EXPECT_EQ(hit->collider.get(), c.expected);
        EXPECT_EQ(collider.get(), c.expected);
        EXPECT_NEAR(hit->point.z, c.pointZ, 0.05f);
        // hit() and tryHit() must agree exactly; the tolerance above is only for the distance to
        // the surface.
        EXPECT_EQ(hit->point, point);
    }
}

// This world is built without a PhysicsWorld, and a cast then comes back empty instead of failing.
TEST(RaycastValue, WithoutAPhysicsWorldNothingIsHit) {
    testing_support::TestWorld alone;
    EXPECT_FALSE(Raycast(Vector3(), Vector3::down(), 10.0f).hit());
}

TEST(RaycastValue, PlaneHitIgnoresLengthAndLayersAndNeedsThePlaneAhead) {
    const Plane ground(Vector3::up(), Vector3(0, 0, 0));
    // The plane is 5 below the origin, past the maximum distance of 1, and the mask is empty;
    // neither may stop the plane test.
    const Raycast down(Vector3(2, 5, 1), Vector3(0, -1, 0), 1.0f, 0u);
    const std::optional<Vector3> hit = down.planeHit(ground);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, 2.0f, 1e-5f);
    EXPECT_NEAR(hit->y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit->z, 1.0f, 1e-5f);
    EXPECT_FALSE(Raycast(Vector3(0, 5, 0), Vector3(0, 1, 0), 100.0f).planeHit(ground));  // behind
    EXPECT_FALSE(Raycast(Vector3(0, 5, 0), Vector3(1, 0, 0), 100.0f).planeHit(ground));  // parallel
    EXPECT_FALSE(Raycast(Vector3(0, 5, 0), Vector3::zero(), 100.0f).planeHit(ground));
}

TEST_F(RaycastTest, ScreenRaysStartAtTheMainCamera) {
    const ScreenSize screen(800, 600);
    // Has to run before the camera is made below, since the throw depends on there being no main
    // camera.
    EXPECT_THROW(Raycast::screenRaycast(Vector2(400, 300)), std::runtime_error);

    GameObject* eye = object("Main Camera", Vector3(0, 0, -10));
    // The tag is what marks this object's camera as the main one.
    eye->setTag(Camera::kMainCameraTag);
    eye->addComponent<Camera>();
    BoxCollider* target = box("Target", Vector3(0, 0, 0), Vector3(2, 2, 2), 31);
    step();
    // Pixel (400, 300) is the middle of the 800 by 600 screen, so the ray runs straight along +z
    // from the camera at z = -10 and meets the target.
    const Raycast centre = Raycast::screenRaycast(Vector2(400, 300), Layers::bit(31));
    EXPECT_TRUE(std::isinf(centre.maxDistance));
    EXPECT_EQ(centre.layerMask, Layers::bit(31));
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-4f);
    ASSERT_TRUE(centre.hit());
    EXPECT_EQ(centre.hit()->collider.get(), target);
    EXPECT_FALSE(Raycast::screenRaycast(Vector2(400, 300), Layers::bit(30)).hit());
    EXPECT_FALSE(Raycast::screenRaycast(Vector2(0, 0)).hit());  // the corner ray passes beside it
}
