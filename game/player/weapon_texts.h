#pragma once
// WeaponTexts: what the bubble over a weapon stand or an upgrade station says about a weapon, in
// the rich text the bubble draws. At a stand, with L the weapon's upgrade level:
//   title        "Cerulean Bolt<color=#E18600> Lvl 2</color>"
//   subtitle     "<i>flavour</i>\n<color=white>105-125 Attack</color>"
//   description  each ability's line at L, one per line
// At the upgrade station the title, the attack and each ability that the next level changes
// carry the change in the station's colour: "<color=#33CC66> (+1)</color>", " (+5)" for the
// attack, " (+10%)" for a percentage (halves round to even) and " (-0.50s)" for other abilities
// (the kind's decimals and unit).
#include <cstdint>
#include <string>

#include "engine/math/color.h"

namespace game {

struct Weapon;
struct WeaponAbility;

struct WeaponTexts {
    std::string title;
    std::string subtitle;
    std::string description;

    static WeaponTexts forStand(const Weapon& weapon, std::int32_t upgradeLevel);
    static WeaponTexts forUpgrade(const Weapon& weapon, std::int32_t upgradeLevel, const engine::Color& upgradeTextColour);

    // The six upper-case hex digits of the colour's red, green and blue bytes ("E18600").
    static std::string hexRGB(const engine::Color& colour);
    // What the next upgrade adds to the ability at `upgradeLevel`, as the station shows it after
    // the ability's line; empty when it adds nothing.
    static std::string upgradeDelta(const WeaponAbility& ability, std::int32_t upgradeLevel, const std::string& hex);
};

}  // namespace game
