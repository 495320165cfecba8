#include "game/state/weapon_ability.h"

namespace game {

float WeaponAbility::valueAtUpgradeLevel(std::int32_t upgradeLevel) const {
    if (upgradeAmount == 0.0f || upgradeEveryLevels == 0) return baseValue;
    // In 64 bits: the lowest level divided by -1 does not fit 32.
    const std::int64_t steps = std::int64_t{upgradeLevel} / std::int64_t{upgradeEveryLevels};
    return baseValue + upgradeAmount * static_cast<float>(steps);
}

}  // namespace game
