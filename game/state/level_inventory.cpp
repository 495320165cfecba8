/*
 * Walks from the running engine to the first level manager and on to its inventory counts, trying
 * the running scene before the persistent one.
 */
#include "game/state/level_inventory.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {

const InventoryCounts& LevelInventory::find() {
    const LevelInventory* manager = nullptr;
    if (engine::Engine::hasCurrent()) {
        engine::Engine& running = engine::Engine::current();
        manager = running.scene().findObjectOfType<LevelInventory>();
        if (!manager) manager = running.persistentScene().findObjectOfType<LevelInventory>();
    }
    // Also reached when no engine is current, since the pointer then stays null.
    if (!manager) throw std::runtime_error("No level manager in the loaded scenes");
    const InventoryCounts* counts = manager->inventoryCounts();
    if (!counts) throw std::runtime_error("The level manager has no inventory controller");
    return *counts;
}

}  // namespace game
