#include "game/camera/camera_target_panning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/support/test_world.h"

namespace {

using game::CameraTargetPanning;

constexpr int kGroundLayer = 8;

// A main camera 10 units above the origin looking straight down (60 degree vertical view on a
// 1920 x 1080 screen); a ground slab on the ground layer whose top is at height 0.
struct PanningWorld {
    testing_support::TestWorld world{testing_support::TestWorld::withPhysics};
    engine::GameObject* target = nullptr;
    CameraTargetPanning* panning = nullptr;

    explicit PanningWorld(float groundWidth = 400) {
        engine::Screen::setSize(1920, 1080);
        world.script().screenSize(0, 1920, 1080);
        engine::GameObject* ground = world.create("Ground");
        ground->setLayer(kGroundLayer);
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({groundWidth, 1, 400});
        engine::GameObject* camera = world.create("Main Camera");
        camera->setTag(engine::Camera::kMainCameraTag);
        camera->addComponent<engine::Camera>();
        camera->transform().setPositionAndRotation({0, 10, 0}, engine::Quaternion::euler(90, 0, 0));
        target = world.create("Pan Target");
        panning = target->addComponent<CameraTargetPanning>();
        panning->groundLayerMask = 1u << kGroundLayer;
        world.step();
    }
    double at(double seconds) const { return world.time().unscaledTime + seconds; }
    // World distance on the ground of a horizontal screen offset from the centre.
    static float groundOffset(float pixels) {
        const float halfWidth = 10 * std::tan(30 * 3.14159265f / 180) * 1920.0f / 1080.0f;
        return halfWidth * pixels / 960;
    }
};

TEST(CameraTargetPanning, ADragSlidesTheObjectLikeAMapAndKeepsItOnTheGround) {
    PanningWorld w;
    w.target->transform().setPosition({0, 0.7f, 0});
    w.world.script().swipe(w.at(0.02), 0.2, {960, 540}, {1440, 540});
    w.world.runFor(0.4);
    const engine::Vector3 at = w.target->transform().position();
    EXPECT_NEAR(at.x, -PanningWorld::groundOffset(480), 0.05f);  // opposite to the finger
    EXPECT_NEAR(at.z, 0, 0.05f);
    EXPECT_NEAR(at.y, 0, 0.01f);  // rests on the ground top
    EXPECT_TRUE(w.panning->touches.empty());  // the lifted finger is no longer tracked
}

TEST(CameraTargetPanning, TheMouseDragsAsWell) {
    PanningWorld w;
    w.world.script().devices(0, false, true);
    w.world.script().mouseMove(w.at(0.01), {960, 540});
    w.world.script().mouseDown(w.at(0.02), 0, {960, 540});
    w.world.script().mouseMove(w.at(0.1), {960, 300});
    w.world.script().mouseUp(w.at(0.2), 0, {960, 300});
    w.world.runFor(0.3);
    // Screen down is world -z for this camera; the object goes the other way.
    EXPECT_GT(w.target->transform().position().z, 1);
    EXPECT_NEAR(w.target->transform().position().x, 0, 0.01f);
    EXPECT_TRUE(w.panning->touches.empty());
}

TEST(CameraTargetPanning, ADragOverAHoleLeavesTheObjectWhereItWas) {
    PanningWorld w(6);  // ground only from x = -3 to 3
    w.target->transform().setPosition({0, 0, 0});
    // One step of the drag: the candidate lands at about x = -5, over no ground.
    w.world.script().touchDown(w.at(0.02), 1, {960, 540});
    w.world.script().touchMove(w.at(0.05), 1, {1440, 540});
    w.world.script().touchUp(w.at(0.1), 1, {1440, 540});
    w.world.runFor(0.2);
    EXPECT_EQ(w.target->transform().position(), engine::Vector3(0, 0, 0));
}

TEST(CameraTargetPanning, GroundOutsideTheMaskIsNotGround) {
    PanningWorld w;
    w.panning->groundLayerMask = 1u << (kGroundLayer + 1);
    w.world.script().swipe(w.at(0.02), 0.2, {960, 540}, {1440, 540});
    w.world.runFor(0.4);
    EXPECT_EQ(w.target->transform().position(), engine::Vector3(0, 0, 0));
}

}  // namespace
