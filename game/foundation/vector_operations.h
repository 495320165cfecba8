#pragma once
// Small vector helpers used all over the game.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector3_int.h"

namespace game {

// The largest of x, y and z, compared with their signs (not by size).
float biggestComponent(const engine::Vector3& v);

// Distance on the ground plane: between (a.x, 0, a.z) and (to.x, 0, to.z).
float xzDistance(const engine::Vector3& a, const engine::Vector3& to);

// How far along the segment point1 -> point2 lies its point closest to `point`, 0..1.
// A zero-length segment answers 0 (every point of it is its start).
float closestPointProgress(const engine::Vector3& point, const engine::Vector3& point1, const engine::Vector3& point2);

// Each component to the nearest integer, exact halves to the even neighbour; values beyond the
// int range saturate and NaN gives 0.
engine::Vector3Int round(const engine::Vector3& v);

// False for NaN and for either infinity.
bool isValid(float value);
bool isValid(const engine::Vector3& v);
bool isValid(const engine::Quaternion& q);

}  // namespace game
