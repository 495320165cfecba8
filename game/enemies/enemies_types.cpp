#include "game/enemies/enemies_types.h"

#include "engine/assets/type_registry.h"
#include "game/enemies/animation_effects.h"
#include "game/enemies/cull_objects.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_animation_trigger.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/enemy_culling.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_rotation_movement.h"

namespace game {

void registerEnemiesTypes(engine::TypeRegistry& types) {
    types.registerComponent<Enemy>("Enemy");
    types.registerComponent<EnemyMovement>("EnemyMovement");
    types.registerComponent<EnemyRotationMovement>("EnemyRotationMovement");
    types.registerComponent<EnemyAnimation>("EnemyAnimation");
    types.registerComponent<EnemyAnimationTrigger>("EnemyAnimationTrigger");
    types.registerComponent<AnimationEffects>("AnimationEffects");
    types.registerComponent<EnemyCulling>("EnemyCulling");
    types.registerComponent<CullObjects>("CullObjects");
    types.registerAsset<EnemyBehaviour>("enemy_behaviours");
}

}  // namespace game
