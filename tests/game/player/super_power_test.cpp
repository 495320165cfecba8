// The super power: charge from the sword's damage, power levels, the charge running out with its
// warning, the hold that raises the shield, the shield's veto on damage, and the development switch.
#include "game/player/super_power.h"

#include <gtest/gtest.h>

#include "combat_world.h"

using combat_test::CombatWorld;
using Calls = std::vector<std::string>;

namespace {

// Drives the power through a small combat world and checks two kinds of result: the charge and
// level it holds, and the ordered list of calls it makes on a recording field. Charge comes in
// directly or from sword hits, sets the level, and leaves by timing out, by depletion, by raising
// the shield or by death. The recorded list already holds the start-up call, so tests that compare
// it exactly clear it first.
TEST(SuperPower, StartUpTellsTheFieldHowLongTheWarningLasts) {
    CombatWorld w;
    EXPECT_EQ(w.field->calls, (Calls{"warningDuration 5"}));
}

TEST(SuperPower, TheSwordsDamageChargesItLevelByLevel) {
    struct Case {
        float charge;
        int level;
    };
    // Each level is a third of 10000, so the steps fall between 3333 and 3334 and between 6666 and
    // 6667. The last level needs the full charge: 9999 is still level 2. 25000 is held at the
    // maximum.
    const Case cases[] = {{0, 0}, {3333, 0}, {3334, 1}, {6667, 2}, {9999, 2}, {10000, 3}, {25000, 3}};
    for (const Case& c : cases) {
        CombatWorld w;
        w.power->setCharge(c.charge);
        EXPECT_EQ(w.power->powerLevel, c.level) << c.charge;
        EXPECT_LE(w.power->charge, w.power->maxCharge);
    }
    CombatWorld w;
    w.field->calls.clear();
    w.target("Ahead", 2, 0);
    w.target("Side", 2, 20);
    w.world.step();
    // Equal ends of the damage range make every hit 3000, so the charge can be compared exactly.
    w.attack->minAttackDamage = w.attack->maxAttackDamage = 3000;
    w.enterCombo(1);
    w.swing();  // 3000 + 1500
    EXPECT_EQ(w.power->charge, 4500);
    EXPECT_EQ(w.power->powerLevel, 1);
    w.swing();
    // The second swing adds another 4500, which passes 6667 and so reaches level 2.
    EXPECT_EQ(w.power->charge, 9000);
    EXPECT_EQ(w.field->calls, (Calls{"indicators 1", "indicators 2"}));  // told at each new level only
}

TEST(SuperPower, ChargeFractionsAreClampedToTheWhole) {
    CombatWorld w;
    w.power->setChargePercentage(0.5f);
    EXPECT_EQ(w.power->charge, 5000);
    w.power->depleteChargePercentage(0.25f);
    EXPECT_EQ(w.power->charge, 2500);
    w.power->setChargePercentage(1.5f);
    EXPECT_EQ(w.power->charge, 10000);
    // A negative depletion would add charge; at the full 10000 it must not push past the maximum.
    w.power->depleteChargePercentage(-1);
    EXPECT_EQ(w.power->charge, 10000);
    w.power->depleteChargePercentage(2);
    EXPECT_EQ(w.power->charge, 0);
    // An empty charge has nothing left to run out, so no start time may remain.
    EXPECT_FALSE(w.power->keepChargeStartTime.has_value());
}

TEST(SuperPower, WithoutRoomForChargeThereAreNoLevels) {
    CombatWorld w;
    // With a maximum of 0 the share of charge would be 0 / 0, so the level must come out as 0
    // without relying on that division.
    w.power->maxCharge = 0;
    w.power->onEnemyDamaged(100);
    EXPECT_EQ(w.power->charge, 0);
    EXPECT_EQ(w.power->powerLevel, 0);
}

TEST(SuperPower, TheChargeRunsOutAfterItLastGrewWithAWarningFirst) {
    for (bool invokeEvents : {true, false}) {
        CombatWorld w;
        int depleted = 0;
        w.power->invokeEvents = invokeEvents;
        w.power->onChargeDepleted.add([&depleted] { ++depleted; });
        w.power->setCharge(5000);
        w.field->calls.clear();
        // The warning comes 10 seconds after the last growth and the charge goes 5 seconds later,
        // so the checks stand just either side of 10 and 15 seconds.
        w.world.runFor(9.9);
        EXPECT_TRUE(w.field->calls.empty());
        w.world.runFor(0.2);
        EXPECT_EQ(w.field->calls, (Calls{"warn"}));
        EXPECT_TRUE(w.power->depleteChargeWarningStarted);
        w.world.runFor(4.8);
        EXPECT_EQ(w.power->charge, 5000);
        w.world.runFor(0.2);
        EXPECT_EQ(w.power->charge, 0);
        EXPECT_EQ(w.power->powerLevel, 0);
        EXPECT_EQ(w.field->calls, (Calls{"warn", "indicators 0"}));
        // The flag silences only the depletion event; the field is told in both cases.
        EXPECT_EQ(depleted, invokeEvents ? 1 : 0);
        w.world.runFor(1);
        EXPECT_EQ(depleted, invokeEvents ? 1 : 0);
    }
}

TEST(SuperPower, GrowingChargeStopsTheWarningAndStartsTheTimeAgain) {
    CombatWorld w;
    w.power->setCharge(5000);
    w.world.runFor(11);
    w.field->calls.clear();
    w.power->onEnemyDamaged(100);
    // 5100 is still level 1, like 5000, so stopping the warning is the only call.
    EXPECT_EQ(w.field->calls, (Calls{"unwarn"}));
    EXPECT_FALSE(w.power->depleteChargeWarningStarted);
    w.world.runFor(14.9);
    EXPECT_EQ(w.power->charge, 5100);
    w.world.runFor(0.2);
    EXPECT_EQ(w.power->charge, 0);
}

TEST(SuperPower, AHoldRaisesTheShieldAtTheCurrentLevelAndEmptiesTheCharge) {
    CombatWorld w;
    w.power->setCharge(9999);
    w.field->calls.clear();
    w.power->startActivating();
    // The shield gets level 2 before the charge is emptied; in the other order it would be raised
    // at level 0.
    EXPECT_EQ(w.field->calls, (Calls{"grow 2", "indicators 0"}));
    EXPECT_TRUE(w.animator->isTriggerSet("Shield"));
    EXPECT_EQ(w.power->charge, 0);
    EXPECT_EQ(w.power->powerLevel, 0);
}

TEST(SuperPower, NoShieldWithoutALevelOrWhileOneStands) {
    CombatWorld w;
    w.power->setCharge(3000);  // level 0
    w.field->calls.clear();
    w.power->startActivating();
    EXPECT_TRUE(w.field->calls.empty());
    EXPECT_EQ(w.power->charge, 3000);
    // 8000 is enough for level 2, so only the standing shield can refuse the hold here.
    w.power->setCharge(8000);
    w.power->setActivated(true);
    w.field->calls.clear();
    w.power->startActivating();
    EXPECT_TRUE(w.field->calls.empty());
    EXPECT_EQ(w.power->charge, 8000);
    EXPECT_FALSE(w.animator->isTriggerSet("Shield"));
}

TEST(SuperPower, TheRaisedShieldBlocksAllDamageToTheBoy) {
    CombatWorld w;
    w.power->setActivated(true);
    EXPECT_FALSE(w.boyHealth->takeDamage(100));
    EXPECT_EQ(w.boyHealth->health(), 300);
    w.power->setActivated(false);
    EXPECT_TRUE(w.boyHealth->takeDamage(100));
    EXPECT_EQ(w.boyHealth->health(), 200);
}

TEST(SuperPower, TheBoysDeathClearsTheCharge) {
    CombatWorld w;
    w.power->setCharge(8000);
    w.boyHealth->killSelf();
    EXPECT_EQ(w.power->charge, 0);
    EXPECT_EQ(w.power->powerLevel, 0);
}

TEST(SuperPower, TheDevelopmentSwitchActsOnChangesOnlyAndOnlyInDevelopmentBuilds) {
    CombatWorld w;
    w.power->developmentBuild = true;
    w.field->calls.clear();
    w.power->developerCheatActive(false);
    EXPECT_TRUE(w.field->calls.empty());  // no change
    // The second argument forces the call through although the value stays false.
    w.power->developerCheatActive(false, true);
    EXPECT_EQ(w.field->calls, (Calls{"cheat off"}));  // validation passes it on anyway
    w.power->toggleDeveloperCheat();
    EXPECT_EQ(w.field->calls.back(), "cheat on");
    w.power->developmentBuild = false;
    w.power->toggleDeveloperCheat();
    EXPECT_TRUE(w.power->cheatActive);
    // Outside a development build the toggle neither flips the flag nor reaches the field, so the
    // count stays at the two earlier calls.
    EXPECT_EQ(w.field->calls.size(), 2u);
}

}  // namespace
