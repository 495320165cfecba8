#pragma once
// PlayerLevel: what the boy needs from the level's manager (LevelManager, with its checkpoint
// controller, inventory controller and game canvas, built by the level-flow, world and heads-up
// work). Those parts implement these interfaces; until then tests give fakes.
#include <optional>
#include <string>

#include "engine/math/vector3.h"

namespace game {

struct ResourceType;
class DeathScreenUI;

// The collected resources of the level: the world's InventoryController implements it.
class PlayerInventory {
public:
    virtual ~PlayerInventory() = default;
    virtual void didCollectResources(const ResourceType* type, int count, bool animated, const engine::Vector3& at) = 0;
    virtual int countCollectedResources(const ResourceType* type) const = 0;
    virtual void removeResource(const ResourceType* type, int amount) = 0;
};

// The heads-up health bar: hearts in all and hearts filled. The game canvas's heart row
// (UIHealthBar, game/ui) implements it.
class HealthBarDisplay {
public:
    virtual ~HealthBarDisplay() = default;
    virtual void show(int total, int filled) = 0;
};

class PlayerLevel {
public:
    virtual ~PlayerLevel() = default;
    // The level asset's name, else the backup name.
    virtual std::string levelName() const = 0;
    // Where the current checkpoint puts the boy; nothing when there is none.
    virtual std::optional<engine::Vector3> currentCheckpointPosition() const = 0;
    virtual PlayerInventory* inventory() = 0;
    // Null when the level has no canvas or the canvas no bar.
    virtual HealthBarDisplay* healthBar() = 0;
    virtual DeathScreenUI* deathScreen() = 0;
};

}  // namespace game
