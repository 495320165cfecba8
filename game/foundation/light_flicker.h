#pragma once
// LightFlicker: sets a light's intensity each frame to `curve`(scaled clock × `speed`); a looping
// curve makes a flicker. A component given no curve (or an empty one) gets a gentle wave: 11 keys
// over 0..1 with values sin(2π t) / 5 + 1, between 0.8 and 1.2.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/render/light.h"

namespace game {

class LightFlicker : public engine::Component {
public:
    engine::Ref<engine::Light> light;  // defaults to the one on the same object
    engine::AnimationCurve curve;
    float speed = 1.0f;

    static engine::AnimationCurve defaultCurve();

    void awake() override;
    void update() override;

    static void declareFields(engine::Fields<LightFlicker>& f);
};

}  // namespace game
