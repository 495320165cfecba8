#pragma once
// What a condition reads from the scene's inventory controller.
#include <cstdint>

namespace game {

struct ResourceType;

class InventoryCounts {
public:
    virtual ~InventoryCounts() = default;

    // Count of `type` in the player's permanent inventory (the progress store's).
    virtual std::int32_t inventoryCount(const ResourceType* type) const = 0;
    // Count of `type` among the resources collected so far, ethereal kinds included.
    virtual std::int32_t stashCount(const ResourceType* type) const = 0;
};

}  // namespace game
