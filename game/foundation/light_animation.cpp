/*
 * Maps animation progress to a light's intensity. Progress calls blend between the two limits, and
 * the done hook then writes the exact limit for the direction played.
 */
#include "game/foundation/light_animation.h"

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "game/foundation/required_reference.h"

namespace game {

void LightAnimation::declareFields(engine::Fields<LightAnimation>& f) {
    f.base<AnimationBehaviour>()
        .required("light", &LightAnimation::light)
        .field("intensityFrom", &LightAnimation::intensityFrom)
        .field("intensityTo", &LightAnimation::intensityTo);
}

void LightAnimation::onAnimationProgress(float progress) {
    // From 1 to 3, progress 0.25 gives 1.5.
    requireReference(light, "light").setIntensity(engine::mathf::lerp(intensityFrom, intensityTo, progress));
}

void LightAnimation::onAnimationDone() {
    // Playing back finishes at the starting intensity.
    requireReference(light, "light").setIntensity(playBack ? intensityFrom : intensityTo);
}

}  // namespace game
