#pragma once
// LightFlickr: flickers a light around the intensity it had when the component started:
// intensity = initial + `amount` × `flicr`(fractional part of scaled clock × `speed`).
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/render/light.h"

namespace game {

class LightFlickr : public engine::Component {
public:
    engine::AnimationCurve flicr;
    float speed = 1.0f;
    float amount = 1.0f;
    engine::Ref<engine::Light> light;  // defaults to the one on the same object
    float initialIntensity = 0.0f;     // remembered when the component starts

    void awake() override;
    void start() override;
    void update() override;

    static void declareFields(engine::Fields<LightFlickr>& f);
};

}  // namespace game
