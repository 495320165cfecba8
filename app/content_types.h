#pragma once
// Every type that content files may name: the engine's components and each game module's.
// A new module adds its registration call here.
#include "engine/assets/type_registry.h"

namespace app {

void registerContentTypes(engine::TypeRegistry& types);

}  // namespace app
