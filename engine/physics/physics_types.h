#pragma once
// Registers the physics components under their type names for content; listed in the module
// table (app/wiring/module_table.cpp).

namespace engine {

class TypeRegistry;

void registerPhysicsEngineTypes(TypeRegistry& types);

}  // namespace engine
