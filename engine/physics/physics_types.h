#pragma once
// Registers the physics components under their type names for content. Header-only: only the
// callers need the loader.
#include "engine/assets/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

inline void registerPhysicsEngineTypes(TypeRegistry& types) {
    types.registerComponent<Rigidbody>("Rigidbody");
    types.registerComponent<BoxCollider>("BoxCollider");
    types.registerComponent<SphereCollider>("SphereCollider");
    types.registerComponent<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
