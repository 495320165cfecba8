#pragma once
// A full placement.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

struct PositionRotationAndScale {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale = engine::Vector3::one();

    bool operator==(const PositionRotationAndScale&) const = default;
};

// The object's LOCAL position, WORLD rotation and LOCAL scale (see getPositionAndRotation).
PositionRotationAndScale getPositionRotationAndScale(const engine::GameObject& object);

}  // namespace game
