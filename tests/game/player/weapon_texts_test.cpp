// What the bubbles of weapon stands and upgrade stations say about a weapon.
#include "game/player/weapon_texts.h"

#include <gtest/gtest.h>

#include "game/state/weapon.h"
#include "game/state/weapon_ability_type.h"
#include "weapon_world.h"

namespace {

using weapon_test::ability;
using ValueType = game::WeaponAbilityType::ValueType;

// Abilities made from the result keep only its address, so store it in a variable that lives as
// long as they do.
game::WeaponAbilityType kind(const char* name, ValueType valueType, int decimals = 0, const char* unit = "") {
    game::WeaponAbilityType made;
    made.typeName = name;
    made.valueType = valueType;
    made.decimalPlaces = decimals;
    made.unitText = unit;
    return made;
}

// The kinds are members, declared before the weapon, because its abilities point at them. A copy
// of this struct would still point at the first one's kinds.
struct Bolt {
    game::WeaponAbilityType speed = kind("Attack Speed", ValueType::Percentage);
    game::WeaponAbilityType cooldown = kind("Cooldown", ValueType::Absolute, 2, "s");
    game::WeaponAbilityType hearts = kind("Hearts", ValueType::Change);
    game::Weapon weapon;
    Bolt() {
        weapon.weaponName = "Cerulean Bolt";
        weapon.flavourText = "Light as a feather";
        weapon.minAttackDamage = 120;
        weapon.maxAttackDamage = 140;
        weapon.attackDamageUpgrade = 5;
        // The numbers are the base value, the amount added and the interval in levels. Speed grows
        // at every level, the cooldown at every second one, and hearts, with interval 0, stay at
        // their base.
        weapon.weaponAbilities = {ability(speed, 1.25f, 0.05f, 1), ability(cooldown, 1.5f, -0.25f, 2), ability(hearts, 1, 0, 0)};
    }
};

TEST(WeaponTexts, AStandShowsTheLevelTheAttackAtThatLevelAndEachAbilityLine) {
    Bolt bolt;
    const game::WeaponTexts first = game::WeaponTexts::forStand(bolt.weapon, 0);
    EXPECT_EQ(first.title, "Cerulean Bolt<color=#E18600> Lvl 1</color>");
    EXPECT_EQ(first.subtitle, "<i>Light as a feather</i>\n<color=white>120-140 Attack</color>");
    EXPECT_EQ(first.description, "Attack Speed 125%\nCooldown 1.5s\nHearts +1");
    // Levels count from 0, so 2 is shown as Lvl 3. The attack is 120 + 2 * 5 = 130 to 150 and the
    // speed 1.25 + 2 * 0.05 = 135%. The cooldown has passed one step of two levels: 1.5 - 0.25 =
    // 1.25.
    const game::WeaponTexts third = game::WeaponTexts::forStand(bolt.weapon, 2);
    EXPECT_EQ(third.title, "Cerulean Bolt<color=#E18600> Lvl 3</color>");
    EXPECT_EQ(third.subtitle, "<i>Light as a feather</i>\n<color=white>130-150 Attack</color>");
    EXPECT_EQ(third.description, "Attack Speed 135%\nCooldown 1.25s\nHearts +1");
}

TEST(WeaponTexts, TheUpgradeStationAddsWhatTheNextLevelBringsInItsColour) {
    Bolt bolt;
    // Going from level 1 to level 2 completes the cooldown's first interval, so its change is
    // announced here. Hearts never change and get no coloured part. The colour's bytes are 0.2 *
    // 255 = 51, 204 and 102, in hex 33, CC and 66.
    const game::WeaponTexts texts = game::WeaponTexts::forUpgrade(bolt.weapon, 1, {0.2f, 0.8f, 0.4f, 1});
    EXPECT_EQ(texts.title, "Cerulean Bolt<color=#E18600> Lvl 2</color><color=#33CC66> (+1)</color>");
    EXPECT_EQ(texts.subtitle,
              "<i>Light as a feather</i>\n<color=white>125-145 Attack</color><color=#33CC66> (+5)</color>");
    EXPECT_EQ(texts.description,
              "Attack Speed 130%<color=#33CC66> (+5%)</color>\n"
              "Cooldown 1.5s<color=#33CC66> (-0.25s)</color>\n"
              "Hearts +1");
}

TEST(WeaponTexts, APercentageGrowingEveryTwoLevelsShowsItsChangeOnlyBeforeAStep) {
    const game::WeaponAbilityType range = kind("Range", ValueType::Percentage);
    const game::WeaponAbility grows = ability(range, 1, 0.1f, 2);
    // Levels 0 and 1 hold no step, 2 and 3 hold one, and 4 holds two, so only the moves from 1 to
    // 2 and from 3 to 4 bring 10%.
    const char* expected[] = {"", "<color=#FFFFFF> (+10%)</color>", "", "<color=#FFFFFF> (+10%)</color>", ""};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(game::WeaponTexts::upgradeDelta(grows, level, "FFFFFF"), expected[level]) << "level " << level;
    }
}

TEST(WeaponTexts, ChangesAreRoundedAsTheKindSays) {
    struct Case {
        game::WeaponAbilityType type;
        float amount;
        const char* shown;
    };
    // These amounts are exact in binary, so 12.5, 37.5 and 0.25 are true ties when rounded. A
    // negative number of decimals acts like none: 1.5 becomes 2.
    const Case cases[] = {
        {kind("Speed", ValueType::Percentage), 0.125f, " (+12%)"},  // halves round to even
        {kind("Speed", ValueType::Percentage), 0.375f, " (+38%)"},
        {kind("Speed", ValueType::Percentage), -0.125f, " (-12%)"},
        {kind("Reach", ValueType::Absolute, 1, "m"), 0.25f, " (+0.2m)"},  // exactly one decimal
        {kind("Reach", ValueType::Absolute, 3, "m"), 2.0f, " (+2.000m)"},
        {kind("Hearts", ValueType::Change, 0, "unused"), 1.0f, " (+1unused)"},
        {kind("Odd", ValueType::Absolute, -3, ""), 1.5f, " (+2)"},
    };
    for (const Case& c : cases) {
        // With base 0 and interval 1, the move from level 0 to 1 changes the value by exactly the
        // amount under test.
        const game::WeaponAbility grows = ability(c.type, 0, c.amount, 1);
        EXPECT_EQ(game::WeaponTexts::upgradeDelta(grows, 0, "000000"), std::string("<color=#000000>") + c.shown + "</color>")
            << c.type.typeName << " " << c.amount;
    }
}

TEST(WeaponTexts, TheColourIsSixUpperCaseHexDigitsOfItsBytes) {
    EXPECT_EQ(game::WeaponTexts::hexRGB({0.2f, 0.8f, 0.4f, 0.5f}), "33CC66");
    // Channels are clamped first: 1.5 gives FF and -1 gives 00. Then 0.0588 * 255 = 14.99 is
    // rounded to 15, where cutting it off would give 0E, and the leading zero is kept.
    EXPECT_EQ(game::WeaponTexts::hexRGB({1.5f, -1, 0.0588f, 1}), "FF000F");
}

}  // namespace
