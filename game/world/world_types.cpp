#include "game/world/world_types.h"

#include "engine/assets/type_registry.h"
#include "game/world/force_field.h"

namespace game {

void registerWorldTypes(engine::TypeRegistry& types) { types.registerComponent<ForceField>("ForceField"); }

}  // namespace game
