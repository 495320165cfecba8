#pragma once
// Pulse: breathes its object's local scale between `startScale` and `endScale`: `t` runs up to 1
// and back down to 0 at `increment` per second of scaled time, so with the defaults one pulse
// (half size -> full size -> half size) takes 2 s.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"

namespace game {

class Pulse : public engine::Component {
public:
    engine::AnimationCurve scaleCurve;  // kept for level data; the pulse is linear
    float t = 0.0f;
    float increment = 1.0f;
    bool increase = true;
    engine::Vector3 startScale{0.5f, 0.5f, 0.5f};
    engine::Vector3 endScale = engine::Vector3::one();

    void update() override;

    static void declareFields(engine::Fields<Pulse>& f);
};

}  // namespace game
