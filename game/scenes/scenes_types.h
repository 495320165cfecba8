#pragma once
// Makes the scene flow's components (scene changer, wipe, level manager, launch screens) known
// to content loading by their type names. Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerScenesTypes(engine::TypeRegistry& types);

}  // namespace game
