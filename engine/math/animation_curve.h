#pragma once
// A value over time made of keyframes joined by cubic Hermite segments. Keys are kept sorted by
// time with at most one key per time. Outside the keyed range the curve repeats according to its
// pre- and post-wrap modes. The curve is plain data: copy it freely.
#include <vector>

#include "engine/math/keyframe.h"

namespace engine {

class AnimationCurve {
public:
    enum class WrapMode {
        Clamp,     // hold the first / last key's value
        Loop,      // repeat the keyed range
        PingPong,  // repeat it forwards, then backwards
    };

    AnimationCurve() = default;
    // Keys in any order; of keys sharing a time, the first given is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Horizontal line from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float value);
    // Straight line through (t0, v0) and (t1, v1). With t0 == t1 a single key at (t0, v0).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // S-shaped ease (zero tangents at both ends). With t0 == t1 a single key at (t0, v0).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // Value at `time`: 0 for an empty curve, the key's value for a single key.
    float evaluate(float time) const;

    // Inserts the key in time order and answers its index, or -1 (nothing added) when a key
    // already sits at that time or the time is not finite.
    int addKey(const Keyframe& key);
    int addKey(float time, float value) { return addKey(Keyframe{time, value}); }
    // Replaces key `index` with `key`, re-sorting; answers the key's new index, or -1 (curve
    // unchanged) when index is out of range or another key already sits at key.time.
    int moveKey(int index, const Keyframe& key);
    // Removes key `index`; out-of-range indices are ignored.
    void removeKey(int index);
    void clearKeys() { keys_.clear(); }

    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& key(int index) const;
    // Time of the first and last key (0 for an empty curve).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
