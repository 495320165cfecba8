#pragma once
// FloatRange: a closed interval of floats, for designer-tuned spans (delays, speeds, sizes).
//
// A range whose `from` exceeds `to` is allowed: `random`, `lerp` and `unlerp` then simply run
// from `from` towards `to`; `contains` and `clamp` compare against `from` and `to` as written,
// so for such a range `contains` is always false.
#include <cstddef>
#include <functional>
#include <string>

namespace game {

struct FloatRange {
    float from = 0.0f;
    float to = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float fromValue, float toValue) : from(fromValue), to(toValue) {}

    // Uniform between `from` and `to`, both ends included (engine::sharedRandom()).
    float random() const;

    constexpr bool contains(float value) const { return from <= value && value <= to; }
    // `from` + (`to` - `from`) * value; value is clamped to 0..1 first when `clamped`.
    constexpr float lerp(float value, bool clamped) const {
        if (clamped) value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return from + (to - from) * value;
    }
    // Where value lies between the ends, clamped to 0..1; 0 for an empty range (from == to).
    constexpr float unlerp(float value) const {
        if (from == to) return 0.0f;
        const float t = (value - from) / (to - from);
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    constexpr float clamp(float value) const { return value < from ? from : (value > to ? to : value); }

    // "FloatRange (1 ..< 2.5)"; numbers as formatNumber writes them.
    std::string toString() const;

    // Both ends compared exactly.
    constexpr bool operator==(const FloatRange&) const = default;
};

constexpr FloatRange operator*(const FloatRange& r, float s) { return {r.from * s, r.to * s}; }
constexpr FloatRange operator*(float s, const FloatRange& r) { return {s * r.from, s * r.to}; }
constexpr FloatRange operator/(const FloatRange& r, float s) { return {r.from / s, r.to / s}; }
constexpr FloatRange operator+(const FloatRange& r, float s) { return {r.from + s, r.to + s}; }
constexpr FloatRange operator+(float s, const FloatRange& r) { return {s + r.from, s + r.to}; }
constexpr FloatRange operator-(const FloatRange& r, float s) { return {r.from - s, r.to - s}; }

}  // namespace game

template <>
struct std::hash<game::FloatRange> {
    size_t operator()(const game::FloatRange& range) const noexcept;
};
