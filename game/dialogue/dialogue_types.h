#pragma once
// Makes the speech bubble components known to content loading by their type names. Safe to call
// more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerDialogueTypes(engine::TypeRegistry& types);

}  // namespace game
