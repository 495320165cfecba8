#pragma once
// How a condition reaches the inventory: the level manager component implements this, and the
// first one found in the loaded scenes (the running scene, then the objects that survive loads)
// answers.
namespace game {

class InventoryCounts;

class LevelInventory {
public:
    virtual ~LevelInventory() = default;

    // The level manager's inventory controller; nullptr when it has none.
    virtual const InventoryCounts* inventoryCounts() const = 0;

    // The first level manager's inventory in the running engine's scenes. Throws
    // std::runtime_error when there is no level manager or it has no inventory controller.
    static const InventoryCounts& find();
};

}  // namespace game
