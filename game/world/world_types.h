#pragma once
// Makes the world's interaction components known to content loading by their type names. Safe to
// call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerWorldTypes(engine::TypeRegistry& types);

}  // namespace game
