#pragma once
// ColorRange: an interval of RGBA colours; channels may exceed 1 (HDR colours).
#include "engine/math/color.h"

namespace game {

struct ColorRange {
    engine::Color from;
    engine::Color to;

    constexpr ColorRange() = default;
    constexpr ColorRange(const engine::Color& fromValue, const engine::Color& toValue) : from(fromValue), to(toValue) {}

    // Each channel drawn on its own between the matching channels of `from` and `to`, both ends
    // included, in the order red, green, blue, alpha (engine::sharedRandom()).
    engine::Color random() const;
    // All four channels interpolated; value is clamped to 0..1 first when `clamped`.
    constexpr engine::Color lerp(float value, bool clamped) const {
        return clamped ? engine::Color::lerp(from, to, value) : engine::Color::lerpUnclamped(from, to, value);
    }

    constexpr bool operator==(const ColorRange&) const = default;
};

}  // namespace game
