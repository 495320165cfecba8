#pragma once
// InventoryLevel: what the inventory controller needs from the level's manager: the level's cap on
// imagination, the progress store to fall back on, and the heads-up display. The level manager
// implements it.
#include <cstdint>

namespace game {

class GameState;
class InventoryDisplay;

class InventoryLevel {
public:
    virtual ~InventoryLevel() = default;

    // The most imagination the level holds, for the meter.
    virtual std::int32_t meterMax() const = 0;
    // The manager's progress store; nullptr when it has none.
    virtual const GameState* progressStore() const = 0;
    // The heads-up display; nullptr while the level shows none.
    virtual InventoryDisplay* inventoryDisplay() = 0;
};

}  // namespace game
