/*
 * Checks how a camera converts between world, screen and viewport positions, how its matrices
 * agree with those conversions, which camera counts as the main one, and how far each layer is
 * drawn. The fixture fixes the screen at 1920 by 1080 before each test, and the expected pixel
 * values rest on that. Conversions are mostly tested against each other, by going to the screen
 * and back or by comparing with the matrices, with a few positions worked out by hand. Tests that
 * loop over several set-ups destroy their camera at the end of each round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Takes away the part of the offset that runs along the ray; the length of what is left is the
// distance. For a ray from the origin along +z and the point (3, 4, 10), that leaves (3, 4, 0), so
// 5. The direction must have length 1, and points behind the origin are measured as if the ray
// were a full line.
float distanceToRay(const Ray& ray, const Vector3& point) {
    const Vector3 offset = point - ray.origin();
    return (offset - ray.direction() * Vector3::dot(offset, ray.direction())).magnitude();
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(1920, 1080); }
    // Without the tag the camera works as usual but is not a candidate for Camera::main().
    Camera* makeCamera(const std::string& name, bool tagged = true) {
        GameObject* object = world.create(name);
        if (tagged) object->setTag(Camera::kMainCameraTag);
        return object->addComponent<Camera>();
    }
    TestWorld world;
};

}  // namespace

TEST_F(CameraTest, ScreenPointsFollowTheViewGeometry) {
    Camera* camera = makeCamera("Camera");  // at the origin looking along +z, 60 degrees high
    // Half of the 60 degrees lies above the axis, so at depth 10 the view reaches tan(30°) * 10,
    // about 5.77, up and, times 16/9, about 10.26 to the side. Points at those edges must land on
    // the edges of the screen.
    const float halfHeight = std::tan(30.0f * mathf::deg2Rad) * 10.0f;
    const float halfWidth = halfHeight * 1920.0f / 1080.0f;
    expectNear(camera->worldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f);
    expectNear(camera->worldToScreenPoint({0, halfHeight, 10}), {960, 1080, 10}, 1e-2f);  // up is up: origin bottom-left
    expectNear(camera->worldToScreenPoint({-halfWidth, -halfHeight, 10}), {0, 0, 10}, 1e-2f);
    EXPECT_LT(camera->worldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind the camera
    // 480 / 1920 and 270 / 1080 are both 0.25; the depth passes through unchanged.
    expectNear(camera->screenToViewportPoint(Vector3{480, 270, 3}), {0.25f, 0.25f, 3}, 1e-6f);
}

TEST_F(CameraTest, ScreenRaysAndScreenPointsRoundTrip) {
    struct Case {
        bool orthographic;
        Rect viewport;
        int targetWidth;  // 0: the screen
    };
    // Besides the two projections, this covers a viewport that fills only part of the screen and a
    // 640 by 480 target whose shape differs from the screen's.
    const Case cases[] = {
        {false, {0, 0, 1, 1}, 0},
        {true, {0, 0, 1, 1}, 0},
        {false, {0.5f, 0.25f, 0.5f, 0.5f}, 0},
        {false, {0, 0, 1, 1}, 640},
    };
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 7}, {-4, 5, 20}, {1, 1, 1}};
    for (const Case& c : cases) {
        Camera* camera = makeCamera("Camera");
        // Placed and turned so that the points below all lie in front of the camera.
        camera->transform().setPosition({1, 2, -10});
        camera->transform().setEulerAngles({10, 20, 0});
        camera->setOrthographic(c.orthographic);
        camera->setRect(c.viewport);
        if (c.targetWidth > 0) camera->setTargetTexture(std::make_shared<RenderTexture>(c.targetWidth, 480));
        for (const Vector3& point : points) {
            const Vector3 screen = camera->worldToScreenPoint(point);
            const Ray ray = camera->screenPointToRay(screen.xy());
            EXPECT_LT(distanceToRay(ray, point), 1e-3f) << "orthographic " << c.orthographic;
            // distanceToRay would also accept a point behind the origin, so the direction is
            // checked separately.
            EXPECT_GT(Vector3::dot(point - ray.origin(), ray.direction()), 0.0f);
            // The z that worldToScreenPoint returned is the depth that leads back to the same
            // point; x and y alone only give a ray.
            expectNear(camera->screenToWorldPoint(screen), point, 1e-3f);
        }
        // Rays start on the near plane.
        const Ray centre = camera->viewportPointToRay({0.5f, 0.5f});
        // The origin's offset is measured along the view axis, since the near plane is defined by
        // that depth and not by the distance from the eye.
        EXPECT_NEAR(Vector3::dot(centre.origin() - camera->transform().position(), camera->transform().forward()),
                    camera->nearClipPlane(), 1e-4f);
        destroy(&camera->gameObject());
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    for (bool orthographic : {false, true}) {
        Camera* camera = makeCamera("Camera");
        camera->setOrthographic(orthographic);
        camera->transform().setPosition({-3, 4, 2});
        camera->transform().setEulerAngles({30, 200, 5});
        // Read from right to left: a point goes into camera space first and is projected after
        // that.
        const Matrix4x4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
        for (const Vector3& point : {Vector3{0, 0, 0}, Vector3{2, 1, -8}, Vector3{-5, 3, -4}}) {
            const Vector3 ndc = clip.multiplyPoint(point);
            const Vector3 viewport = camera->worldToViewportPoint(point);
            // Clip space runs from -1 to 1 and the viewport from 0 to 1, so -1 becomes 0 and 0
            // becomes 0.5. In the perspective round this holds only after the division by w.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
        }
        // Depth runs from -1 at the near plane to 1 at the far plane.
        const Vector3 forward = camera->transform().forward(), eye = camera->transform().position();
        EXPECT_NEAR(clip.multiplyPoint(eye + forward * camera->nearClipPlane()).z, -1.0f, 1e-4f);
        EXPECT_NEAR(clip.multiplyPoint(eye + forward * camera->farClipPlane()).z, 1.0f, 1e-3f);
        destroy(&camera->gameObject());
    }
}

TEST_F(CameraTest, AspectAndPixelSizeComeFromTheTarget) {
    Camera* camera = makeCamera("Camera");
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    camera->setTargetTexture(std::make_shared<RenderTexture>(300, 200));
    EXPECT_EQ(camera->pixelWidth(), 300);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    // A set aspect wins over the 1.5 that the target's size gives, until resetAspect().
    camera->setAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->resetAspect();
    // Without a target the size comes from the screen again.
    camera->setTargetTexture(nullptr);
    EXPECT_EQ(camera->pixelHeight(), 1080);
}

// The main camera is the one that has been enabled longest among the tagged ones. Disabling a
// camera or deactivating its object gives up its place, and it comes back as the youngest.
TEST_F(CameraTest, MainCameraIsTheLongestEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    makeCamera("Untagged", false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = makeCamera("First");
    Camera* second = makeCamera("Second");  // a helper camera tagged later never takes over
    EXPECT_EQ(Camera::main(), first);

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), second);  // re-enabled: now the younger one

    // Deactivating the object counts like disabling the camera: the second one returns behind the
    // first.
    second->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), first);
    second->gameObject().setActive(true);
    destroy(&first->gameObject());
    EXPECT_EQ(Camera::main(), second);  // gone at once, before the end of the frame

    // A camera that survives scene loads still counts.
    destroy(&second->gameObject());
    // Both earlier cameras are gone, so the one in the persistent scene is the only candidate
    // left.
    GameObject* survivor = world.engine().persistentScene().createObject("Survivor");
    survivor->setTag(Camera::kMainCameraTag);
    Camera* kept = survivor->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), kept);
}

TEST_F(CameraTest, PerLayerCullDistances) {
    Camera* camera = makeCamera("Camera");
    // Starts with all zeros, and a zero means that the layer has no distance of its own.
    std::array<float, kLayerCount> distances{};
    distances[3] = 45.0f;
    distances[4] = 5000.0f;  // past the far plane: the far plane wins
    camera->setLayerCullDistances(distances);
    EXPECT_FLOAT_EQ(camera->layerCullDistances()[3], 45.0f);
    EXPECT_FLOAT_EQ(camera->effectiveCullDistance(3), 45.0f);
    // 1000 is the far plane the camera starts with, so the smaller of the two distances counts.
    EXPECT_FLOAT_EQ(camera->effectiveCullDistance(4), 1000.0f);
    EXPECT_FLOAT_EQ(camera->effectiveCullDistance(0), 1000.0f);  // 0: up to the far plane
    EXPECT_FLOAT_EQ(camera->effectiveCullDistance(99), 1000.0f);

    // The length is sqrt(40 * 40 + 30 * 30) = 50. Against the 45 of layer 3, the depth of 30
    // passes, but the full distance fails once culling is spherical.
    const Vector3 aside{40, 0, 30};  // 50 away, 30 along the view axis
    EXPECT_TRUE(camera->passesLayerCulling(3, aside));
    camera->setLayerCullSpherical(true);
    EXPECT_FALSE(camera->passesLayerCulling(3, aside));
    EXPECT_TRUE(camera->passesLayerCulling(0, aside));
    // Clears only the bit of layer 0. The point is 1 unit ahead, so it is the mask and not the
    // distance that rejects it.
    camera->setCullingMask(Layers::kAll & ~Layers::bit(0));
    EXPECT_FALSE(camera->passesLayerCulling(0, {0, 0, 1}));
}
