/*
 * Checks the arithmetic that ties a rectangle's anchors, pivot, anchored position, size and
 * offsets to its Transform. A 400 x 300 parent around the world origin serves as the frame, so its
 * edges are at 200 and 150 either side and corners can be worked out by hand. The link runs both
 * ways: layout values are written into the Transform, and a Transform moved from outside is read
 * back as a new anchored position.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::expectNear;

namespace {

// A 400 × 300 parent centred on the world origin (not under a canvas: its own parent rect is empty).
RectTransform& parent400x300(TestWorld& world) {
    return ui_test::element(world, "Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndOffsetsAgree) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;  // in its own space
        Vector2 offsetMin, offsetMax, pivotInParent;
    };
    // In the top strip the anchors span the parent's 400 in width and nothing in height, so a
    // sizeDelta of (0, 60) gives 400 x 60. The pivot is in the middle of the top edge, so the rect
    // starts at (-200, -60). offsetMin is the position less sizeDelta times pivot, -10 - 60 = -70,
    // and the pivot lies at 150 - 10 = 140 in the parent.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50},
         {-50, -25, 100, 50}, {-40, -5}, {60, 45}, {10, 20}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10},
         {-190, -145, 380, 290}, {10, 5}, {-10, -5}, {0, 0}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {100, 50},
         {0, 0, 100, 50}, {30, 40}, {130, 90}, {-170, -110}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60},
         {-200, -60, 400, 60}, {0, -70}, {0, -10}, {0, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        RectTransform& parent = parent400x300(world);
        RectTransform& child = RectTransform::of(*world.create("Child", &parent.gameObject()));
        child.setPivot(c.pivot);
        child.setLayout(c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta);
        EXPECT_EQ(child.rect(), c.rect);
        expectNear(child.offsetMin(), c.offsetMin);
        expectNear(child.offsetMax(), c.offsetMax);
        expectNear(child.localPivotPosition(), c.pivotInParent);
        expectNear(child.transform().localPosition().xy(), c.pivotInParent);  // written into the Transform
        const auto corners = child.worldCorners();
        // The rect is measured from the pivot, and the parent sits unscaled on the origin, so
        // adding the pivot's position gives world coordinates.
        expectNear(corners[0].xy(), c.pivotInParent + c.rect.min());
        expectNear(corners[2].xy(), c.pivotInParent + c.rect.max());
        // The lower-left corner sits offsetMin from the anchorMin point of the parent.
        const Vector2 anchorPoint = parent.rect().pointAt(c.anchorMin);
        expectNear(corners[0].xy(), anchorPoint + c.offsetMin);
    }
}

TEST(RectTransform, SettingOffsetsMovesOneCornerOnly) {
    TestWorld world;
    RectTransform& parent = parent400x300(world);
    RectTransform& child = ui_test::element(world, "Child", &parent.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    child.setOffsetMin({10, 20});
    expectNear(child.offsetMax(), {0, 0});
    child.setOffsetMax({-30, -40});
    expectNear(child.offsetMin(), {10, 20});
    // The size is what the offsets leave: 400 - 10 - 30 = 360 and 300 - 20 - 40 = 240.
    expectNear(child.rect().size(), {360, 240});
    const auto corners = child.worldCorners();
    expectNear(corners[0].xy(), {-190, -130});
    expectNear(corners[2].xy(), {170, 110});
    // sizeDelta is the size less what the anchors span: 100 - 400 = -300 across, while the height
    // keeps 240 - 300 = -60.
    child.setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child.rect().width, 100.0f);
    expectNear(child.sizeDelta(), {-300, -60});
}

TEST(RectTransform, ChildrenFollowTheirParentsSize) {
    TestWorld world;
    RectTransform& parent = parent400x300(world);
    // Pinned 5 units inside the parent's upper-right corner.
    RectTransform& badge = ui_test::element(world, "Badge", &parent.gameObject(), {1, 1}, {1, 1}, {-5, -5}, {50, 50});
    // With the pivot on that corner, the anchored position is the corner's own distance from the
    // parent's: x is 200 - 5 = 195, then 300 - 5 = 295 in the wider parent, and 590 once the scale
    // doubles it.
    badge.setPivot({1, 1});
    expectNear(badge.worldCorners()[2].xy(), {195, 145});
    parent.setSizeDelta({600, 300});
    expectNear(badge.worldCorners()[2].xy(), {295, 145});
    expectNear(badge.anchoredPosition(), {-5, -5});
    parent.transform().setLocalScale({2, 2, 1});  // world corners see the Transform's scale
    expectNear(badge.worldCorners()[2].xy(), {590, 290});
}

TEST(RectTransform, OutsideTransformChangesBecomeTheAnchoredPosition) {
    TestWorld world;
    RectTransform& parent = parent400x300(world);
    RectTransform& other = ui_test::element(world, "Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 200});
    RectTransform& child = ui_test::element(world, "Child", &parent.gameObject(), {0, 0}, {0, 0}, {50, 50}, {20, 20});
    // The Transform moved by something else (a shake).
    child.transform().setLocalPosition(child.transform().localPosition() + Vector3{7, 0, 0});
    expectNear(child.anchoredPosition(), {57, 50});
    // A new parent, keeping the world position: the anchored position is now relative to it.
    const Vector3 world0 = child.transform().position();
    // The child is at (-143, -100) in the world and the new parent's lower-left corner at (0,
    // -100), so the anchored position becomes (-143, 0).
    child.transform().setParent(&other.transform());
    expectNear(child.anchoredPosition(), (world0 - Vector3{100, 0, 0}).xy() - Vector2{-100, -100});
    // Growing by 100 about its centre moves the parent's left edge, and the child's anchor with
    // it, 50 to the left.
    other.setSizeDelta({300, 200});  // re-placing from the new parent keeps the taken-over value
    expectNear(child.transform().position().xy(), world0.xy() + Vector2{-50, 0});
}
