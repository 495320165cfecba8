#include "game/world/world_types.h"

#include "engine/assets/type_registry.h"
#include "game/world/force_field.h"
#include "game/world/item_spawn.h"
#include "game/world/spawn_drop.h"
#include "game/world/translucent_look.h"

namespace game {

void registerWorldTypes(engine::TypeRegistry& types) {
    types.registerComponent<ForceField>("ForceField");
    types.registerComponent<ItemSpawn>("ItemSpawn");
    types.registerComponent<SpawnDrop>("SpawnDrop");
    types.registerComponent<TranslucentLook>("TranslucentLook");
}

}  // namespace game
