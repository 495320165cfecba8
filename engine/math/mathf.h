#pragma once
// Scalar helpers shared by the whole engine and game: interpolation, clamping, angles in degrees,
// rounding and float comparison. All are cheap inline functions.
#include <cfloat>
#include <climits>
#include <cmath>

namespace engine::mathf {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2Rad = pi / 180.0f;
inline constexpr float rad2Deg = 180.0f / pi;
inline constexpr float infinity = HUGE_VALF;

inline bool isFinite(float f) { return std::isfinite(f); }

constexpr float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// Where `value` lies between a and b, clamped to 0..1; 0 when a == b (there is no "between").
constexpr float inverseLerp(float a, float b, float value) {
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// Moves `current` towards `target` by at most `maxDelta` (a negative maxDelta moves away).
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// Wraps t into 0..length (length must be positive; 0 is answered for length <= 0, never NaN).
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t back and forth between 0 and length.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Like moveTowards, but takes the short way round the circle (degrees).
inline float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

// Like lerp, but takes the short way round the circle (degrees).
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// Hermite ease between from and to for t in 0..1.
constexpr float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Float comparison with a tolerance relative to the operands' size, and an absolute floor
// near zero.
inline bool approximately(float a, float b) {
    const float largest = std::abs(a) > std::abs(b) ? std::abs(a) : std::abs(b);
    const float tolerance = 1e-6f * largest > 8.0f * FLT_EPSILON ? 1e-6f * largest : 8.0f * FLT_EPSILON;
    return std::abs(b - a) < tolerance;
}

// Rounds to the nearest integer; exact halves go to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -2.5 -> -2). Independent of the floating-point rounding mode.
inline float roundHalfToEven(float f) {
    if (!std::isfinite(f)) return f;
    const float lower = std::floor(f);
    const float fraction = f - lower;  // exact for every float
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Converts a float that is already integral to int, saturating at the int range; NaN gives 0.
inline int saturatingToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

inline int roundHalfToEvenToInt(float f) { return saturatingToInt(roundHalfToEven(f)); }
inline int floorToInt(float f) { return saturatingToInt(std::floor(f)); }
inline int ceilToInt(float f) { return saturatingToInt(std::ceil(f)); }

// sRGB transfer curve for one channel; values above 1 (HDR) follow the same curve.
inline float gammaToLinearSpace(float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}
inline float linearToGammaSpace(float value) {
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine::mathf
