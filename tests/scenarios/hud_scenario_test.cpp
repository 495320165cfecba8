// The heads-up display of the demo level as it ships: its hearts follow the boy's health, a gem he
// collects flies into the gem counter, which counts it, and the imagination and the super power's
// charge reach the flask and the bar.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/image_colour_animation.h"
#include "game/physics/damageable.h"
#include "game/player/super_power.h"
#include "game/state/resource_type.h"
#include "game/ui/energy_bar_ui.h"
#include "game/ui/game_canvas.h"
#include "game/ui/ui_health_bar.h"
#include "game/ui/ui_health_bar_heart.h"
#include "game/ui/ui_imagination.h"
#include "game/ui/ui_item_count.h"
#include "game/ui/ui_items_panel.h"
#include "game/ui/ui_pickup_animation.h"
#include "game/world/inventory_controller.h"
#include "tests/scenarios/scenario_content.h"

namespace scenario_test {
namespace {

// One character a heart, in the bar's order, with a null heart counted as empty. Comparing the
// whole string therefore checks the number of hearts too: two full hearts give "11", which differs
// from "110".
std::string heartStates(const game::UIHealthBar& bar) {
    std::string states;
    for (const auto& heart : bar.hearts) states += heart && heart->isFilled() ? '1' : '0';
    return states;
}

// A copy of one of the arena's reward pickups, set down beside the boy.
void dropBesideTheBoy(ContentWorld& content, const std::string& reward, float along) {
    // A failed assertion here leaves only this helper; the calling test runs on and fails at its
    // own checks.
    engine::GameObject* source = content.find(reward);
    ASSERT_NE(source, nullptr) << reward;
    engine::GameObject* copy = engine::instantiate(*source);
    ASSERT_NE(copy, nullptr);
    // The copy is moved before it is switched on, so a copy of an inactive source first becomes
    // active beside the boy.
    copy->transform().setPosition(content.find("Boy")->transform().position() + engine::Vector3(along, -0.9f, 1.5f));
    copy->setActive(true);
}

class HudScenario : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use the display, its
    // bar, its panel and the boy without checking them again.
    void SetUp() override {
        ASSERT_TRUE(content.load("Platformer Level"));
        content.world().step(10);
        hud = game::GameCanvas::in(content.world().scene());
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->healthBar.get(), nullptr);
        ASSERT_NE(hud->itemsPanel.get(), nullptr);
        boy = content.find("Boy");
        ASSERT_NE(boy, nullptr);
    }

    ContentWorld content;
    // Both pointers are borrowed from the scene that `content` loads; the fixture does not own
    // them.
    game::GameCanvas* hud = nullptr;
    engine::GameObject* boy = nullptr;
};

TEST_F(HudScenario, TheHeartsFollowTheBoysHealth) {
    game::UIHealthBar& hearts = *hud->healthBar;
    EXPECT_EQ(heartStates(hearts), "111");
    auto* health = boy->getComponent<game::Damageable>();
    ASSERT_TRUE(health->takeDamage(100));
    // The test never touches the bar itself: the hit changes only the Damageable, and the running
    // world has to carry the change to the hearts.
    content.world().runFor(1.0);
    EXPECT_EQ(heartStates(hearts), "110");
    ASSERT_TRUE(health->takeDamage(100));
    content.world().runFor(1.0);
    EXPECT_EQ(heartStates(hearts), "100");
    EXPECT_TRUE(hearts.lowHealthAnimation->gameObject().activeSelf()) << "the last heart glows";
}

TEST_F(HudScenario, ACollectedGemFliesIntoItsCounterWhichCountsIt) {
    game::InventoryController* inventory = content.world().scene().findObjectOfType<game::InventoryController>();
    ASSERT_NE(inventory, nullptr);
    game::UIItemsPanel& items = *hud->itemsPanel;
    game::UIPickupAnimation& flights = *items.pickupAnimation;
    // A new game may have no elements at all, which counts as 0 just as an element with a zero
    // count does.
    const int before = inventory->collectedResources.elements.empty() ? 0 : inventory->collectedResources.elements[0].count;
    EXPECT_EQ(before, 0) << "a new game";

    dropBesideTheBoy(content, "Reward Gem 1", 0);
    const game::ResourceType* gem = nullptr;
    int mostFlights = 0;
    game::UIItemCount* counter = nullptr;
    // Stays -1 if no flight is seen to land, so the check for 1 below fails in that case as well.
    int countWhenTheFlightLanded = -1;
    // Stepping frame by frame for 240 frames, 4 seconds at 60 a second, lets the loop catch the
    // most flights at once and the first frame after the landing; one long run would show only the
    // end.
    for (int frame = 0; frame < 240; ++frame) {
        content.world().step();
        const int flying = flights.flightsUnderWay();
        // Once found, the type is kept and the inventory is not searched again.
        if (!gem) {
            for (const auto& element : inventory->collectedResources.elements) {
                if (element.type && element.type->id == "gem") gem = element.type;
            }
        }
        if (gem && !counter) counter = items.getItemCountPanel(gem);
        // Landing means that no flight is under way after an earlier frame had one. With flights
        // 0, 1, 1, 0 the count is read on the fourth frame, and the test for a negative value
        // keeps later frames from replacing it.
        if (mostFlights > 0 && flying == 0 && countWhenTheFlightLanded < 0 && counter) countWhenTheFlightLanded = counter->currentCount;
        mostFlights = std::max(mostFlights, flying);
    }
    ASSERT_NE(gem, nullptr) << "the boy collects the gem";
    ASSERT_NE(counter, nullptr) << "the panel shows a gem counter";
    EXPECT_EQ(mostFlights, 1) << "one gem, one flight";
    EXPECT_EQ(countWhenTheFlightLanded, 1) << "the counter has counted the gem when its flight lands";
    EXPECT_TRUE(counter->gameObject().activeInHierarchy());
    // The label's text includes its colour tag, so the match covers the markup as well as the
    // number.
    EXPECT_EQ(counter->countLabel2->text(), "<color=#FFD833>1</color>");
    EXPECT_EQ(counter->iconImage->sprite(), gem->icon.get());
}

TEST_F(HudScenario, ImaginationFillsTheFlaskAndTheChargeFillsTheBar) {
    dropBesideTheBoy(content, "Reward Imagination", 0);
    content.world().runFor(3.0);
    game::UIImagination& meter = *hud->imaginationCollector;
    // The pickup's worth is left open: the amount need only be above 0, and the label must show
    // that same amount.
    EXPECT_GT(meter.amount, 0);
    EXPECT_EQ(meter.total, 20) << "the level holds 20";
    auto* label = meter.label.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), std::to_string(meter.amount));

    auto* power = boy->getComponent<game::SuperPower>();
    ASSERT_NE(power, nullptr);
    // Set as a share of the maximum, so the expected fill is 0.4 whatever the maximum is: a
    // maximum of 50 would mean a charge of 20.
    power->setCharge(power->maxCharge * 0.4f);
    // One frame is enough: the bar must show the new charge at once, and the small tolerance
    // covers only float rounding.
    content.world().step();
    EXPECT_NEAR(hud->energyBar->shownFilled, 0.4f, 1e-4f);
    EXPECT_EQ(hud->energyBar->shownValue, power->powerLevel);
}

}  // namespace
}  // namespace scenario_test
