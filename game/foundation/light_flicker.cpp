/*
 * Samples a curve on the scaled game clock and writes the result straight to a light as its
 * intensity. awake() fills in whatever was left unset, the light and the curve, before update()
 * uses them.
 */
#include "game/foundation/light_flicker.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "game/foundation/required_reference.h"

namespace game {

void LightFlicker::declareFields(engine::Fields<LightFlicker>& f) {
    f.field("light", &LightFlicker::light).field("curve", &LightFlicker::curve).field("speed", &LightFlicker::speed);
}

engine::AnimationCurve LightFlicker::defaultCurve() {
    constexpr float twoPi = 2.0f * engine::mathf::pi;
    engine::AnimationCurve wave;
    // Eleven keys, both ends included: the last repeats the value and slope of the first, so the
    // loop has no visible seam.
    for (int i = 0; i <= 10; ++i) {
        const float time = static_cast<float>(i) / 10.0f;
        // Tangents follow the sine, so the wave is smooth between the keys.
        const float slope = twoPi * std::cos(twoPi * time) / 5.0f;
        // The slope is the derivative of the value. At time 0 the value is 1 and the slope about
        // 1.26.
        wave.addKey(engine::Keyframe(time, std::sin(twoPi * time) / 5.0f + 1.0f, slope, slope));
    }
    // The clock soon runs past the last key, so the curve has to repeat.
    wave.preWrapMode = engine::AnimationCurve::WrapMode::Loop;
    wave.postWrapMode = engine::AnimationCurve::WrapMode::Loop;
    return wave;
}

void LightFlicker::awake() {
    if (!light) light = getComponent<engine::Light>();
    // A curve that has keys is kept as it is, wrap modes included.
    if (curve.length() == 0) curve = defaultCurve();
}

void LightFlicker::update() {
    const float clock = static_cast<float>(gameObject().engine().time().time);
    requireReference(light, "light").setIntensity(curve.evaluate(clock * speed));
}

}  // namespace game
