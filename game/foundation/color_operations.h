#pragma once
// Colour helpers.
#include "engine/math/color.h"
#include "engine/math/color32.h"

namespace game {

// Each channel times 255, truncated toward zero. Channels are clamped to 0..1 first, so HDR
// colours (above 1) give 255 and negative ones 0; NaN gives 0. (Color32::fromColor rounds instead.)
engine::Color32 toColor32(const engine::Color& colour);

// Channel by channel (a * b) / 255 in integers.
engine::Color32 multiplied(const engine::Color32& color, const engine::Color32& by);

}  // namespace game
