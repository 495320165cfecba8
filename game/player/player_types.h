#pragma once
// Makes the player character's components known to content loading by their type names.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerPlayerTypes(engine::TypeRegistry& types);

}  // namespace game
