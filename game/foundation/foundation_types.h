#pragma once
// Makes the foundation's components known to content loading by their type names (the
// animations, the value and placement animations, and the small visual effects), so scenes and
// templates can use them. Safe to call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerFoundationTypes(engine::TypeRegistry& types);

}  // namespace game
