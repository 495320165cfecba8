/*
 * Ties four component classes to the strings that content names them by. The strings are separate
 * from the C++ names, so renaming a class must leave its string alone.
 */
#include "engine/physics/physics_types.h"

#include "engine/assets/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsEngineTypes(TypeRegistry& types) {
    types.registerComponent<Rigidbody>("Rigidbody");
    types.registerComponent<BoxCollider>("BoxCollider");
    types.registerComponent<SphereCollider>("SphereCollider");
    types.registerComponent<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
