#pragma once
// Registers the render components under their type names for content; listed in the module
// table (app/wiring/module_table.cpp).

namespace engine {

class TypeRegistry;

void registerRenderTypes(TypeRegistry& types);

}  // namespace engine
