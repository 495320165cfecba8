#pragma once
// Critically damped spring towards a moving target (camera follow, UI easing). The caller keeps
// the velocity between calls. smoothTime is roughly the time to reach the target and is floored
// at 0.0001; maxSpeed caps the speed (pass mathf::infinity for none). A deltaTime of 0 or less
// (a paused game) leaves both value and velocity as they are. The result never passes the target.
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::mathf {

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// Degrees; takes the short way round. The result is near `current`, not wrapped to 0..360.
float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);
Vector2 smoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine::mathf
