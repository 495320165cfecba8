/*
 * Checks how canvas groups on an object and its ancestors combine. Alpha is multiplied on the way
 * up and then into a graphic's draw colour, while the two flags must be on in each group that
 * counts. A group that ignores its parents ends the walk upwards.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

TEST(CanvasGroup, AlphaMultipliesDownTheHierarchy) {
    TestWorld world;
    GameObject* panel = world.create("Panel");
    GameObject* row = world.create("Row", panel);
    GameObject* icon = world.create("Icon", row);
    auto* outer = panel->addComponent<CanvasGroup>();
    auto* inner = row->addComponent<CanvasGroup>();
    auto* image = icon->addComponent<Image>();
    outer->setAlpha(0.5f);
    inner->setAlpha(0.5f);
    image->setColor(Color{1, 1, 1, 0.8f});
    // Two groups of 0.5 give 0.25, and the image's own 0.8 brings that to 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*icon), 0.25f);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);  // its own colour is untouched

    // This leaves 0.5 x 0.8 = 0.4 from the inner group; the same 0.4 further down comes from the
    // outer group alone.
    inner->setIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
    inner->setIgnoreParentGroups(false);
    inner->setEnabled(false);  // a disabled group has no say
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
    outer->setAlpha(2.0f);
    EXPECT_FLOAT_EQ(outer->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*world.create("Loose")), 1.0f);
}

TEST(CanvasGroup, InteractableAndBlocksRaycastsMustHoldAllTheWayUp) {
    TestWorld world;
    GameObject* panel = world.create("Panel");
    GameObject* button = world.create("Button", panel);
    auto* outer = panel->addComponent<CanvasGroup>();
    auto* own = button->addComponent<CanvasGroup>();
    EXPECT_TRUE(CanvasGroup::effectiveBlocksRaycasts(*button));
    EXPECT_TRUE(CanvasGroup::effectiveInteractable(*button));
    outer->setBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::effectiveBlocksRaycasts(*button));
    EXPECT_FALSE(CanvasGroup::effectiveBlocksRaycasts(*panel));
    own->setIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::effectiveBlocksRaycasts(*button));
    // The walk goes from an object upwards, so switching off the button's group leaves the panel
    // interactable.
    own->setInteractable(false);
    EXPECT_FALSE(CanvasGroup::effectiveInteractable(*button));
    EXPECT_TRUE(CanvasGroup::effectiveInteractable(*panel));
}
