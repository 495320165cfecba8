#pragma once
// Makes the camera's components known to content loading by their type names.
namespace engine {
class TypeRegistry;
}

namespace game {

void registerCameraTypes(engine::TypeRegistry& types);

}  // namespace game
