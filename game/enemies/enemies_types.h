#pragma once
// Makes the enemies' components known to content loading by their type names.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerEnemiesTypes(engine::TypeRegistry& types);

}  // namespace game
