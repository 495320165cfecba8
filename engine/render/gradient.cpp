/*
 * Keeps the keys sorted by time, so evaluate() can take the first key at or after the asked time
 * and blend from the one before it.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

void Gradient::setKeys(std::vector<Key> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

Color Gradient::evaluate(float time) const {
    if (keys_.empty()) return Color::white();
    if (time <= keys_.front().time) return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& next = keys_[i];
        if (time <= next.time) {
            const Key& previous = keys_[i - 1];
            const float span = next.time - previous.time;
            // Keys at 0.2 and 0.6 asked for 0.3 blend by 0.25.
            return span > 0.0f ? Color::lerp(previous.color, next.color, (time - previous.time) / span) : next.color;
        }
    }
    return keys_.back().color;
}

}  // namespace engine
