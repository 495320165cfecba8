#pragma once
// DropSpawner: whatever spawns an object's drops when it dies. A Damageable holds one for its
// death; the inventory's SpawnDrop implements it, so this folder does not depend on the inventory.
// The sword reads and raises the spawn count of a breakable object it destroys.
#include <cstdint>

namespace game {

class DropSpawner {
public:
    virtual ~DropSpawner() = default;
    virtual void spawnDrop() = 0;
    // Entries of the random drop list.
    virtual int32_t randomDropCount() const = 0;

    // Most drops one death spawns.
    int32_t spawnCountMax = 0;
};

}  // namespace game
