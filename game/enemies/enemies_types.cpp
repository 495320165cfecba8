/*
 * Pairs C++ types with the strings content uses to refer to them, in a single function that keeps
 * no state of its own. The headers above give the registration templates the full class
 * definitions. It has to run before content naming these types is loaded, or those names have
 * nothing to resolve to.
 */
#include "game/enemies/enemies_types.h"

#include "engine/assets/type_registry.h"
#include "game/enemies/animation_effects.h"
#include "game/enemies/arena_controller.h"
#include "game/enemies/cull_objects.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_animation_trigger.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/enemy_culling.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/enemy_rotation_movement.h"
#include "game/enemies/enemy_aggro.h"
#include "game/enemies/enemy_collision_attack.h"
#include "game/enemies/enemy_health.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/enemy_health_basic.h"
#include "game/enemies/enemy_health_regen.h"
#include "game/enemies/enemy_interval_attack.h"
#include "game/enemies/enemy_ranged_attack.h"
#include "game/enemies/enemy_sounds.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/enemy_vanilla_attack.h"
#include "game/enemies/grey_origin.h"
#include "game/enemies/health_bars_panel_ui.h"
#include "game/enemies/world_grey_controller.h"

namespace game {

void registerEnemiesTypes(engine::TypeRegistry& types) {
    // The string is a separate literal, not derived from the class. Renaming a C++ class leaves
    // loading intact as long as its string stays, while changing a string cuts off content that
    // still uses the old one.
    types.registerComponent<Enemy>("Enemy");
    types.registerComponent<EnemyMovement>("EnemyMovement");
    types.registerComponent<EnemyRotationMovement>("EnemyRotationMovement");
    types.registerComponent<EnemyAnimation>("EnemyAnimation");
    types.registerComponent<EnemyAnimationTrigger>("EnemyAnimationTrigger");
    types.registerComponent<AnimationEffects>("AnimationEffects");
    types.registerComponent<EnemyCulling>("EnemyCulling");
    types.registerComponent<CullObjects>("CullObjects");
    // The one asset among components, so it goes through registerAsset. Its key is
    // enemy_behaviours rather than the class name; a lookup for EnemyBehaviour would not match
    // this entry.
    types.registerAsset<EnemyBehaviour>("enemy_behaviours");
    types.registerComponent<EnemyAggro>("EnemyAggro");
    // The health variants each have their own entry; registering one does not make another
    // available by name.
    types.registerComponent<EnemyHealth>("EnemyHealth");
    types.registerComponent<EnemyHealthBasic>("EnemyHealthBasic");
    types.registerComponent<EnemyHealthRegen>("EnemyHealthRegen");
    types.registerComponent<EnemyVanillaAttack>("EnemyVanillaAttack");
    types.registerComponent<EnemyIntervalAttack>("EnemyIntervalAttack");
    types.registerComponent<EnemyRangedAttack>("EnemyRangedAttack");
    types.registerComponent<EnemyCollisionAttack>("EnemyCollisionAttack");
    types.registerComponent<EnemySounds>("EnemySounds");
    types.registerComponent<EnemyHealthBarUI>("EnemyHealthBarUI");
    types.registerComponent<HealthBarsPanelUI>("HealthBarsPanelUI");
    types.registerComponent<GreyOrigin>("GreyOrigin");
    types.registerComponent<WorldGreyController>("WorldGreyController");
    types.registerComponent<EnemyGroup>("EnemyGroup");
    types.registerComponent<EnemyPlaceholder>("EnemyPlaceholder");
    types.registerComponent<EnemySpawner>("EnemySpawner");
    // A further component type needs both its include and a line here before content can name it.
    types.registerComponent<ArenaController>("ArenaController");
}

}  // namespace game
