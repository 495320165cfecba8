#pragma once
// Registers the interface components under their type names for content; listed in the module
// table (app/wiring/module_table.cpp).

namespace engine {

class TypeRegistry;

void registerUiTypes(TypeRegistry& types);

}  // namespace engine
