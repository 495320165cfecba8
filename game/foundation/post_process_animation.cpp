/*
 * Drives one vignette strength through a run and writes it to both the volume's profile and the
 * VignetteControl. The start value comes from the VignetteControl alone, read when the run begins,
 * so the volume takes on that value at the start of the blend even if its own differed.
 */
#include "game/foundation/post_process_animation.h"

#include "engine/assets/fields.h"
#include "engine/math/mathf.h"
#include "engine/render/post_process_volume.h"
#include "game/foundation/required_reference.h"
#include "game/foundation/vignette_control.h"

namespace game {

void PostProcessAnimation::declareFields(engine::Fields<PostProcessAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("updateVignette", &PostProcessAnimation::updateVignette)
        .field("vignetteIntensity", &PostProcessAnimation::vignetteIntensity);
}

void PostProcessAnimation::onAnimationBegin() {
    if (!updateVignette) return;
    auto* vignette = getComponent<VignetteControl>();
    if (!vignette) throw MissingReference("VignetteControl");
    startValue_ = vignette->vignetteStrength();
}

void PostProcessAnimation::setVignette(float intensity) {
    auto* volume = getComponent<engine::PostProcessVolume>();
    auto* vignette = getComponent<VignetteControl>();
    // Each is set when present, so one missing does not leave the other behind.
    if (volume) volume->profile().vignette.intensity.set(intensity);
    if (vignette) vignette->setVignetteStrength(intensity);
    // The errors wait until both writes are done: with no volume, the control has its value before
    // the throw. When both are missing, only the volume is named.
    if (!volume) throw MissingReference("PostProcessVolume");
    if (!vignette) throw MissingReference("VignetteControl");
}

// From 0.2 to 0.6, progress 0.5 sets 0.4.
void PostProcessAnimation::onAnimationProgress(float progress) {
    if (updateVignette) setVignette(engine::mathf::lerp(startValue_, vignetteIntensity, progress));
}

void PostProcessAnimation::onAnimationDone() {
    if (updateVignette) setVignette(vignetteIntensity);
}

}  // namespace game
