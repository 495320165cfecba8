#include "game/ui/ui_types.h"

#include "engine/assets/type_registry.h"
#include "game/ui/floating_ui.h"

namespace game {

void registerUiTypes(engine::TypeRegistry& types) { types.registerComponent<FloatingUI>("FloatingUI"); }

}  // namespace game
