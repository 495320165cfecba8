/*
 * Puts a camera rig and a boy into a small world and checks where the controller wants the rig to
 * be and how the rig gets there. Each test builds a fresh CameraWorld, changes a target, an
 * override or the rig's placement, and then checks in one of two ways. Asking targetPosition() or
 * getDistance() at once tests which target and distance win, with no easing involved. Running the
 * world and reading the rig's transform tests the easing, the time scale and the timed zoom. Most
 * expected places are a focus point plus direction() times a distance.
 */
#include "game/camera/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "game/camera/camera_look_target.h"
#include "tests/support/test_world.h"

namespace {

using game::CameraController;

// The members are built in order, so world has to come first: boy is created in it. The boy is
// left at the origin, which lets expected positions be written as plain multiples of direction().
struct CameraWorld {
    testing_support::TestWorld world;
    engine::GameObject* boy = world.create("Boy");
    engine::GameObject* rig = nullptr;
    CameraController* camera = nullptr;

    CameraWorld() {
        // Placed 10 up and 10 back of the boy: that direction is kept.
        world.engine().beginActivationBatch();
        rig = world.create("Camera");
        rig->transform().setPosition({0, 10, -10});
        rig->transform().setRotation(engine::Quaternion::euler(45, 0, 0));
        camera = rig->addComponent<CameraController>();
        camera->lookTarget = boy;
        // The batch holds the controller's waking back to this point, when the rig's place and
        // lookTarget are both set. It takes its direction from them as it wakes.
        world.engine().endActivationBatch();
    }
    // The unit vector from the boy to the rig's first place, about (0, 0.707, -0.707); (0, 10,
    // -10) and (0, 1, -1) point the same way.
    engine::Vector3 direction() const { return engine::Vector3(0, 1, -1).normalized(); }
};

void expectNear(const engine::Vector3& a, const engine::Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraFollow, WakesAtTheZoomDistanceAlongItsFirstDirection) {
    CameraWorld w;
    expectNear(w.camera->lookDirection, w.direction());
    // The rig was placed about 14.1 units away and is expected at 20, around (0, 14.1, -14.1),
    // without a single step: waking alone moves it out to the zoom distance.
    expectNear(w.rig->transform().position(), w.direction() * 20);
}

TEST(CameraFollow, EasesAfterTheTargetAndJumpsExactly) {
    CameraWorld w;
    w.boy->transform().setPosition({30, 0, 0});
    w.world.step();
    const float afterOne = w.rig->transform().position().x;
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(afterOne, 30);
    w.camera->moveImmediatelyToTarget();
    w.world.step();
    EXPECT_EQ(w.rig->transform().position(), w.camera->targetPosition());
    // Leftover smoothing speed would carry the rig past its target in later frames, so the jump
    // has to clear it as well as set the position.
    EXPECT_EQ(w.camera->smoothDampVelocity, engine::Vector3::zero());
}

TEST(CameraFollow, KeepsFollowingAtTimeScaleZeroOnlyWhenIgnoringIt) {
    for (bool ignore : {false, true}) {
        // A new world for each case, so the second starts with the rig back at its first place.
        CameraWorld w;
        w.camera->setIgnoreTimeScale(ignore);
        engine::setTimeScale(0);
        w.boy->transform().setPosition({30, 0, 0});
        w.world.runFor(2);
        EXPECT_NEAR(w.rig->transform().position().x, ignore ? 30 : 0, 0.01) << ignore;
    }
}

TEST(CameraZoom, DistancesAreClamped) {
    CameraWorld w;
    // 500 is cut down to the upper limit of 100.
    w.camera->setZoomDistance(500);
    EXPECT_EQ(w.camera->getZoomDistance(), 100);
    auto* other = w.world.create("Other");
    other->transform().setPosition({5, 0, 5});
    // The distance of 1 is raised to the lower limit of 2. The override's distance and move time
    // hide the camera's own values without replacing them: after the reset the 100 set above and
    // the usual 0.2 are back.
    w.camera->setOverrideTarget(other, 1, 0.5f);
    EXPECT_EQ(w.camera->getDistance(), 2);
    EXPECT_EQ(w.camera->getMoveTime(), 0.5f);
    expectNear(w.camera->targetPosition(), engine::Vector3(5, 0, 5) + w.direction() * 2);
    w.camera->resetOverrideTarget();
    EXPECT_EQ(w.camera->getDistance(), 100);
    EXPECT_EQ(w.camera->getMoveTime(), 0.2f);
}

TEST(CameraOverrides, SecondaryTargetFramesTheMidpointUnlessAnOverrideTargetIsSet) {
    CameraWorld w;
    auto* secondary = w.world.create("Secondary");
    secondary->transform().setPosition({10, 0, 0});
    w.camera->secondaryLookTarget = secondary;
    // The boy at x = 0 and the second object at x = 10 have their middle at x = 5, and the
    // distance grows from 20 to 24 to frame them both.
    expectNear(w.camera->targetPosition(), engine::Vector3(5, 0, 0) + w.direction() * 24);
    auto* other = w.world.create("Other");
    w.camera->setOverrideTarget(other, 10, 0.2f);
    // The other object stands at the origin, so the result is 10 along the direction from there;
    // neither the midpoint nor the wider distance is left in it.
    expectNear(w.camera->targetPosition(), w.direction() * 10);
}

TEST(CameraOverrides, AnOverrideTargetAtAnInvalidPlaceIsIgnored) {
    CameraWorld w;
    auto* other = w.world.create("Other");
    other->transform().setPosition({std::nanf(""), 0, 0});
    w.camera->setOverrideTarget(other, 10, 0.2f);
    // The NaN position is passed over and the boy at the origin is the target again, though the
    // override is still set.
    EXPECT_EQ(w.camera->getTarget(), engine::Vector3::zero());
}

TEST(CameraOverrides, OverrideLookWinsAndTheRotationEasesThere) {
    CameraWorld w;
    // The offset is there to be ignored: an override look gives the final place of the camera, so
    // adding (3, 3, 3) to it would fail the first check.
    w.camera->lookOffset = {3, 3, 3};
    const game::PositionAndRotation look{{50, 5, 50}, engine::Quaternion::euler(10, 90, 0)};
    w.camera->setOverrideLook(look);
    EXPECT_EQ(w.camera->targetPosition(), look.position);
    w.world.runFor(0.1);
    // The turn is eased: after 0.1 seconds more than 5 degrees are left, and 1.5 seconds later
    // less than half a degree.
    EXPECT_GT(engine::Quaternion::angle(w.rig->transform().rotation(), look.rotation), 5);
    w.world.runFor(1.5);
    EXPECT_LT(engine::Quaternion::angle(w.rig->transform().rotation(), look.rotation), 0.5);
    w.camera->resetOverrideLook();
    EXPECT_FALSE(w.camera->overrideLook.has_value());
}

TEST(CameraGuard, AnInvalidPlacementSnapsToTheTarget) {
    CameraWorld w;
    // Arithmetic on NaN gives NaN again, so easing from this place could not recover by itself;
    // the controller has to put the rig at its target outright.
    w.rig->transform().setPosition({std::nanf(""), 0, 0});
    w.world.step();
    EXPECT_TRUE(w.world.analytics().records().empty());
    expectNear(w.rig->transform().position(), w.camera->targetPosition(), 0.5f);
}

TEST(CameraGuard, ReportNamesEveryPartInOrder) {
    CameraWorld w;
    // Only the override is set, so the report must show 7.5 as the distance in use and as the
    // override, and 20 as the camera's own distance.
    w.camera->overrideDistance = 7.5f;
    const std::string text = w.camera->nanReport({1, 2.5f, -3}, {0, 0, 0});
    EXPECT_NE(text.find("NaN found!\ntransform.position: "), std::string::npos);
    EXPECT_NE(text.find("\ncurrent: (1.0, 2.5, -3.0)\n"), std::string::npos);
    EXPECT_NE(text.find("\ngetMoveTime(): 0.2\noverrideLook: \n"), std::string::npos);
    EXPECT_NE(text.find("\nignoreTimeScale: False\ngetDistance(): 7.5\noverrideDistance: 7.5\ndistance: 20\n"), std::string::npos);
    EXPECT_NE(text.find("\nlookTarget: Boy ((0.0, 0.0, 0.0))\noverrideTarget: null"), std::string::npos);
}

TEST(CameraZoomToObject, FreezesAfterAFifthOfASecondForFourSecondsThenRestores) {
    CameraWorld w;
    auto* shown = w.world.create("Chest");
    shown->transform().setPosition({8, 0, 8});
    // The checks below fall at 0.15, 0.25, 1.35, 3.95 and 4.25 seconds from here, close on both
    // sides of the freeze and of the release. runFor counts real time, so it moves on while the
    // time scale is 0.
    w.camera->zoomToObject(shown, 6, 2);
    w.world.runFor(0.15);
    EXPECT_EQ(w.world.time().timeScale, 1);
    w.world.runFor(0.1);
    EXPECT_EQ(w.world.time().timeScale, 0);
    // With the game frozen, the camera can go on moving to the chest only if it ignores the time
    // scale.
    EXPECT_TRUE(w.camera->ignoreTimeScale);
    w.world.runFor(1.1);
    EXPECT_EQ(w.camera->overrideTarget.get(), shown);
    EXPECT_EQ(w.camera->getDistance(), 6);
    w.world.runFor(2.6);
    EXPECT_EQ(w.world.time().timeScale, 0);
    w.world.runFor(0.3);
    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_FALSE(w.camera->ignoreTimeScale);
    EXPECT_EQ(w.camera->overrideTarget.get(), nullptr);
    EXPECT_FALSE(w.camera->overrideDistance.has_value());
}

// Gives a fixed placement that differs from the statue's own position at the origin, so a match
// proves that the camera asked the component.
struct LookSpot : engine::Component, game::CameraLookTarget {
    game::PositionAndRotation getCameraLookTransform() override {
        return {{1, 2, 3}, engine::Quaternion::identity()};
    }
};

TEST(CameraZoomToObject, UsesTheObjectsOwnLookPlacement) {
    CameraWorld w;
    auto* shown = w.world.create("Statue");
    shown->addComponent<LookSpot>();
    w.camera->zoomToObject(shown, 6, 1);
    // The look is still held at 2.3 seconds and gone at 3.5.
    w.world.runFor(2.3);
    ASSERT_TRUE(w.camera->overrideLook.has_value());
    EXPECT_EQ(w.camera->overrideLook->position, engine::Vector3(1, 2, 3));
    w.world.runFor(1.2);
    EXPECT_FALSE(w.camera->overrideLook.has_value());
}

}  // namespace
