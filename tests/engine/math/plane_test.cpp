#include "engine/math/plane.h"

#include <gtest/gtest.h>

#include "engine/math/ray.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;

TEST(Ray, DirectionIsNormalisedOnConstruction) {
    const Ray ray{Vector3{1, 0, 0}, Vector3{0, 0, 5}};
    EXPECT_EQ(ray.direction(), Vector3::forward());
    EXPECT_EQ(ray.getPoint(3), (Vector3{1, 0, 3}));
    Ray other;
    other.setDirection(Vector3{0, -2, 0});
    EXPECT_EQ(other.direction(), Vector3::down());
}

TEST(Plane, ConstructorsAgreeOnNormalAndDistance) {
    const Plane fromPoint{Vector3{0, 2, 0}, Vector3{5, 3, -1}};
    EXPECT_EQ(fromPoint.normal(), Vector3::up());
    EXPECT_EQ(fromPoint.distance(), -3.0f);
    // Three points: normal = normalize(cross(b - a, c - a)).
    const Plane fromThree{Vector3{0, 3, 0}, Vector3{0, 3, 1}, Vector3{1, 3, 0}};
    EXPECT_TRUE(near(fromThree.normal(), Vector3::up()));
    EXPECT_NEAR(fromThree.distance(), -3.0f, 1e-6f);
}

TEST(Plane, DistanceSideAndClosestPoint) {
    const Plane ground{Vector3::up(), Vector3{0, 1, 0}};
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint(Vector3{4, 5, 6}), 4.0f);
    EXPECT_FLOAT_EQ(ground.getDistanceToPoint(Vector3{4, -1, 6}), -2.0f);
    EXPECT_TRUE(ground.getSide(Vector3{0, 2, 0}));
    EXPECT_FALSE(ground.getSide(Vector3{0, 0, 0}));
    EXPECT_TRUE(ground.sameSide(Vector3{0, 2, 0}, Vector3{9, 3, 9}));
    EXPECT_FALSE(ground.sameSide(Vector3{0, 2, 0}, Vector3{0, -3, 0}));
    EXPECT_TRUE(near(ground.closestPointOnPlane(Vector3{4, 5, 6}), Vector3{4, 1, 6}));
    EXPECT_FLOAT_EQ(ground.flipped().getDistanceToPoint(Vector3{4, 5, 6}), -4.0f);
}

TEST(Plane, RaycastHitsInFrontAndRefusesParallelOrBehind) {
    const Plane wall{Vector3::back(), Vector3{0, 0, 10}};
    float enter = -1;

    EXPECT_TRUE(wall.raycast(Ray{Vector3{1, 2, 0}, Vector3{0, 0, 2}}, enter));
    EXPECT_FLOAT_EQ(enter, 10.0f);

    // Slanted ray: hit distance is measured along the (normalised) ray.
    EXPECT_TRUE(wall.raycast(Ray{Vector3::zero(), Vector3{1, 0, 1}}, enter));
    EXPECT_NEAR(enter, 10.0f * std::sqrt(2.0f), 1e-4f);

    // Behind: the plane lies the other way; enter tells how far back.
    EXPECT_FALSE(wall.raycast(Ray{Vector3::zero(), Vector3::back()}, enter));
    EXPECT_FLOAT_EQ(enter, -10.0f);

    // Parallel, both off the plane and within it.
    EXPECT_FALSE(wall.raycast(Ray{Vector3::zero(), Vector3::right()}, enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(wall.raycast(Ray{Vector3{0, 0, 10}, Vector3::up()}, enter));

    // Starting on the plane counts as a hit at distance 0.
    EXPECT_TRUE(wall.raycast(Ray{Vector3{3, 3, 10}, Vector3::forward()}, enter));
    EXPECT_EQ(enter, 0.0f);
}

}  // namespace
}  // namespace engine
