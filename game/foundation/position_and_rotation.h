#pragma once
// A placement without scale, as callers store it and later restore it.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

struct PositionAndRotation {
    engine::Vector3 position;
    engine::Quaternion rotation;

    bool operator==(const PositionAndRotation&) const = default;
};

// The object's LOCAL position (relative to its parent) with its WORLD rotation: the mix that
// placement animations store and restore. For an object without a parent it is its world placement.
PositionAndRotation getPositionAndRotation(const engine::GameObject& object);

}  // namespace game
