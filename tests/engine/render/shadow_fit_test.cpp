// The sun's shadow map placement: it covers what the camera sees out to the shadow distance, keeps
// its size when the camera turns, moves in whole texels when the camera moves, and reaches back
// to casters between the sun and the view.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shadow_fit.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

constexpr int kResolution = 1024;

class ShadowFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        GameObject* object = world.create("Camera");
        object->transform().setPosition({0, 6, -10});
        object->transform().lookAt({0, 0, 0});
        camera = object->addComponent<Camera>();
    }
    void TearDown() override { Screen::setSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // Where a world point lands in the map, in texels.
    static Vector3 texelOf(const ShadowFit& fit, const Vector3& point) {
        const Vector3 p = fit.textureMatrix().multiplyPoint(point);
        return {p.x * kResolution, p.y * kResolution, p.z};
    }

    testing_support::TestWorld world;
    Camera* camera = nullptr;
    const Quaternion sun = Quaternion::euler(50, -30, 0);
};

}  // namespace

TEST_F(ShadowFitTest, EveryPointSeenWithinTheDistanceIsInsideTheMap) {
    const ShadowFit fit = ShadowFit::around(*camera, 20.0f, sun, kResolution);
    // Points along the view's edges, near and far.
    for (const Vector3 viewport : {Vector3{0, 0, 1}, Vector3{1, 1, 1}, Vector3{0.5f, 0.5f, 19.5f}, Vector3{0, 1, 19.5f},
                                   Vector3{1, 0, 19.5f}}) {
        const Vector3 t = fit.textureMatrix().multiplyPoint(camera->viewportToWorldPoint(viewport));
        EXPECT_TRUE(t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1 && t.z >= 0 && t.z <= 1)
            << "viewport point (" << viewport.x << ", " << viewport.y << ", " << viewport.z << ") lands at " << t.x << ", "
            << t.y << ", " << t.z;
    }
    // Not a map of the whole world: a point well past the distance is outside it.
    const Vector3 beyond = fit.textureMatrix().multiplyPoint(camera->viewportToWorldPoint({0.5f, 0.5f, 200.0f}));
    EXPECT_FALSE(beyond.x >= 0 && beyond.x <= 1 && beyond.y >= 0 && beyond.y <= 1);
}

TEST_F(ShadowFitTest, TurningTheCameraKeepsTheSizeOfTheMap) {
    const ShadowFit before = ShadowFit::around(*camera, 20.0f, sun, kResolution);
    camera->transform().rotate({0, 37, 0});
    const ShadowFit after = ShadowFit::around(*camera, 20.0f, sun, kResolution);
    EXPECT_FLOAT_EQ(after.radius(), before.radius());
    EXPECT_FLOAT_EQ(after.texelSize(), before.texelSize());
    EXPECT_GT((after.center() - before.center()).magnitude(), 1.0f);  // it did follow the view
}

TEST_F(ShadowFitTest, MovingTheCameraShiftsTheMapByWholeTexels) {
    const Vector3 fixedPoint{3.0f, 0.0f, 4.0f};
    const ShadowFit before = ShadowFit::around(*camera, 20.0f, sun, kResolution);
    const Vector3 from = texelOf(before, fixedPoint);
    // Small moves, none of them a whole number of texels.
    for (const float step : {0.013f, 0.37f, 1.234f}) {
        camera->transform().setPosition(camera->transform().position() + Vector3{step, 0.0f, step * 0.5f});
        const ShadowFit after = ShadowFit::around(*camera, 20.0f, sun, kResolution);
        const Vector3 to = texelOf(after, fixedPoint);
        EXPECT_NEAR(to.x - from.x, std::round(to.x - from.x), 0.02f) << "after a step of " << step;
        EXPECT_NEAR(to.y - from.y, std::round(to.y - from.y), 0.02f) << "after a step of " << step;
    }
}

TEST_F(ShadowFitTest, ACasterBetweenTheSunAndTheViewIsReached) {
    ShadowFit fit = ShadowFit::around(*camera, 20.0f, sun, kResolution);
    // High up towards the sun, far outside the sphere around the view.
    const Vector3 towardsSun = -(sun * Vector3::forward());
    const Bounds tower{camera->viewportToWorldPoint({0.5f, 0.5f, 10.0f}) + towardsSun * 60.0f, {2, 2, 2}};
    ASSERT_TRUE(fit.mayCast(tower));
    EXPECT_LT(fit.textureMatrix().multiplyPoint(tower.center).z, 0.0f);  // clipped before
    fit.reachCaster(tower);
    const float depth = fit.textureMatrix().multiplyPoint(tower.center).z;
    EXPECT_GT(depth, 0.0f);
    EXPECT_LT(depth, 1.0f);
    // A box off to the side of the map casts nothing into it.
    const Vector3 across = sun * Vector3::right();
    EXPECT_FALSE(fit.mayCast(Bounds{tower.center + across * 200.0f, {2, 2, 2}}));
}
