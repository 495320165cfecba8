/*
 * Checks how one HUD counter gets from the number it shows to a new one, and what its labels read.
 * The tests build a HudWorld, take the gem's counter from its items panel and then call the
 * counter directly: updateData with a flag that asks for counting, or setData with an icon that
 * decides between jumping and counting. Counting runs on the world's frames, so its end is read
 * after runFor, while the first step and the hiding show with no time passed.
 */
#include "game/ui/ui_item_count.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/state/resource_list.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

// A shown counter at `from`, its count label in white.
game::UIItemCount& counterAt(HudWorld& hud, int from) {
    // The list is gone on return, but the counter belongs to hud, so the reference is good while
    // hud keeps a counter for the gem.
    game::ResourceList list;
    list.addResource(&hud.gem, from);
    hud.items->setItems(list);
    hud.world.runFor(1.0);
    return *hud.items->getItemCountPanel(&hud.gem);
}

TEST(UIItemCountTest, CountsInAtMostFiftyStepsOverFourTenthsOfASecond) {
    struct Case {
        int from, to;
        int step;
        float wait;
    };
    // The step is a fiftieth of the distance in whole numbers, at least 1; the wait is 0.4 s
    // shared over the distance, or over 50 if that is less. From 1 to 121, 120 / 50 = 2.4 gives
    // step 2 and a wait of 0.4 / 50 = 0.008 s.
    const Case cases[] = {{1, 121, 2, 0.008f}, {10, 13, 1, 0.4f / 3}, {200, 50, 3, 0.008f}, {5, 4, 1, 0.4f}};
    for (const Case& c : cases) {
        HudWorld hud;
        game::UIItemCount& counter = counterAt(hud, c.from);
        ASSERT_EQ(counter.currentCount, c.from);
        counter.updateData(c.to, 0, engine::Color::white(), true);
        EXPECT_EQ(counter.stepAmount, c.step) << c.from << " to " << c.to;
        EXPECT_NEAR(counter.waitTime, c.wait, 1e-5f) << c.from << " to " << c.to;
        EXPECT_TRUE(counter.isCounting);
        // The first step at once, the others one wait apart.
        EXPECT_EQ(counter.currentCount, c.from + (c.to > c.from ? c.step : -c.step));
        EXPECT_EQ(counter.countIncreasing, c.to > c.from);
        // Each wait lasts at least a frame, so fifty steps take fifty frames.
        hud.world.runFor(1.0);
        EXPECT_EQ(counter.currentCount, c.to);
        EXPECT_FALSE(counter.isCounting);
    }
}

TEST(UIItemCountTest, ARunningCountChasesANewTargetWithoutPassingIt) {
    HudWorld hud;
    game::UIItemCount& counter = counterAt(hud, 10);
    counter.updateData(100, 0, engine::Color::white(), true);
    hud.world.runFor(0.1);
    // How far the count gets in 0.1 s depends on the frames, so it is read here. The new target
    // lies one above it, and a step of 2 would pass it.
    const int reached = counter.currentCount;
    EXPECT_GT(reached, 10);
    counter.updateData(reached + 1, 0, engine::Color::white(), true);
    hud.world.runFor(0.6);
    EXPECT_EQ(counter.currentCount, reached + 1);
}

TEST(UIItemCountTest, TheLabelShowsTheCountInTheKindsColour) {
    // 0.85 * 255 = 216.75 is cut to 216, which is D8; rounding would give D9. Alpha is left out of
    // the text.
    EXPECT_EQ(game::UIItemCount::countText(12, engine::Color(1.0f, 0.85f, 0.2f, 1.0f)), "<color=#FFD833>12</color>");
    EXPECT_EQ(game::UIItemCount::countText(0, engine::Color::white()), "<color=#FFFFFF>0</color>");
    // Channels are truncated, never rounded up, and clamped.
    EXPECT_EQ(game::UIItemCount::countText(-3, engine::Color(0.999f, 2.0f, -1.0f, 1.0f)), "<color=#FEFF00>-3</color>");

    HudWorld hud;
    game::UIItemCount& counter = counterAt(hud, 7);
    EXPECT_EQ(counter.countLabel2->text(), "<color=#FFD833>7</color>");
}

TEST(UIItemCountTest, ACountOfZeroHidesTheCounterAndTheNextCountShowsItAtOnce) {
    HudWorld hud;
    game::UIItemCount& counter = counterAt(hud, 4);
    EXPECT_TRUE(counter.gameObject().activeSelf());
    counter.setData(hud.gem.icon, 0, hud.gem.textColour);
    EXPECT_FALSE(counter.gameObject().activeSelf());
    EXPECT_EQ(counter.currentCount, 0) << "a hidden counter does not count";
    // The icon is the same as before, so the count climbs from 0 in nine steps of 1, 0.4 / 9 s
    // apart, and is done within 0.5 s.
    counter.setData(hud.gem.icon, 9, hud.gem.textColour);
    EXPECT_TRUE(counter.gameObject().activeSelf());
    EXPECT_TRUE(counter.isCounting) << "shown again, the same icon counts up";
    hud.world.runFor(0.5);
    EXPECT_EQ(counter.currentCount, 9);
}

TEST(UIItemCountTest, ANewIconJumpsToTheCountAndTheSameCountWaitsNoInfiniteTime) {
    HudWorld hud;
    game::UIItemCount& counter = counterAt(hud, 4);
    counter.setData(hud.secret.icon, 30, engine::Color::white());
    EXPECT_EQ(counter.currentCount, 30);
    EXPECT_FALSE(counter.isCounting);
    EXPECT_EQ(counter.iconImage->sprite(), hud.secret.icon.get());
    const float before = counter.waitTime;
    // The distance is 0 here, and 0.4 s shared over 0 steps would be infinite, so waitTime must
    // stay untouched.
    counter.updateData(30, 0, engine::Color::white(), true);
    EXPECT_EQ(counter.waitTime, before);
    EXPECT_TRUE(std::isfinite(counter.waitTime));
}

TEST(UIItemCountTest, TheTotalLabelIsRedWhileTheCountIsAboveIt) {
    HudWorld hud;
    game::UIItemCount& counter = counterAt(hud, 4);
    engine::Text* total = hud.world.create("Total", &counter.gameObject())->addComponent<engine::Text>();
    counter.totalLabel = total;
    struct Case {
        int count, total;
        bool red;
    };
    // Red needs a count strictly above the total: 10 of 10 is not red, 11 of 10 is. A total of 0
    // is written out and compared like the others.
    for (const Case& c : {Case{4, 10, false}, Case{10, 10, false}, Case{11, 10, true}, Case{1, 0, true}}) {
        counter.updateData(c.count, c.total, engine::Color::white(), false);
        EXPECT_EQ(total->text(), std::to_string(c.total));
        EXPECT_EQ(total->color() == engine::Color::red(), c.red) << c.count << " of " << c.total;
    }
}

}  // namespace
