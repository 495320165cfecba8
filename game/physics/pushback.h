#pragma once
// Pushback: how hard a hit shoves its target, and from where. A character that receives one adds
// to its body an outside force of `forceAt(its position)`; a push above kHeavyHitForce also plays
// its heavy-hit reaction.
#include "engine/math/vector3.h"

namespace game {

struct Pushback {
    static constexpr float kHeavyHitForce = 40.0f;

    engine::Vector3 origin;  // world position the push comes from
    float force = 0.0f;      // 0: no push

    static constexpr Pushback zero() { return {}; }

    // The unit vector from `origin` to `position` with its vertical part then dropped, times
    // `force` (a target standing on the origin is not pushed).
    engine::Vector3 forceAt(const engine::Vector3& position) const {
        engine::Vector3 away = (position - origin).normalized();
        away.y = 0.0f;
        return away * force;
    }
    bool isHeavy() const { return force > kHeavyHitForce; }

    constexpr bool operator==(const Pushback&) const = default;

    template <typename F>
    static void declareFields(F& f) {
        f.field("origin", &Pushback::origin).field("force", &Pushback::force);
    }
};

}  // namespace game
