#pragma once
// HueShiftAnimation: runs a colour wave through the shader colour "_Hue" of its renderer's
// material: red rises and falls over the first 40 % of the progress, green over 20..60 %, blue
// over 40..80 %, each shaped by `fadeCurve` (over 0..1 of its own stretch). When the component
// starts, the renderer's material is replaced by a private copy of `material`, used from then on.
// The end state of either direction is the pose for progress 0.
#include <memory>

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class HueShiftAnimation : public AnimationBehaviour {
public:
    // Set by code (level data cannot name materials yet).
    std::shared_ptr<engine::Material> material;
    engine::AnimationCurve fadeCurve;
    engine::Ref<engine::MeshRenderer> renderer;  // defaults to the one on the same object

    // The colour "_Hue" gets for progress p.
    engine::Color hueAt(float p) const;

    void awake() override;
    void start() override;

    static void declareFields(engine::Fields<HueShiftAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    engine::Material& copy();

    std::shared_ptr<engine::Material> copy_;
};

}  // namespace game
