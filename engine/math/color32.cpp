/*
 * Converts colours between float channels, bytes and hex text. Parsing goes through hexDigit,
 * whose -1 for a bad character makes fromHex reject the whole string.
 */
#include "engine/math/color32.h"

namespace engine {
namespace {

std::uint8_t toByte(float channel) {
    // NaN would pass through both the rounding and the clamp, and converting it to an integer is
    // undefined.
    if (std::isnan(channel)) return 0;
    const float scaled = mathf::roundHalfToEven(channel * 255.0f);
    // Clamping comes before the cast because out-of-range floats cannot be converted; 0.5 scales
    // to 127.5 and becomes 128.
    return static_cast<std::uint8_t>(mathf::clamp(scaled, 0.0f, 255.0f));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32 Color32::fromColor(const Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

std::optional<Color32> Color32::fromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts opaque and is overwritten only by the nine-character form, where the loop runs
    // four times instead of three.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color32::toHex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (std::uint8_t channel : {r, g, b, a}) {
        // High digit first, so 60 is written as 3C.
        out += digits[channel >> 4];
        out += digits[channel & 0x0F];
    }
    return out;
}

}  // namespace engine
