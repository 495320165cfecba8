#pragma once
// Makes the probes, the damage components, the body and the damage dealers known to content
// loading by their type names. Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerPhysicsTypes(engine::TypeRegistry& types);

}  // namespace game
