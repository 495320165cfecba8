/*
 * Supplies the range's random draw, text form and hash, with the hash kept in step with operator==
 * so that ranges can serve as keys in unordered containers.
 */
#include "game/foundation/float_range.h"

#include "engine/math/random.h"
#include "game/foundation/format_number.h"
#include "game/foundation/hash_combine.h"

namespace game {

float FloatRange::random() const { return engine::sharedRandom().range(from, to); }

// formatNumber drops the sign of zero, so equal ranges print alike.
std::string FloatRange::toString() const {
    return "FloatRange (" + formatNumber(from) + " ..< " + formatNumber(to) + ")";
}

}  // namespace game

size_t std::hash<game::FloatRange>::operator()(const game::FloatRange& range) const noexcept {
    // -0 and 0 compare equal, so they must hash alike.
    const auto hashOf = [](float f) { return std::hash<float>{}(f == 0.0f ? 0.0f : f); };
    return game::hashCombine(hashOf(range.from), hashOf(range.to));
}
