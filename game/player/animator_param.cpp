/*
 * Keeps a parameter name together with its hash; after paramName changes, value is out of date
 * until rehash runs.
 */
#include "game/player/animator_param.h"

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"

namespace game {

AnimatorParam::AnimatorParam(std::string name) : paramName(std::move(name)) { rehash(); }

void AnimatorParam::rehash() { value = engine::Animator::stringToHash(paramName); }

// The hash is not a field, so loading leaves it untouched.
void AnimatorParam::declareFields(engine::Fields<AnimatorParam>& f) { f.field("paramName", &AnimatorParam::paramName); }

}  // namespace game
