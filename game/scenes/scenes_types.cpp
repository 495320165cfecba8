#include "game/scenes/scenes_types.h"

#include "engine/assets/type_registry.h"
#include "game/scenes/level_manager.h"

namespace game {

void registerScenesTypes(engine::TypeRegistry& types) { types.registerComponent<LevelManager>("LevelManager"); }

}  // namespace game
