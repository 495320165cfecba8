/*
 * Adds a repeating curve sample to a light's starting intensity. awake() finds the light, start()
 * records its intensity, and update() computes from that record each frame, so the offsets never
 * accumulate.
 */
#include "game/foundation/light_flickr.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/foundation/required_reference.h"

namespace game {

void LightFlickr::declareFields(engine::Fields<LightFlickr>& f) {
    f.field("flicr", &LightFlickr::flicr)
        .field("speed", &LightFlickr::speed)
        .field("amount", &LightFlickr::amount)
        .field("light", &LightFlickr::light);
}

void LightFlickr::awake() {
    if (!light) light = getComponent<engine::Light>();
}

void LightFlickr::start() { initialIntensity = requireReference(light, "light").intensity(); }

void LightFlickr::update() {
    const double phase = gameObject().engine().time().time * speed;
    // Wraps the phase by hand, so the curve's own wrap modes are not needed: 3.25 gives 0.25, and
    // with a negative speed -0.25 gives 0.75.
    const float fraction = static_cast<float>(phase - std::floor(phase));
    requireReference(light, "light").setIntensity(initialIntensity + amount * flicr.evaluate(fraction));
}

}  // namespace game
