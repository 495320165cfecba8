#pragma once
// ItemSpawner: makes a copy of its item every `spawnCoolDown` seconds of game time, at the
// spawner's position + itemOffset with the template's rotation, and sends it off through its
// ItemSpawn. The first comes a cool-down after the spawner starts.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Template;
}

namespace game {

class ItemSpawner : public engine::Component {
public:
    const engine::Template* spawnedItem = nullptr;  // its root carries an ItemSpawn
    float spawnCoolDown = 5;
    engine::Vector3 itemOffset{0, 4, 0};
    double lastSpawnTime = 0;

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<ItemSpawner>& f);
};

}  // namespace game
