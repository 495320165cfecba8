/*
 * Turns the drop lists into copies in the scene. spawnDrop() first works through the guaranteed
 * entries, then makes a random number of draws; drawRandom() picks a template for each draw and
 * spawnTemplate() places the copy. The two setSingle methods only rewrite the lists and counts, so
 * they must run before spawnDrop() to affect it.
 */
#include "game/world/spawn_drop.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "game/world/item_spawn.h"

namespace game {

void SpawnDrop::ObjectAndCount::declareFields(engine::Fields<ObjectAndCount>& f) {
    f.field("obj", &ObjectAndCount::obj).field("count", &ObjectAndCount::count);
}

void SpawnDrop::ObjectAndChance::declareFields(engine::Fields<ObjectAndChance>& f) {
    f.field("obj", &ObjectAndChance::obj).field("chance", &ObjectAndChance::chance);
}

void SpawnDrop::declareFields(engine::Fields<SpawnDrop>& f) {
    f.field("guaranteedSpawnedObjects", &SpawnDrop::guaranteedSpawnedObjects)
        .field("randomSpawnedObjects", &SpawnDrop::randomSpawnedObjects)
        .field("spawnCountMin", &SpawnDrop::spawnCountMin)
        .field("spawnCountMax", &DropSpawner::spawnCountMax)
        .field("randomChanceType", &SpawnDrop::randomChanceType);
    f.operation("spawnDrop", &SpawnDrop::spawnDrop);
}

void SpawnDrop::spawnDrop() {
    for (const ObjectAndCount& entry : guaranteedSpawnedObjects) {
        // Written as a negated comparison so that a NaN count is skipped too. A count of 2.5 gives
        // 3 copies.
        if (!entry.obj || !(entry.count > 0)) continue;
        // In 64 bits: a count past the int range must not turn negative (or undefined).
        const auto copies = static_cast<std::int64_t>(std::ceil(std::min(entry.count, 2147483647.0f)));
        for (std::int64_t i = 0; i < copies; ++i) spawnTemplate(*entry.obj);
    }
    // Both ends count: 1 and 3 give 1, 2 or 3 draws. Draws are independent, so one entry can come
    // up more than once; a result of 0 or less draws nothing.
    const int draws = engine::sharedRandom().rangeInclusive(spawnCountMin, spawnCountMax);
    for (int i = 0; i < draws; ++i) {
        if (const engine::Template* picked = drawRandom()) spawnTemplate(*picked);
    }
}

const engine::Template* SpawnDrop::drawRandom() const {
    if (randomSpawnedObjects.empty()) return nullptr;
    float total = 1;
    if (randomChanceType == RandomChanceType::Sum) {
        total = 0;
        for (const ObjectAndChance& entry : randomSpawnedObjects) total += entry.chance;
    }
    // The roll stays below the total, so a list whose chances add up to it always picks.
    const float roll = std::min(engine::sharedRandom().range(0.0f, total), std::nextafter(total, 0.0f));
    float running = 0;
    for (const ObjectAndChance& entry : randomSpawnedObjects) {
        running += entry.chance;
        // Strictly greater, so an entry with chance 0 is not picked even on a roll of 0.
        if (running > roll) return entry.obj;
    }
    return nullptr;
}

engine::GameObject* SpawnDrop::spawnTemplate(const engine::Template& item) {
    engine::GameObject* copy = engine::instantiate(item, gameObject().scene());
    if (!copy) return nullptr;
    copy->transform().setPosition(transform().position() + engine::Vector3(0, 3, 0));
    const float heading = static_cast<float>(engine::sharedRandom().rangeInclusive(0, 359));
    copy->transform().rotate(engine::Vector3(0, heading, 0), true);
    // Comes last, once the copy has its final position and heading.
    if (auto* spawn = copy->getComponent<ItemSpawn>()) spawn->onSpawned();
    return copy;
}

// Leaves the guaranteed entries and the chance type as they are.
void SpawnDrop::setSingleDrop(const engine::Template* pickup, int count) {
    // A chance of 1 always picks it, read as a weight or as a probability.
    randomSpawnedObjects = {ObjectAndChance{pickup, 1}};
    spawnCountMin = count;
    spawnCountMax = count;
}

void SpawnDrop::setSingleChanceDrop(const engine::Template* drop, float chance) {
    guaranteedSpawnedObjects.clear();
    randomSpawnedObjects = {ObjectAndChance{drop, chance}};
    // Under Sum a lone entry would win each draw whatever its chance: 0.3 would be measured
    // against a total of 0.3.
    randomChanceType = RandomChanceType::Percentage;
    spawnCountMin = 1;
    spawnCountMax = 1;
}

}  // namespace game
