/*
 * Drops copies of a template into its own scene on a timer kept in lastSpawnTime, which start
 * resets and update checks.
 */
#include "game/world/item_spawner.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/world/item_spawn.h"

namespace game {

void ItemSpawner::declareFields(engine::Fields<ItemSpawner>& f) {
    f.field("spawnedItem", &ItemSpawner::spawnedItem)
        .field("spawnCoolDown", &ItemSpawner::spawnCoolDown)
        .field("itemOffset", &ItemSpawner::itemOffset)
        .field("lastSpawnTime", &ItemSpawner::lastSpawnTime);
}

void ItemSpawner::start() { lastSpawnTime = engine::time().time; }

void ItemSpawner::update() {
    const double now = engine::time().time;
    if (!(spawnCoolDown < now - lastSpawnTime)) return;
    // Restarted before anything can fail, so a missing template or a failed copy waits out a full
    // cool-down instead of retrying at every update.
    lastSpawnTime = now;
    if (!spawnedItem) return;
    engine::GameObject* copy = engine::instantiate(*spawnedItem, gameObject().scene());
    if (!copy) return;
    copy->transform().setPosition(transform().position() + itemOffset);
    // Called last, once the copy is in position.
    if (auto* spawn = copy->getComponent<ItemSpawn>()) spawn->onSpawned();
}

}  // namespace game
