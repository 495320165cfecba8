#pragma once
// 8-bit-per-channel RGBA colour: pixels, vertex colours and colours written as hex in content.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    constexpr bool operator==(const Color32&) const = default;

    // Each channel times 255, rounded (halves to even) and clamped to 0..255; NaN gives 0.
    static Color32 fromColor(const Color& c);
    // Each channel divided by 255.
    constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. Anything else,
    // including surrounding spaces, answers nullopt.
    static std::optional<Color32> fromHex(std::string_view text);
    // "#RRGGBBAA" in upper case.
    std::string toHex() const;
};

}  // namespace engine
