#pragma once
// DirectionAndDistance: one reading of the press movement's joystick, a ground direction and how
// far the finger is deflected from the centre.
#include "engine/math/vector3.h"

namespace game {

struct DirectionAndDistance {
    engine::Vector3 direction;
    float distance = 0;
};

}  // namespace game
