/*
 * Sets the scale from t, then moves t on by the frame's time, turning round at the ends.
 */
#include "game/foundation/pulse.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void Pulse::declareFields(engine::Fields<Pulse>& f) {
    f.field("scaleCurve", &Pulse::scaleCurve)
        .field("t", &Pulse::t)
        .field("increment", &Pulse::increment)
        .field("increase", &Pulse::increase)
        .field("startScale", &Pulse::startScale)
        .field("endScale", &Pulse::endScale);
}

void Pulse::update() {
    transform().setLocalScale(engine::Vector3::lerp(startScale, endScale, t));
    // t can pass an end by part of a step: 0.99 plus a change of 0.02 gives 1.01, and the next
    // frame turns it back.
    if (t >= 1.0f) increase = false;
    if (t <= 0.0f) increase = true;
    const float change = increment * gameObject().engine().time().deltaTime;
    t += increase ? change : -change;
}

}  // namespace game
