/*
 * Checks that the placement helpers combine a local position and local scale with a world
 * rotation, for an object with a parent and for one without.
 */
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "game/foundation/position_and_rotation.h"
#include "game/foundation/position_rotation_and_scale.h"
#include "tests/game/foundation/foundation_world.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

TEST(Placement, LocalPositionWithWorldRotation) {
    foundation_tests::FoundationWorld world;
    engine::GameObject* parent = world.create("parent");
    // The parent is moved, turned and scaled so that the child's local and world values differ. A
    // helper that read the wrong space would fail.
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(Quaternion::euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    engine::GameObject* child = world.create("child", parent);
    child->transform().setLocalPosition({1, 2, 3});
    child->transform().setLocalRotation(Quaternion::euler(0, 45, 0));
    child->transform().setLocalScale({3, 1, 0.5f});

    const game::PositionAndRotation pr = game::getPositionAndRotation(*child);
    EXPECT_EQ(pr.position, Vector3(1, 2, 3));
    EXPECT_EQ(pr.rotation, child->transform().rotation());
    // Both turns are about the y axis, so they add up: 90 + 45 = 135 degrees.
    EXPECT_TRUE(Quaternion::approximatelyEqual(pr.rotation, Quaternion::euler(0, 135, 0)));

    const game::PositionRotationAndScale prs = game::getPositionRotationAndScale(*child);
    EXPECT_EQ(prs.position, Vector3(1, 2, 3));
    EXPECT_EQ(prs.rotation, pr.rotation);
    EXPECT_EQ(prs.scale, Vector3(3, 1, 0.5f));

    // Without a parent it is the world placement.
    const game::PositionAndRotation top = game::getPositionAndRotation(*parent);
    // With no parent the local position is also the world position, here (10, 0, 0).
    EXPECT_EQ(top.position, parent->transform().position());
    EXPECT_EQ(top.rotation, parent->transform().rotation());
}

}  // namespace
