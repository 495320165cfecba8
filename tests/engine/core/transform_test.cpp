/*
 * Checks how transforms combine through parents, how reparenting treats placement, child order and
 * activity, and how changes are reported. The placement tests set local or world values and read
 * back the other kind. The stamp tests take the latest change stamp shared by all transforms, make
 * one change, and compare objects against that value. The results are read without stepping a
 * frame, so changes must show at once.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
// Compares with a tolerance, because rotations leave small rounding errors in the components.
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

    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's 10 to (12, 0, 0).
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    expectNear(parent->transform().transformPoint({0, 0, 1}), {12, 0, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only turned and keeps its length; the vector in the next check is also
    // scaled, which gives 2. Neither takes the parent's position into account.
    expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent->transform().transformVector({0, 0, 1}), {2, 0, 0});
    expectNear(parent->transform().inverseTransformVector({2, 0, 0}), {0, 0, 1});
    expectNear(parent->transform().localToWorldMatrix().multiplyPoint({0, 0, 1}), {12, 0, 0});

    child->transform().setPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's (10, 0, 0) is (0, 5, 0), which a turn about y
    // leaves alone, and dividing by the scale of 2 gives 2.5.
    expectNear(child->transform().localPosition(), {0, 2.5f, 0});
    child->transform().setRotation(Quaternion::identity());
    // To face as the world does under a parent turned by 90 degrees, the child needs a local turn
    // of -90.
    EXPECT_TRUE(Quaternion::approximatelyEqual(child->transform().localRotation(), Quaternion::euler(0, -90, 0)));
}

TEST(Transform, ReparentingKeepsTheWorldPlacementAndTheChildOrder) {
    TestWorld world;
    GameObject* a = world.create("A");
    GameObject* b = world.create("B");
    GameObject* c = world.create("C");
    b->transform().setPosition({0, 3, 0});
    c->transform().setPosition({1, 1, 1});
    // c is attached before a, so it becomes child 0 although a was created first.
    c->transform().setParent(&b->transform());
    a->transform().setParent(&b->transform());
    expectNear(c->transform().position(), {1, 1, 1});
    // The world place is kept by changing the local one: (1, 1, 1) less b's (0, 3, 0).
    expectNear(c->transform().localPosition(), {1, -2, 1});
    ASSERT_EQ(b->transform().childCount(), 2u);
    EXPECT_EQ(&b->transform().child(0), &c->transform());
    a->transform().setSiblingIndex(0);
    EXPECT_EQ(&b->transform().child(0), &a->transform());
    EXPECT_EQ(b->transform().find("C"), &c->transform());
    // Only b is still a root, since a and c now hang below it.
    EXPECT_EQ(world.scene().roots().size(), 1u);

    // Refused: a parent cannot move under its own child.
    b->transform().setParent(&c->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);

    // With false the local values are kept instead, so the old local (1, -2, 1) becomes the world
    // position.
    c->transform().setParent(nullptr, false);
    expectNear(c->transform().position(), {1, -2, 1});
}

// The moved object is never deactivated itself; it only inherits the state of its new parent.
// onDisable must run within setParent, as no frame is stepped here.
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

// Change stamps: a change shows on the object and those below it through changedSince, and on
// the object and those above it through the subtree stamp; reading changes nothing.
TEST(Transform, ChangesShowAboveAndBelowThroughTheirStamps) {
    TestWorld world;
    GameObject* top = world.create("Top");
    GameObject* middle = world.create("Middle", top);
    GameObject* leaf = world.create("Leaf", middle);
    GameObject* aside = world.create("Aside");

    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*change)(GameObject& middle, GameObject& aside);
    };
    const Case cases[] = {
        {"local position", [](GameObject& m, GameObject&) { m.transform().setLocalPosition({1, 2, 3}); }},
        {"local rotation", [](GameObject& m, GameObject&) { m.transform().setLocalRotation(Quaternion::euler(0, 30, 0)); }},
        {"local scale", [](GameObject& m, GameObject&) { m.transform().setLocalScale({2, 2, 2}); }},
        {"world position", [](GameObject& m, GameObject&) { m.transform().setPosition({4, 0, 0}); }},
        {"world rotation", [](GameObject& m, GameObject&) { m.transform().setRotation(Quaternion::euler(10, 0, 0)); }},
        {"local turn", [](GameObject& m, GameObject&) { m.transform().rotate({0, 15, 0}); }},
        {"layer", [](GameObject& m, GameObject&) { m.setLayer(m.layer() == 5 ? 6 : 5); }},
    };
    // The cases run on the same objects one after another, so each takes a fresh reference stamp
    // before it changes anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = Transform::latestChange();
        (void)leaf->transform().position();  // reads leave the stamps alone
        (void)top->transform().lossyScale();
        EXPECT_FALSE(leaf->transform().changedSince(before));
        EXPECT_EQ(Transform::latestChange(), before);

        // Only middle is changed, which leaves top above it, leaf below it and aside outside its
        // chain as the three places to look. The layer case follows the same pattern although
        // nothing moves, and it switches between 5 and 6 so that the value really differs.
        c.change(*middle, *aside);
        EXPECT_TRUE(middle->transform().changedSince(before));
        EXPECT_TRUE(leaf->transform().changedSince(before));   // it moved with its parent
        EXPECT_FALSE(top->transform().changedSince(before));   // the parent did not move
        EXPECT_GT(top->transform().subtreeChangeStamp(), before);   // but something under it did
        EXPECT_GT(middle->transform().subtreeChangeStamp(), before);
        // The leaf reports a change inherited from above through changedSince, yet its subtree
        // stamp is not raised by it.
        EXPECT_LE(leaf->transform().subtreeChangeStamp(), before);  // nothing under the leaf
        EXPECT_FALSE(aside->transform().changedSince(before));
        EXPECT_LE(aside->transform().subtreeChangeStamp(), before);
    }

    // Setting the layer it already has is no change.
    const uint64_t before = Transform::latestChange();
    middle->setLayer(middle->layer());
    EXPECT_FALSE(middle->transform().changedSince(before));
}

// Moving an object to another parent changes it and the subtrees of its old and new parents; an
// object made under a parent shows in the parent's subtree.
TEST(Transform, ReparentingAndNewChildrenShowInTheSubtrees) {
    TestWorld world;
    GameObject* oldParent = world.create("Old");
    GameObject* newParent = world.create("New");
    GameObject* moved = world.create("Moved", oldParent);
    GameObject* below = world.create("Below", moved);

    uint64_t before = Transform::latestChange();
    moved->transform().setParent(&newParent->transform());
    // All objects sit at the origin, so no world position differs after the move; the new parent
    // alone counts as a change, also for what lies below.
    EXPECT_TRUE(below->transform().changedSince(before));
    // The parent that lost the child is stamped too, so code watching only that subtree notices
    // the departure.
    EXPECT_GT(oldParent->transform().subtreeChangeStamp(), before);
    EXPECT_GT(newParent->transform().subtreeChangeStamp(), before);
    EXPECT_FALSE(oldParent->transform().changedSince(before));

    // Taken again before each step, as the stamps of the previous step would otherwise satisfy the
    // checks.
    before = Transform::latestChange();
    moved->transform().setParent(nullptr, false);
    EXPECT_TRUE(moved->transform().changedSince(before));
    EXPECT_GT(newParent->transform().subtreeChangeStamp(), before);

    before = Transform::latestChange();
    world.create("Late", newParent);
    EXPECT_GT(newParent->transform().subtreeChangeStamp(), before);
    // Gaining a child marks the parent's subtree but not the parent itself.
    EXPECT_FALSE(newParent->transform().changedSince(before));
}
