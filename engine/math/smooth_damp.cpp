/*
 * Moves a value towards its target by one time step of a critically damped spring, using the
 * closed-form solution so that long steps stay stable. The scalar and vector versions follow the
 * same steps, and the angle version redirects its target and calls the scalar one. The velocity is
 * read and rewritten through the reference, so each moving value needs its own variable, kept
 * between calls.
 */
#include "engine/math/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace engine::mathf {
namespace {

constexpr float kMinSmoothTime = 0.0001f;

// exp(-omega * dt) approximated by a rational function that stays accurate for large steps.
float decay(float omega, float deltaTime) {
    // For x = 1 this gives 0.3683, against 0.3679 for the true exponential.
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// One step shared by the vector versions; V is Vector2 or Vector3.
template <typename V>
V smoothDampVector(const V& current, const V& target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // The negated test also catches a NaN deltaTime, before the velocity is touched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega, deltaTime);
    // Limiting the distance limits the speed: with maxSpeed 10 and smoothTime 0.5, a target 20
    // units away is treated as 5 away. Clamping the length keeps the direction.
    const V change = V::clampMagnitude(current - target, maxSpeed * smoothTime);
    const V clampedTarget = current - change;
    const V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * e;
    V output = clampedTarget + (change + temp) * e;
    // Passed the real target: stop on it.
    if (V::dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = V{};
    }
    return output;
}

}  // namespace

float smoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega, deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    // Uses the old velocity, so it must come before the update below. From 10 to 0 at rest, with
    // smoothTime 1, deltaTime 0.5 and no speed limit, temp is 10, the velocity becomes -7.37 and
    // the output 7.37.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float output = clampedTarget + (change + temp) * e;
    // Passed the real target (or started on it): stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        // Rising from 0 to 10, an output of 10.2 makes both sides true; falling from 10 to 0, an
        // output of -0.2 makes both false.
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // Going from 350 to 10 aims at 370, so the value rises by 20 instead of falling by 340.
    return smoothDamp(current, current + deltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

Vector2 smoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return smoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return smoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine::mathf
