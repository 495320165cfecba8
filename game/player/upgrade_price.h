#pragma once
// What the upgrade station asks for raising a weapon from `upgradeLevel` to the next level: each
// count of the weapon's buy price becomes count × 0.5 × 1.4^(upgradeLevel + 1), every step
// rounded to single precision and the result truncated toward zero (a price of 100 asks 70, 97,
// 137, 192 and 268 for the five upgrades; in double precision the second would be 98). Counts
// that do not fit a 32-bit number are held at its limits.
#include <cstdint>

#include "game/state/resource_list.h"

namespace game {

std::int32_t upgradePriceCount(std::int32_t buyCount, std::int32_t upgradeLevel);
// The buy price with every count replaced, kinds and order kept.
ResourceList upgradePrice(const ResourceList& buyPrice, std::int32_t upgradeLevel);

}  // namespace game
