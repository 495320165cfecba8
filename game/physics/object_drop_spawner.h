#pragma once
// ObjectDropSpawner: a DropSpawner that drops copies of objects of the level: at each spawnDrop
// it makes a whole number of copies from spawnCountMin to spawnCountMax (both included), each of
// one of `randomSpawnedObjects` picked at random, placed `spawnHeight` above the spawner with a
// little scatter and a random heading, and switched on (the originals are usually kept switched
// off as patterns). A copy with a rigid body is tossed up and out. It stands in for the
// inventory's drops until pickups exist.
#include <cstdint>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/drop_spawner.h"

namespace game {

class ObjectDropSpawner : public engine::Component, public DropSpawner {
public:
    std::vector<engine::Ref<engine::GameObject>> randomSpawnedObjects;
    int32_t spawnCountMin = 1;  // spawnCountMax, the most copies, is the DropSpawner's (a sword hit raises it)
    float spawnHeight = 1;
    float scatter = 0.5f;     // largest horizontal offset of a copy
    float tossSpeed = 3;      // upward speed given to a copy with a rigid body

    ObjectDropSpawner() { spawnCountMax = 1; }

    void spawnDrop() override;
    int32_t randomDropCount() const override { return static_cast<int32_t>(randomSpawnedObjects.size()); }

    static void declareFields(engine::Fields<ObjectDropSpawner>& f);
};

}  // namespace game
