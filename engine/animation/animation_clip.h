#pragma once
// AnimationClip: keyed joint movement over time, read from a model file and shared. Channels key
// one joint (by name) in position, rotation or scale, with linear (rotations: spherical) or step interpolation between
// keys; before the first key a channel holds the first value, after the last the last one. Clip
// events are marked at times within the clip and call operations by name (see Animator).
//
// A clip plays on any skeleton that has joints of its channels' names: channels whose joint the
// skeleton lacks are skipped, joints no channel keys keep the pose they are given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/joint_pose.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class Skeleton;

class AnimationClip {
public:
    enum class Path { Position, Rotation, Scale };
    enum class Interpolation { Linear, Step };

    struct Channel {
        std::string joint;
        Path path = Path::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;  // seconds, rising
        // Four floats per key for rotations (x, y, z, w), three for positions and scales.
        std::vector<float> values;
    };

    struct Event {
        float time = 0;  // seconds into the clip
        std::string operation;
        std::string argument;
    };

    AnimationClip() = default;
    AnimationClip(std::string name, float duration, std::vector<Channel> channels, std::vector<Event> events);

    const std::string& name() const { return name_; }
    // Seconds; the last key of any channel (never below a small positive length).
    float duration() const { return duration_; }
    const std::vector<Channel>& channels() const { return channels_; }
    // By time.
    const std::vector<Event>& events() const { return events_; }

    // Writes the keyed joints of `skeleton` at `seconds` (held within 0..duration) into `pose`.
    void sample(const Skeleton& skeleton, float seconds, std::span<JointPose> pose) const;

private:
    // Channel i moves joint binding[i] of a skeleton (-1: it has no such joint).
    const std::vector<int>& bindingFor(const Skeleton& skeleton) const;

    std::string name_;
    float duration_ = 0;
    std::vector<Channel> channels_;
    std::vector<Event> events_;
    struct Binding {
        uint64_t skeleton;  // Skeleton::identity()
        std::vector<int> joints;
    };
    mutable std::vector<Binding> bindings_;
};

}  // namespace engine
