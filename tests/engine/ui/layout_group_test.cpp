/*
 * Checks where horizontal and vertical layout groups put their children and what size they give
 * them. makeRow builds a parent with equal children, a test sets the group's options and runs the
 * layout directly or through a world step, and fromTopLeft turns corners into distances that
 * compare with padding and spacing.
 */
#include <gtest/gtest.h>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::expectNear;

namespace {

// Left and top edges of a child relative to its parent's upper-left corner (y measured downwards).
Vector2 fromTopLeft(const RectTransform& parent, const RectTransform& child) {
    // Index 1 is the upper-left corner. World y points up, so the child's top is subtracted from
    // the parent's to get a distance downwards.
    const auto corners = child.worldCorners();
    const auto frame = parent.worldCorners();
    return {corners[1].x - frame[1].x, frame[1].y - corners[1].y};
}

struct Row {
    RectTransform* parent;
    std::vector<RectTransform*> children;
};

Row makeRow(TestWorld& world, Vector2 parentSize, int count, Vector2 childSize) {
    Row row;
    row.parent = &ui_test::element(world, "Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, parentSize);
    for (int i = 0; i < count; ++i) {
        // All children start at the parent's centre, so the places the tests expect come from the
        // layout.
        row.children.push_back(&ui_test::element(world, "Item" + std::to_string(i), &row.parent->gameObject(),
                                                 {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, childSize));
    }
    return row;
}

}  // namespace

TEST(LayoutGroup, HorizontalRowWithSpacingAndPadding) {
    TestWorld world;
    Row row = makeRow(world, {500, 100}, 3, {100, 50});
    row.children[1]->setPivot({0, 1});  // the pivot does not change where a child goes
    auto* layout = row.parent->gameObject().addComponent<HorizontalLayoutGroup>();
    layout->setPadding({10, 0, 5, 0});
    layout->setSpacing(5);
    // Without expansion the spare width is not shared out and the items are packed: x is 10, then
    // 10 + 100 + 5 = 115, then 220.
    layout->setChildForceExpandWidth(false);
    layout->setChildForceExpandHeight(false);
    layout->layout();
    expectNear(fromTopLeft(*row.parent, *row.children[0]), {10, 5});
    expectNear(fromTopLeft(*row.parent, *row.children[1]), {115, 5});
    expectNear(fromTopLeft(*row.parent, *row.children[2]), {220, 5});
    expectNear(row.children[2]->rect().size(), {100, 50});

    row.children[1]->gameObject().setActive(false);  // inactive children take no place
    world.step();                                    // laid out again after the frame's work
    expectNear(fromTopLeft(*row.parent, *row.children[2]), {115, 5});

    // The two active children take 100 + 5 + 100 = 205 against the right edge. Reversed, item 2
    // comes first at 295 and item 0 last at 400.
    layout->setReverseArrangement(true);
    layout->setChildAlignment(TextAnchor::LowerRight);
    layout->layout();
    expectNear(fromTopLeft(*row.parent, *row.children[2]), {500 - 205, 100 - 50});
    expectNear(fromTopLeft(*row.parent, *row.children[0]), {500 - 100, 100 - 50});
}

TEST(LayoutGroup, ForceExpandGrowsControlledChildrenAndSpreadsTheOthers) {
    TestWorld world;
    Row column = makeRow(world, {200, 300}, 2, {80, 40});
    auto* vertical = column.parent->gameObject().addComponent<VerticalLayoutGroup>();
    vertical->setSpacing(10);
    vertical->setChildControlWidth(true);
    vertical->setChildControlHeight(true);
    // Expansion is left at its default and fills the column: each child is (300 - 10) / 2 = 145
    // high and the full 200 wide, and the second starts at 145 + 10 = 155.
    vertical->layout();
    expectNear(column.children[0]->rect().size(), {200, 145});
    expectNear(fromTopLeft(*column.parent, *column.children[1]), {0, 155});

    vertical->setChildControlHeight(false);  // keep their height; share the space out as gaps
    vertical->setChildControlWidth(false);
    // The layout above made the children 200 x 145. They would keep that once uncontrolled, so
    // their first size is put back.
    column.children[0]->setSizeDelta({80, 40});
    column.children[1]->setSizeDelta({80, 40});
    vertical->setChildAlignment(TextAnchor::MiddleCenter);
    vertical->layout();
    // Slots of (300 - 10) / 2 = 145; each child centred in its slot and across the column.
    expectNear(fromTopLeft(*column.parent, *column.children[0]), {60, 52.5f});
    // The second slot starts at 155 and leaves (145 - 40) / 2 = 52.5 above the child; across, (200
    // - 80) / 2 = 60.
    expectNear(fromTopLeft(*column.parent, *column.children[1]), {60, 207.5f});
}
