#pragma once
// What a ray or shape cast met: the nearest surface point along the cast.
#include "engine/math/vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point;                // world space
    Vector3 normal;               // unit surface normal at the point, facing the cast
    float distance = 0.0f;        // from the cast's origin along its direction
    Collider* collider = nullptr;  // valid for the current frame; keep a Ref<Collider> to hold on to it
};

}  // namespace engine
