#pragma once
// A colour gradient over 0..1: keys of (time, colour), blended linearly between neighbouring keys
// and held flat before the first and after the last. No keys read white.
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Gradient {
public:
    struct Key {
        float time = 0.0f;
        Color color;
    };

    Gradient() = default;
    // Keys are sorted by time here (equal times keep their order).
    explicit Gradient(std::vector<Key> keys) { setKeys(std::move(keys)); }
    static Gradient between(const Color& from, const Color& to) { return Gradient({{0.0f, from}, {1.0f, to}}); }

    const std::vector<Key>& keys() const { return keys_; }
    void setKeys(std::vector<Key> keys);

    Color evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
