#include "game/foundation/color_range.h"

#include "engine/math/random.h"

namespace game {

engine::Color ColorRange::random() const {
    // One draw per channel in red, green, blue, alpha order, so a seed gives the same colour everywhere.
    engine::Random& source = engine::sharedRandom();
    const float r = source.range(from.r, to.r);
    const float g = source.range(from.g, to.g);
    const float b = source.range(from.b, to.b);
    const float a = source.range(from.a, to.a);
    return {r, g, b, a};
}

}  // namespace game
