#pragma once
// WeaponAbility: one ability of a weapon, growing with the weapon's upgrade level.
#include <cstdint>

#include "engine/assets/fields_fwd.h"

namespace game {

struct WeaponAbilityType;

struct WeaponAbility {
    const WeaponAbilityType* type = nullptr;
    float baseValue = 0.0f;
    float upgradeAmount = 0.0f;
    std::int32_t upgradeEveryLevels = 0;

    // `baseValue` when `upgradeAmount` or `upgradeEveryLevels` is 0, else `baseValue` plus
    // `upgradeAmount` for every whole `upgradeEveryLevels` levels (integer division, toward zero).
    float valueAtUpgradeLevel(std::int32_t upgradeLevel) const;

    static void declareFields(engine::Fields<WeaponAbility>& f);
};

}  // namespace game
