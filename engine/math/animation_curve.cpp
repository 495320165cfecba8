/*
 * Keyframed curves stay cheap to evaluate because the constructor, addKey and moveKey keep keys_
 * strictly increasing in time, with finite times. evaluate folds an outside time into the keyed
 * range through wrap, finds the neighbouring keys by binary search and lets segment blend them.
 * Distinct times also guarantee segment a non-zero span to divide by.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Hermite interpolation between two keys for time in [a.time, b.time].
float segment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so they are scaled by the
    // span: slope 2 over a span of 0.5 contributes 1.
    const float m0 = a.outTangent * span;
    const float m1 = b.inTangent * span;
    // An infinite tangent on either facing side makes the whole segment a step; the polynomial
    // would otherwise produce infinities or NaN.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;  // stepped segment
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * m1;
}

float wrap(AnimationCurve::WrapMode mode, float time, float start, float length) {
    switch (mode) {
        // With start 0 and length 2, time -0.5 loops to 1.5, and time 3 ping-pongs to 1.
        case AnimationCurve::WrapMode::Loop: return start + mathf::repeat(time - start, length);
        case AnimationCurve::WrapMode::PingPong: return start + mathf::pingPong(time - start, length);
        case AnimationCurve::WrapMode::Clamp: break;
    }
    return mathf::clamp(time, start, start + length);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Must precede the sort, since a NaN time breaks the ordering that sorting requires.
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const Keyframe& k) { return !std::isfinite(k.time); }),
                keys_.end());
    // Stability keeps keys of equal time in the given order, so unique, which only compares
    // neighbours, retains the first one given.
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
    keys_.erase(std::unique(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return linear(t0, value, t1, value);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    // For t0 < t1, giving both facing tangents this slope reduces the cubic to a straight line.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0}});
    return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    // NaN fails both range tests below, and upper_bound would then return end().
    if (std::isnan(time)) return keys_.front().value;
    if (time < start) time = wrap(preWrapMode, time, start, end - start);
    else if (time > end) time = wrap(postWrapMode, time, start, end - start);
    // Catches times that wrapping put on a boundary; at the last key's time upper_bound would find
    // no later key.
    if (time <= start) return keys_.front().value;
    if (time >= end) return keys_.back().value;
    // First key after `time`; the segment starts one before it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0.0f}, earlier);
    return segment(*(next - 1), *next, time);
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    // lower_bound yields the first key not earlier than the new one, so only that key can share
    // its time.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::moveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
    // Clashes are checked before erasing, so a refused move leaves the curve intact and addKey
    // then succeeds. With times 0, 1, 2, moving key 0 to 1.5 answers index 1.
    for (int i = 0; i < length(); ++i)
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
    keys_.erase(keys_.begin() + index);
    return addKey(key);
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

const Keyframe& AnimationCurve::key(int index) const {
    // Checked only where asserts are enabled, so callers must pass a valid index.
    assert(index >= 0 && index < length() && "AnimationCurve::key index out of range");
    return keys_[static_cast<std::size_t>(index)];
}

}  // namespace engine
