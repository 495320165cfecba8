#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPlacementGoesThroughTheParentChain) {
    TestWorld world;
    GameObject* parent = world.create("P");
    GameObject* child = world.create("C", parent);
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalRotation(Quaternion::euler(0, 90, 0));  // +z turns to +x
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});

    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    expectNear(parent->transform().transformPoint({0, 0, 1}), {12, 0, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent->transform().transformVector({0, 0, 1}), {2, 0, 0});
    expectNear(parent->transform().inverseTransformVector({2, 0, 0}), {0, 0, 1});
    expectNear(parent->transform().localToWorldMatrix().multiplyPoint({0, 0, 1}), {12, 0, 0});

    child->transform().setPosition({10, 5, 0});
    expectNear(child->transform().localPosition(), {0, 2.5f, 0});
    child->transform().setRotation(Quaternion::identity());
    EXPECT_TRUE(Quaternion::approximatelyEqual(child->transform().localRotation(), Quaternion::euler(0, -90, 0)));
}

TEST(Transform, ReparentingKeepsTheWorldPlacementAndTheChildOrder) {
    TestWorld world;
    GameObject* a = world.create("A");
    GameObject* b = world.create("B");
    GameObject* c = world.create("C");
    b->transform().setPosition({0, 3, 0});
    c->transform().setPosition({1, 1, 1});
    c->transform().setParent(&b->transform());
    a->transform().setParent(&b->transform());
    expectNear(c->transform().position(), {1, 1, 1});
    expectNear(c->transform().localPosition(), {1, -2, 1});
    ASSERT_EQ(b->transform().childCount(), 2u);
    EXPECT_EQ(&b->transform().child(0), &c->transform());
    a->transform().setSiblingIndex(0);
    EXPECT_EQ(&b->transform().child(0), &a->transform());
    EXPECT_EQ(b->transform().find("C"), &c->transform());
    EXPECT_EQ(world.scene().roots().size(), 1u);

    // Refused: a parent cannot move under its own child.
    b->transform().setParent(&c->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);

    c->transform().setParent(nullptr, false);
    expectNear(c->transform().position(), {1, -2, 1});
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivates) {
    TestWorld world;
    struct Flag : Component {
        int disables = 0;
        void onDisable() override { ++disables; }
    };
    GameObject* off = world.create("Off");
    off->setActive(false);
    GameObject* moving = world.create("Moving");
    auto* flag = moving->addComponent<Flag>();
    moving->transform().setParent(&off->transform());
    EXPECT_FALSE(moving->activeInHierarchy());
    EXPECT_EQ(flag->disables, 1);
}
