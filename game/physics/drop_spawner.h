#pragma once
// DropSpawner: whatever spawns an object's drops when it dies. A Damageable holds one for its
// death; the inventory's SpawnDrop implements it, so this folder does not depend on the inventory.
namespace game {

class DropSpawner {
public:
    virtual ~DropSpawner() = default;
    virtual void spawnDrop() = 0;
};

}  // namespace game
