/*
 * Drives one shader colour from the animation's progress, using a private clone of the given
 * material. The clone is made by copy(), normally at start and otherwise on the first progress
 * call, and each later pose writes to that same clone.
 */
#include "game/foundation/hue_shift_animation.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "game/foundation/required_reference.h"

namespace game {

void HueShiftAnimation::declareFields(engine::Fields<HueShiftAnimation>& f) {
    f.base<AnimationBehaviour>().field("fadeCurve", &HueShiftAnimation::fadeCurve).field("renderer", &HueShiftAnimation::renderer);
}

void HueShiftAnimation::awake() {
    if (!renderer) renderer = getComponent<engine::MeshRenderer>();
}

void HueShiftAnimation::start() {
    // A missing material is logged; the start rule of the animation still applies.
    engine::guarded("start", &gameObject(), [this] { copy(); });
    // Runs even when copy() threw above, because guarded keeps the exception from leaving this
    // method.
    AnimationBehaviour::start();
}

engine::Material& HueShiftAnimation::copy() {
    // Set only once cloning has worked, so a failed attempt is tried again on the next call.
    if (copy_) return *copy_;
    engine::MeshRenderer& target = requireReference(renderer, "renderer");
    if (!material) throw std::runtime_error("'material' is not set");
    copy_ = material->clone();
    target.setSharedMaterial(copy_);
    return *copy_;
}

engine::Color HueShiftAnimation::hueAt(float p) const {
    // The factor 2.5 stretches each 0.4 wide window to 0..1. At p = 0.5 red is 0, green samples
    // the curve at 0.75 and blue at 0.25.
    const float r = p <= 0.4f ? fadeCurve.evaluate(2.5f * p) : 0.0f;
    const float g = (p >= 0.2f && p <= 0.6f) ? fadeCurve.evaluate(2.5f * (p - 0.2f)) : 0.0f;
    const float b = (p >= 0.4f && p <= 0.8f) ? fadeCurve.evaluate(2.5f * (p - 0.4f)) : 0.0f;
    return {r, g, b, 0.0f};
}

void HueShiftAnimation::onAnimationProgress(float progress) { copy().setColor("_Hue", hueAt(progress)); }

void HueShiftAnimation::onAnimationDone() { onAnimationProgress(0.0f); }

}  // namespace game
