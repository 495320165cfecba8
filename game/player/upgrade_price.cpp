#include "game/player/upgrade_price.h"

#include <cmath>
#include <limits>

// The prices are defined by single-precision steps; fast-math would let the compiler regroup
// or widen them and change what a player pays.
#if defined(__FAST_MATH__)
#error "upgrade_price.cpp must be built without -ffast-math"
#endif

namespace game {

std::int32_t upgradePriceCount(std::int32_t buyCount, std::int32_t upgradeLevel) {
    // Each step is stored to a float the compiler may neither keep wider nor fuse with the next.
    volatile float half = static_cast<float>(buyCount) * 0.5f;
    volatile float growth = static_cast<float>(std::pow(static_cast<double>(1.4f), static_cast<double>(upgradeLevel) + 1.0));
    volatile float price = half * growth;
    const float value = price;
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);  // toward zero
}

ResourceList upgradePrice(const ResourceList& buyPrice, std::int32_t upgradeLevel) {
    ResourceList price = buyPrice;
    for (ResourceAndCount& element : price.elements) element.count = upgradePriceCount(element.count, upgradeLevel);
    return price;
}

}  // namespace game
