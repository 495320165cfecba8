/*
 * Puts the object on a circle round the point each frame. The place is worked out from the clock,
 * not from the last position, so errors do not add up and a moving centre is followed.
 */
#include "game/foundation/rotate_around_point.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/foundation/required_reference.h"

namespace game {

void RotateAroundPoint::declareFields(engine::Fields<RotateAroundPoint>& f) {
    f.required("point", &RotateAroundPoint::point)
        .field("radius", &RotateAroundPoint::radius)
        .field("timeOffset", &RotateAroundPoint::timeOffset)
        .field("speed", &RotateAroundPoint::speed)
        .field("waveFrequency", &RotateAroundPoint::waveFrequency)
        .field("waveStrength", &RotateAroundPoint::waveStrength);
}

void RotateAroundPoint::update() {
    const engine::GameObject& centre = requireReference(point, "point");
    const double clock = gameObject().engine().time().time;
    // The product is taken in double before narrowing. Speed 1 gives pi radians per second, a full
    // turn in 2 s; timeOffset is added in radians.
    const float a = timeOffset + static_cast<float>(clock * speed * engine::mathf::pi);
    const engine::Vector3 offset{std::cos(a), std::sin(waveFrequency * a) * waveStrength, std::sin(a)};
    transform().setPosition(centre.transform().position() + offset * radius);
}

}  // namespace game
