/*
 * Turns keyed tracks into joint poses. Sampling clamps the time, looks up which joint of the
 * skeleton each channel drives, finds the keys on either side and writes the held or interpolated
 * value into the pose. The channel-to-joint tables are built on a skeleton's first use and kept in
 * the clip by skeleton identity, so even a const sample can change the clip's own state.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/animation/skeleton.h"

namespace engine {
namespace {

constexpr float kShortestClip = 1.0f / 60.0f;

// The key at or before `t` and how far towards the next one `t` is.
struct Span {
    size_t key;
    float t;
};

// Expects rising times and at least one key; sample skips empty channels. With times 0, 0.5 and 1,
// asking for 0.75 finds the key after it at index 2 and returns key 1 with t 0.5.
Span locate(const std::vector<float>& times, float seconds) {
    if (times.size() < 2 || seconds <= times.front()) return {0, 0.0f};
    if (seconds >= times.back()) return {times.size() - 1, 0.0f};
    const auto after = std::upper_bound(times.begin(), times.end(), seconds);
    const size_t key = static_cast<size_t>(after - times.begin()) - 1;
    const float gap = times[key + 1] - times[key];
    return {key, gap > 0.0f ? (seconds - times[key]) / gap : 0.0f};
}

// Spherical interpolation of two unit keys, the short way round, in floats: keys are unit length
// already (the reader normalises them), and this runs for every rotation channel of every
// character each frame.
Quaternion slerpKeys(const float* a, const float* b, float t) {
    // The dot product of two unit quaternions. Negating one leaves its rotation unchanged, so a
    // negative product is flipped to take the shorter arc.
    float c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    const float sign = c < 0.0f ? -1.0f : 1.0f;
    c *= sign;
    float wa = 1.0f - t, wb = t;
    // For nearly equal keys sin(theta) approaches zero, so the plain linear weights stand and the
    // final normalisation restores unit length.
    if (c < 0.9995f) {
        const float theta = std::acos(c);
        const float inverse = 1.0f / std::sin(theta);
        wa = std::sin(wa * theta) * inverse;
        wb = std::sin(wb * theta) * inverse;
    }
    wb *= sign;
    return Quaternion{wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2], wa * a[3] + wb * b[3]}.normalized();
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float duration, std::vector<Channel> channels, std::vector<Event> events)
    : name_(std::move(name)), duration_(std::max(duration, kShortestClip)), channels_(std::move(channels)),
      events_(std::move(events)) {
    // A stable sort keeps events of the same time in the order they were given.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

const std::vector<int>& AnimationClip::bindingFor(const Skeleton& skeleton) const {
    for (const Binding& binding : bindings_) {
        if (binding.skeleton == skeleton.identity()) return binding.joints;
    }
    Binding binding{skeleton.identity(), {}};
    binding.joints.reserve(channels_.size());
    for (const Channel& channel : channels_) {
        const std::optional<size_t> joint = skeleton.find(channel.joint);
        // Channels without a joint still get an entry, because sample indexes this table by
        // channel number.
        binding.joints.push_back(joint ? static_cast<int>(*joint) : -1);
    }
    bindings_.push_back(std::move(binding));
    return bindings_.back().joints;
}

void AnimationClip::sample(const Skeleton& skeleton, float seconds, std::span<JointPose> pose) const {
    assert(pose.size() >= skeleton.jointCount() && "sample needs a pose of every joint");
    const float at = std::clamp(seconds, 0.0f, duration_);
    const std::vector<int>& binding = bindingFor(skeleton);
    for (size_t c = 0; c < channels_.size(); ++c) {
        if (binding[c] < 0) continue;
        const Channel& channel = channels_[c];
        if (channel.times.empty()) continue;
        JointPose& joint = pose[static_cast<size_t>(binding[c])];
        const Span span = locate(channel.times, at);
        // On the last key span.t is 0, so the reads of the following key below never run past the
        // values.
        const bool between = channel.interpolation == Interpolation::Linear && span.t > 0.0f;
        if (channel.path == Path::Rotation) {
            const float* a = &channel.values[span.key * 4];
            // Between keys at an even turning rate, so a clip passes its keyed angles on time.
            joint.rotation = between ? slerpKeys(a, a + 4, span.t) : Quaternion{a[0], a[1], a[2], a[3]};
            continue;
        }
        const float* a = &channel.values[span.key * 3];
        Vector3 v{a[0], a[1], a[2]};
        if (between) {
            const float* b = a + 3;
            v = Vector3{a[0] + (b[0] - a[0]) * span.t, a[1] + (b[1] - a[1]) * span.t, a[2] + (b[2] - a[2]) * span.t};
        }
        if (channel.path == Path::Position) {
            joint.position = v;
        } else {
            joint.scale = v;
        }
    }
}

}  // namespace engine
