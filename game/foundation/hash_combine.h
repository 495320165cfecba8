#pragma once
// Folds one more hash into a running one, so value types can hash all their fields.
#include <cstddef>

namespace game {

constexpr size_t hashCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace game
