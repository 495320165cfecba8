#include "game/enemies/enemies_types.h"

#include "engine/assets/type_registry.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_rotation_movement.h"

namespace game {

void registerEnemiesTypes(engine::TypeRegistry& types) {
    types.registerComponent<Enemy>("Enemy");
    types.registerComponent<EnemyMovement>("EnemyMovement");
    types.registerComponent<EnemyRotationMovement>("EnemyRotationMovement");
    types.registerComponent<EnemyAnimation>("EnemyAnimation");
}

}  // namespace game
