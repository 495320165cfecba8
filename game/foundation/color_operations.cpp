#include "game/foundation/color_operations.h"

#include <cmath>
#include <cstdint>

namespace game {
namespace {

std::uint8_t toByte(float channel) {
    if (std::isnan(channel)) return 0;
    const float scaled = channel * 255.0f;
    // Clamp before converting: a float outside 0..255 converted to uint8 is undefined behaviour.
    if (scaled <= 0.0f) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint8_t>(scaled);  // truncates toward zero
}

std::uint8_t product(std::uint8_t a, std::uint8_t b) {
    const int p = (int{a} * int{b}) / 255;  // never above 255
    return static_cast<std::uint8_t>(p);
}

}  // namespace

engine::Color32 toColor32(const engine::Color& colour) {
    return {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
}

engine::Color32 multiplied(const engine::Color32& color, const engine::Color32& by) {
    return {product(color.r, by.r), product(color.g, by.g), product(color.b, by.b), product(color.a, by.a)};
}

}  // namespace game
