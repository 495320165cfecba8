#pragma once
// Makes the level's own components (the level manager) known to content loading by their type
// names. Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerScenesTypes(engine::TypeRegistry& types);

}  // namespace game
