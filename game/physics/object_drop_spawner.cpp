/*
 * Makes a random number of copies of randomly picked patterns and scatters them around a point
 * above the spawner. Each pass of spawnDrop picks, copies, places and switches on one object, then
 * gives it a velocity if it has a rigid body. The same scatter offset sets both the place and the
 * direction of the toss, so copies fly apart rather than across each other.
 */
#include "game/physics/object_drop_spawner.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"

namespace game {

void ObjectDropSpawner::declareFields(engine::Fields<ObjectDropSpawner>& f) {
    f.field("randomSpawnedObjects", &ObjectDropSpawner::randomSpawnedObjects)
        .field("spawnCountMin", &ObjectDropSpawner::spawnCountMin)
        .field("spawnCountMax", &DropSpawner::spawnCountMax)
        .field("spawnHeight", &ObjectDropSpawner::spawnHeight)
        .field("scatter", &ObjectDropSpawner::scatter)
        .field("tossSpeed", &ObjectDropSpawner::tossSpeed);
}

void ObjectDropSpawner::spawnDrop() {
    if (randomSpawnedObjects.empty()) return;
    engine::Random& random = engine::sharedRandom();
    const int count = random.rangeInclusive(spawnCountMin, spawnCountMax);
    const engine::Vector3 origin = transform().position() + engine::Vector3(0, spawnHeight, 0);
    for (int i = 0; i < count; ++i) {
        // The upper bound is excluded, unlike rangeInclusive's: three patterns give 0, 1 or 2. A
        // pick that yields no copy still uses up its turn.
        const size_t pick = static_cast<size_t>(random.range(0, static_cast<int>(randomSpawnedObjects.size())));
        engine::GameObject* pattern = randomSpawnedObjects[pick].get();
        if (!pattern) continue;  // a pattern destroyed meanwhile drops nothing
        engine::GameObject* copy = engine::instantiate(*pattern);
        if (!copy) continue;
        const engine::Vector2 offset = random.insideUnitCircle() * scatter;
        copy->transform().setPosition(origin + engine::Vector3(offset.x, 0, offset.y));
        copy->transform().setRotation(engine::Quaternion::euler(0, static_cast<float>(random.rangeInclusive(0, 359)), 0));
        // Switched on after placing, so a copy of a switched-off pattern does not wake at the
        // pattern's position.
        copy->setActive(true);
        if (auto* body = copy->getComponent<engine::Rigidbody>()) {
            // An offset of (0.3, 0.4) with tossSpeed 3 gives a velocity of (0.6, 3, 0.8).
            body->setVelocity(engine::Vector3(offset.x, 0, offset.y) * 2.0f + engine::Vector3(0, tossSpeed, 0));
        }
    }
}

}  // namespace game
