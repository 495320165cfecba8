/*
 * Builds the title, subtitle and description of a weapon's bubble as rich text strings. Small
 * helpers format the title, attack and ability lines for both entry points, and the upgrade
 * version appends coloured changes to those same lines. Ability numbers come from WeaponModifier's
 * static functions. It keeps no state.
 */
#include "game/player/weapon_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/math/color32.h"
#include "game/player/weapon_modifier.h"
#include "game/state/weapon.h"
#include "game/state/weapon_ability.h"
#include "game/state/weapon_ability_type.h"

namespace game {

namespace {

// Together with the 80-character buffer in fixed, this keeps even the largest float printable: 39
// digits, a point, 15 decimals and a sign make 56.
constexpr int kMostDecimals = 15;

// Levels count from 0 but are shown from 1, so level 1 reads "Lvl 2". Widening to 64 bits before
// adding 1 avoids overflow at the largest level.
std::string levelTitle(const Weapon& weapon, std::int32_t upgradeLevel) {
    return weapon.weaponName + "<color=#E18600> Lvl " + std::to_string(std::int64_t{upgradeLevel} + 1) + "</color>";
}

// Both ends of the range grow by the same amount: 100 to 120 with 5 per upgrade reads "105-125" at
// level 1.
std::string attackLine(const Weapon& weapon, std::int32_t upgradeLevel) {
    const std::int64_t added = std::int64_t{upgradeLevel} * weapon.attackDamageUpgrade;
    return "<i>" + weapon.flavourText + "</i>\n<color=white>" + std::to_string(weapon.minAttackDamage + added) + "-" +
           std::to_string(weapon.maxAttackDamage + added) + " Attack</color>";
}

// An ability without a type gives an empty string, yet its line break stays in the description.
std::string abilityLine(const WeaponAbility& ability, std::int32_t upgradeLevel) {
    return ability.type ? ability.type->getDescription(WeaponModifier::getAbilityValue(ability, upgradeLevel)) : std::string();
}

std::string fixed(float value, int decimals) {
    char text[80];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
}

}  // namespace

std::string WeaponTexts::hexRGB(const engine::Color& colour) {
    return engine::Color32::fromColor(colour).toHex().substr(1, 6);
}

// The ability's base value would cancel out, so just the upgrade parts are subtracted. With a step
// every 2 levels, going from level 1 to 2 shows a change, while 2 to 3 gives an empty string.
std::string WeaponTexts::upgradeDelta(const WeaponAbility& ability, std::int32_t upgradeLevel, const std::string& hex) {
    const float next = WeaponModifier::getAbilityUpgradeValue(ability, upgradeLevel + 1);
    const float now = WeaponModifier::getAbilityUpgradeValue(ability, upgradeLevel);
    const float delta = next - now;
    if (delta == 0 || !ability.type) return {};
    const float magnitude = std::fabs(delta);
    std::string amount;
    if (ability.type->valueType == WeaponAbilityType::ValueType::Percentage) {
        // nearbyint rounds halves to even in the default rounding mode.
        amount = std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(magnitude * 100.0f)))) + "%";
    } else {
        // Negative decimal counts become 0 and large ones stop at the cap, so the text fits the
        // buffer in fixed.
        const int decimals = ability.type->decimalPlaces < 0 ? 0 : std::min(ability.type->decimalPlaces, kMostDecimals);
        amount = fixed(magnitude, decimals) + ability.type->unitText;
    }
    // The sign comes from delta because amount was formatted from the magnitude; formatting delta
    // itself would print a second minus.
    return "<color=#" + hex + "> (" + (delta > 0 ? "+" : "-") + amount + ")</color>";
}

WeaponTexts WeaponTexts::forStand(const Weapon& weapon, std::int32_t upgradeLevel) {
    WeaponTexts texts;
    texts.title = levelTitle(weapon, upgradeLevel);
    texts.subtitle = attackLine(weapon, upgradeLevel);
    for (size_t i = 0; i < weapon.weaponAbilities.size(); ++i) {
        if (i > 0) texts.description += "\n";
        texts.description += abilityLine(weapon.weaponAbilities[i], upgradeLevel);
    }
    return texts;
}

WeaponTexts WeaponTexts::forUpgrade(const Weapon& weapon, std::int32_t upgradeLevel, const engine::Color& upgradeTextColour) {
    const std::string hex = hexRGB(upgradeTextColour);
    WeaponTexts texts;
    texts.title = levelTitle(weapon, upgradeLevel) + "<color=#" + hex + "> (+1)</color>";
    texts.subtitle = attackLine(weapon, upgradeLevel) + "<color=#" + hex + "> (+" + std::to_string(weapon.attackDamageUpgrade) + ")</color>";
    for (size_t i = 0; i < weapon.weaponAbilities.size(); ++i) {
        if (i > 0) texts.description += "\n";
        const WeaponAbility& ability = weapon.weaponAbilities[i];
        texts.description += abilityLine(ability, upgradeLevel) + upgradeDelta(ability, upgradeLevel, hex);
    }
    return texts;
}

}  // namespace game
