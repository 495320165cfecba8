/*
 * Creates one enemy per call from a template and places it at a random point around the spawner.
 */
#include "game/enemies/enemy_spawner.h"

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"

namespace game {

void EnemySpawner::declareFields(engine::Fields<EnemySpawner>& f) {
    f.field("size", &EnemySpawner::size);
    f.operation("spawnEnemy", &EnemySpawner::spawnEnemy);
}

engine::GameObject* EnemySpawner::spawnEnemy(const engine::Template* enemyTemplate) {
    if (!enemyTemplate) {
        engine::log::warning("Enemy spawner '" + gameObject().name() + "' was given no template", &gameObject());
        return nullptr;
    }
    engine::Random& random = engine::sharedRandom();
    // The offset is added along the world axes, so turning the spawner does not turn the box. With
    // size.x 2 and the spawner at x 10, the enemy lands between 8 and 12.
    const engine::Vector3 offset(random.range(-size.x, size.x), random.range(-size.y, size.y),
                                 random.range(-size.z, size.z));
    const engine::Vector3 position = transform().position() + offset;
    engine::GameObject* enemy = engine::instantiate(*enemyTemplate, gameObject().scene());
    // Replaces whatever position and rotation the template's root had.
    if (enemy) enemy->transform().setPositionAndRotation(position, engine::Quaternion::identity());
    return enemy;
}

}  // namespace game
