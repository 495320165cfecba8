/*
 * Enters the world components in the engine's type registry, each under a text name. The registry
 * is passed in and nothing is kept here, so the function has to run on a registry before that
 * registry is asked for one of these names.
 */
#include "game/world/world_types.h"

#include "engine/assets/type_registry.h"
#include "game/world/drop_items.h"
#include "game/world/force_field.h"
#include "game/world/imagination_interaction_point.h"
#include "game/world/interaction_point.h"
#include "game/world/interaction_point_bubble.h"
#include "game/world/inventory_controller.h"
#include "game/world/item_spawn.h"
#include "game/world/item_spawner.h"
#include "game/world/mineable_target.h"
#include "game/world/pickup.h"
#include "game/world/pickup_look_at_camera.h"
#include "game/world/pickup_movement.h"
#include "game/world/pickup_sucker.h"
#include "game/world/random_spawn.h"
#include "game/world/spawn_drop.h"
#include "game/world/translucent_look.h"
#include "game/world/upgrade_interaction_point.h"
#include "game/world/weapon_interaction_point.h"

namespace game {

// A new world component needs its header included above and a line here.
void registerWorldTypes(engine::TypeRegistry& types) {
    // The name is a separate string that happens to equal the class name: renaming a class does
    // not change it, and data that uses the old name depends on the string staying the same.
    types.registerComponent<DropItems>("DropItems");
    types.registerComponent<ForceField>("ForceField");
    types.registerComponent<ImaginationInteractionPoint>("ImaginationInteractionPoint");
    types.registerComponent<InteractionPoint>("InteractionPoint");
    types.registerComponent<InteractionPointBubble>("InteractionPointBubble");
    types.registerComponent<InventoryController>("InventoryController");
    types.registerComponent<ItemSpawn>("ItemSpawn");
    types.registerComponent<ItemSpawner>("ItemSpawner");
    types.registerComponent<MineableTarget>("MineableTarget");
    types.registerComponent<Pickup>("Pickup");
    types.registerComponent<PickupLookAtCamera>("PickupLookAtCamera");
    types.registerComponent<PickupMovement>("PickupMovement");
    types.registerComponent<PickupSucker>("PickupSucker");
    types.registerComponent<RandomSpawn>("RandomSpawn");
    // Only the component itself is entered; its nested entry structs describe their own fields
    // through declareFields().
    types.registerComponent<SpawnDrop>("SpawnDrop");
    types.registerComponent<TranslucentLook>("TranslucentLook");
    types.registerComponent<UpgradeInteractionPoint>("UpgradeInteractionPoint");
    types.registerComponent<WeaponInteractionPoint>("WeaponInteractionPoint");
}

}  // namespace game
