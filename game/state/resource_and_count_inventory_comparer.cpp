/*
 * Orders resource counts by the inventoryPriority of their kind, lower first, and finds by binary
 * search where another one belongs in a list already in that order. Comparing an element without a
 * kind throws std::invalid_argument.
 */
#include "game/state/resource_and_count_inventory_comparer.h"

#include <stdexcept>

#include "game/state/resource_type.h"

namespace game {
namespace {

const ResourceType& kindOf(const ResourceAndCount& element) {
    if (!element.type) throw std::invalid_argument("ResourceAndCount without a resource type");
    return *element.type;
}

}  // namespace

int ResourceAndCountInventoryComparer::compare(const ResourceAndCount& first, const ResourceAndCount& second) const {
    return kindOf(first).inventoryPriority < kindOf(second).inventoryPriority ? -1 : 1;
}

std::size_t ResourceAndCountInventoryComparer::insertionIndex(const std::vector<ResourceAndCount>& sorted,
                                                             const ResourceAndCount& item) const {
    // Invariant: every element before `low` compares below `item`, none from `high` on does.
    std::size_t low = 0;
    std::size_t high = sorted.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // Equal priorities compare as 1, so the item goes ahead of its equals: priority 3 into 1,
        // 3, 3, 5 gives index 1.
        if (compare(sorted[middle], item) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace game
