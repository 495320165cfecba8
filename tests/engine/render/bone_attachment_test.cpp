// A thing held in a figure's hand follows the hand's joint as the clips move it, in the frame the
// pose is played, turned by the joint and moved by its own offset in the joint's space.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_library.h"
#include "engine/core/service_slot.h"
#include "engine/core/transform.h"
#include "engine/render/bone_attachment.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class BoneAttachmentTest : public ::testing::Test {
protected:
    BoneAttachmentTest() : installed_(ModelLibrary::meshFolderSlot(), folder_) {
        // The boy's third swing raises his sword hand over his head 0.28 s in.
        AnimatorController::State rest, swing;
        rest.name = "Rest";
        swing.name = "Swing";
        swing.clip = "boy.glb#swing3";
        controller.states = {rest, swing};

        body = world.create("Boy");
        body->transform().setPosition({3, 0, -2});
        body->transform().setEulerAngles({0, 90, 0});
        figure = body->addComponent<SkinnedMeshRenderer>();
        EXPECT_TRUE(figure->setModel("boy.glb"));
        animator = body->addComponent<Animator>();
        animator->setController(&controller);
        sword = world.create("Sword", body);
        held = sword->addComponent<BoneAttachment>();
        held->renderer = figure;
        held->joint = "handR";
    }

    // The hand's joint in the world, worked out from the figure's pose as it stands.
    Vector3 hand() const {
        const Vector4 at = figure->jointMatrix("handR")->getColumn(3);
        return body->transform().transformPoint({at.x, at.y, at.z});
    }

    std::filesystem::path folder_ = testing_support::sourceContentFolder() / "meshes";
    ScopedService<const std::filesystem::path> installed_;
    testing_support::TestWorld world;
    AnimatorController controller;
    GameObject* body = nullptr;
    SkinnedMeshRenderer* figure = nullptr;
    Animator* animator = nullptr;
    GameObject* sword = nullptr;
    BoneAttachment* held = nullptr;
};

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(BoneAttachmentTest, AJointMovedByAClipMovesTheHeldThingInTheSameFrame) {
    world.step();
    // At rest the fist hangs at his right side, 0.84 up (his right is +x of his own, and he
    // faces +x of the world, so it is towards -z).
    expectNear(sword->transform().position(), Vector3{3, 0.84f, -2.3f}, 0.01f);
    expectNear(sword->transform().forward(), body->transform().forward(), 0.01f);

    animator->play("Swing");
    world.runFor(0.28);
    // The frame's pose, not the one before: the animator played it earlier in the late update.
    expectNear(sword->transform().position(), hand());
    EXPECT_GT(sword->transform().position().y, 1.9f);  // over his head
    // The wrist is turned up: the blade (the held thing's forward) points at the sky.
    EXPECT_GT(sword->transform().forward().y, 0.9f);
    // Brought down at 0.42 s: the blade ahead of him and down.
    world.runFor(0.14);
    EXPECT_GT(Vector3::dot(sword->transform().forward(), body->transform().forward()), 0.3f);
    EXPECT_LT(sword->transform().forward().y, -0.3f);
    expectNear(sword->transform().position(), hand());
}

TEST_F(BoneAttachmentTest, TheOffsetIsInTheJointsSpaceAndScaleIsLeftAlone) {
    held->position = {0, 0, 0.5f};
    held->rotation = {90, 0, 0};
    sword->transform().setLocalScale({2, 2, 2});
    animator->play("Swing");
    world.runFor(0.28);
    const Matrix4x4 joint = body->transform().localToWorldMatrix() * *figure->jointMatrix("handR");
    expectNear(sword->transform().position(), joint.multiplyPoint3x4({0, 0, 0.5f}));
    // Turned 90 degrees about the joint's x: the held thing's forward is the joint's down.
    expectNear(sword->transform().forward(), joint.multiplyVector({0, -1, 0}).normalized(), 1e-3f);
    expectNear(sword->transform().lossyScale(), {2, 2, 2});
}

TEST_F(BoneAttachmentTest, AJointTheFigureLacksLeavesTheThingWhereItIsAndSaysSoOnce) {
    held->joint = "tail";
    sword->transform().setPosition({9, 9, 9});
    world.step(3);
    expectNear(sword->transform().position(), {9, 9, 9});
    EXPECT_EQ(world.log().count("BoneAttachment: the figure has no joint \"tail\""), 1u);
    // Without a figure at all it is simply not placed.
    held->renderer = nullptr;
    world.step();
    expectNear(sword->transform().position(), {9, 9, 9});
}
