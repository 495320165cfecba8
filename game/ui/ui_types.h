#pragma once
// Makes the heads-up display's components known to content loading by their type names. Safe to
// call more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerUiTypes(engine::TypeRegistry& types);

}  // namespace game
