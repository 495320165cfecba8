/*
 * Binds each animation type to the name content uses for it, in the registry the caller passes.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/type_registry.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& types) {
    types.registerComponent<Animator>("Animator");
    types.registerAsset<AnimatorController>("animators");
}

}  // namespace engine
