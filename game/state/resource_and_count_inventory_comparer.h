#pragma once
// ResourceAndCountInventoryComparer: where a newly collected kind goes among the collected
// resources, which are sorted by their kind's `inventoryPriority`, ascending.
//
// `compare` answers -1 when the first kind has the lower priority and +1 otherwise, never 0, so
// a new kind goes before kinds of equal priority. It is no ordering (compare(a, a) is +1): use it
// only for the insertion search below, never with std::sort, std::set and the like.
#include <cstddef>
#include <vector>

#include "game/state/resource_and_count.h"

namespace game {

struct ResourceAndCountInventoryComparer {
    // Throws std::invalid_argument when either element has no kind (a fault in the level data).
    int compare(const ResourceAndCount& first, const ResourceAndCount& second) const;

    // The index at which `item` goes into `sorted` (sorted by priority): the binary search that
    // `compare` is made for, which lands before the first element of equal or higher priority.
    std::size_t insertionIndex(const std::vector<ResourceAndCount>& sorted, const ResourceAndCount& item) const;
};

}  // namespace game
