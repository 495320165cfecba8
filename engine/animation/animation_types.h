#pragma once
// Registers the animation types for content: the Animator component and animator controller
// assets (content/assets/animators/<id>.json). The app and the tests call it with the registry
// they load with; clip events find their receivers through TypeRegistry::global().
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/type_registry.h"

namespace engine {

inline void registerAnimationTypes(TypeRegistry& types) {
    types.registerComponent<Animator>("Animator");
    types.registerAsset<AnimatorController>("animators");
}

}  // namespace engine
