/*
 * Checks that the items panel turns a list of resources into a row of counters and keeps the two
 * in step. The tests hand setItems a list and then look counters up by position or by kind, to see
 * which were made, kept, hidden or destroyed. A ResourceList goes through a filter that skips
 * hidden kinds outside the hub scene, while a plain vector does not, and a span of counts and
 * totals also sets the totals. Position means place among the counters, not in the list.
 */
#include "game/ui/ui_items_panel.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/state/resource_list.h"
#include "game/ui/resource_count_and_total.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

TEST(UIItemsPanelTest, ListsTheResourcesInOrderOneCounterEach) {
    HudWorld hud;
    game::ResourceType stone;
    stone.icon = hud_test::sprite("stone");
    game::ResourceList list;
    list.addResource(&stone, 2);
    list.addResource(&hud.gem, 5);
    hud.items->setItems(list);
    ASSERT_EQ(hud.items->counters.size(), 2u);
    // Kinds are told apart by address, so &stone is both the list entry and the key for the
    // lookup.
    EXPECT_EQ(hud.items->getItemCountPanel(0), hud.items->getItemCountPanel(&stone));
    EXPECT_EQ(hud.items->getItemCountPanel(1), hud.items->getItemCountPanel(&hud.gem));
    // An index past the end, a negative one and a kind that is not listed give null, so a caller
    // can ask without checking first.
    EXPECT_EQ(hud.items->getItemCountPanel(2), nullptr);
    EXPECT_EQ(hud.items->getItemCountPanel(-1), nullptr);
    EXPECT_EQ(hud.items->getItemCountPanel(&hud.secret), nullptr);
    EXPECT_EQ(hud.items->getItemCountPanel(0)->iconImage->sprite(), stone.icon.get());
    EXPECT_EQ(hud.items->getItemCountPanel(1)->currentCount, 5) << "a new icon shows its count at once";
    EXPECT_EQ(hud.items->getItemCountPanel(0)->transform().parent(), &hud.items->transform());

    // The same list again keeps the counters; a shorter one destroys the rest.
    game::UIItemCount* first = hud.items->getItemCountPanel(0);
    // The pointer must stay the same: a counter built anew would lose its running count.
    hud.items->setItems(list);
    EXPECT_EQ(hud.items->getItemCountPanel(0), first);
    list.elements.pop_back();
    hud.items->setItems(list);
    EXPECT_EQ(hud.items->counters.size(), 1u);
    EXPECT_EQ(hud.items->getItemCountPanel(&hud.gem), nullptr);
    // The vector has already shrunk, but the children are counted after a step, which gives the
    // destroyed counter's object time to leave the hierarchy.
    hud.world.step();
    EXPECT_EQ(hud.items->transform().childCount(), 2u);  // the template and one counter
}

TEST(UIItemsPanelTest, AHiddenKindIsListedInTheHubOnly) {
    for (const bool inHub : {false, true}) {
        HudWorld hud(inHub ? "Robot Hub" : "Platformer Level");
        // The hub's name is the same in both passes and the scene's name differs, so the
        // comparison of the two alone decides about the hidden kind.
        hud.items->hubSceneName = "Robot Hub";
        game::ResourceList list;
        list.addResource(&hud.secret, 3);
        list.addResource(&hud.gem, 4);
        hud.items->setItems(list);
        EXPECT_EQ(hud.items->getItemCountPanel(&hud.secret) != nullptr, inHub);
        ASSERT_NE(hud.items->getItemCountPanel(&hud.gem), nullptr);
        EXPECT_EQ(hud.items->counters.size(), inHub ? 2u : 1u);
    }
}

// Hiding a kind must not leave a counter behind with another kind's old count.
TEST(UIItemsPanelTest, CountersBeyondTheShownOnesGoWhenAKindIsSkipped) {
    HudWorld hud;
    game::ResourceList shown;
    shown.addResource(&hud.gem, 4);
    game::ResourceType stone;
    stone.icon = hud_test::sprite("stone");
    shown.addResource(&stone, 6);
    hud.items->setItems(shown);
    ASSERT_EQ(hud.items->counters.size(), 2u);

    // Two entries again, but the secret one is skipped, so one counter is needed. Trimming to the
    // list's length of 2 would leave the second counter alive, still showing the stone.
    game::ResourceList withHidden;
    withHidden.addResource(&hud.secret, 1);
    withHidden.addResource(&hud.gem, 4);
    hud.items->setItems(withHidden);
    EXPECT_EQ(hud.items->counters.size(), 1u);
    EXPECT_EQ(hud.items->getItemCountPanel(&stone), nullptr);
    // The gem is second in the list yet has counter 0, because a skipped kind takes up no place.
    EXPECT_EQ(hud.items->getItemCountPanel(0)->iconImage->sprite(), hud.gem.icon.get());
}

TEST(UIItemsPanelTest, TheListFormShowsHiddenKindsAndTheTotalFormShowsTotals) {
    HudWorld hud;
    // This form does no filtering: the secret is shown although the scene is not the hub.
    hud.items->setItems(std::vector<game::ResourceAndCount>{{&hud.secret, 2}, {&hud.gem, 1}});
    EXPECT_NE(hud.items->getItemCountPanel(&hud.secret), nullptr);

    const game::ResourceCountAndTotal needed[] = {{&hud.gem, 3, 5}};
    // The span type is spelled out to choose the form with totals. It replaces the earlier
    // contents, so the secret's counter must go.
    hud.items->setItems(std::span<const game::ResourceCountAndTotal>(needed));
    ASSERT_EQ(hud.items->counters.size(), 1u);
    EXPECT_EQ(hud.items->getItemCountPanel(&hud.gem)->total, 5);
    EXPECT_EQ(hud.items->getItemCountPanel(&hud.secret), nullptr);
}

// The panel's layout group is switched off (it would lay out every frame): the panel lays it out
// when counters come, go, show or hide.
TEST(UIItemsPanelTest, ShownCountersAreLaidOutSideBySideByThePanel) {
    HudWorld hud;
    game::ResourceType stone;
    stone.icon = hud_test::sprite("stone");
    game::ResourceList list;
    list.addResource(&hud.gem, 5);
    list.addResource(&stone, 2);
    hud.items->setItems(list);
    // Looks the counter up afresh at each call, so it does not hold on to a counter across
    // setItems.
    auto x = [&](const game::ResourceType* kind) { return hud.items->getItemCountPanel(kind)->transform().localPosition().x; };
    EXPECT_FLOAT_EQ(x(&stone) - x(&hud.gem), 120);
    list.elements[0].count = 0;  // the gem counter hides: the stone takes its place
    // The gem's place is taken before setItems hides it, as that is where the stone has to move.
    // The gem stays listed with a count of 0, so its counter is switched off and not destroyed.
    const float first = x(&hud.gem);
    hud.items->setItems(list);
    EXPECT_FALSE(hud.items->getItemCountPanel(&hud.gem)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(x(&stone), first);
}

TEST(UIItemsPanelTest, WithoutATemplateNoCounterIsMadeAndNothingBreaks) {
    HudWorld hud;
    // The template is what counters are copied from. Without it setItems must leave the vector
    // empty, and the lookup then gives null.
    hud.items->itemTemplate = nullptr;
    game::ResourceList list;
    list.addResource(&hud.gem, 4);
    hud.items->setItems(list);
    EXPECT_TRUE(hud.items->counters.empty());
    EXPECT_EQ(hud.items->getItemCountPanel(&hud.gem), nullptr);
}

}  // namespace
