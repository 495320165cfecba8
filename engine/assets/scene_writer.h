#pragma once
// Writes a scene as a scene file (see content/README.md) that loads back to the same objects,
// components and field values: the tool side of the format, and how its round trip is tested.
// Objects and components that fields refer to get local ids; components of unregistered types
// and references to objects outside the scene cannot be written and are left out (null).
#include <string>

#include "engine/assets/type_registry.h"

namespace engine {

class Scene;

std::string writeScene(const Scene& scene, const TypeRegistry& registry = TypeRegistry::global());

}  // namespace engine
