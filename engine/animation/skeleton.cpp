/*
 * Keeps a joint hierarchy together with an order that lists parents before children, worked out
 * once when the joints are set. Posing then needs a single pass over that order to turn local
 * joint placements into skinning matrices.
 */
#include "engine/animation/skeleton.h"

#include <cassert>

namespace engine {

// The members are assigned after all chains have passed, so a false answer leaves the earlier
// joints, order and identity untouched.
bool Skeleton::setJoints(std::vector<Joint> joints) {
    const size_t count = joints.size();
    std::vector<size_t> order;
    order.reserve(count);
    // 0: not placed, 1: being placed, 2: placed.
    std::vector<int> state(count, 0);
    for (size_t start = 0; start < count; ++start) {
        // Walk up to the first placed ancestor, then place the chain top-down.
        std::vector<size_t> chain;
        // With parents {2, -1, 1}, starting at joint 0 collects 0, 2, 1 and places them reversed
        // as 1, 2, 0; the later starts find their joints placed.
        size_t at = start;
        while (state[at] == 0) {
            state[at] = 1;
            chain.push_back(at);
            const int parent = joints[at].parent;
            if (parent < 0) break;
            if (static_cast<size_t>(parent) >= count) return false;
            at = static_cast<size_t>(parent);
            // Chains from earlier starts are already at 2, so a 1 belongs to this walk.
            if (state[at] == 1) return false;  // a loop
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = 2;
            order.push_back(*it);
        }
    }
    joints_ = std::move(joints);
    order_ = std::move(order);
    static uint64_t made = 0;
    // Counting starts at 1, which leaves 0 for a skeleton whose joints were not set.
    identity_ = ++made;
    return true;
}

std::optional<size_t> Skeleton::find(std::string_view name) const {
    for (size_t i = 0; i < joints_.size(); ++i) {
        if (joints_[i].name == name) return i;
    }
    return std::nullopt;
}

void Skeleton::restPose(std::span<JointPose> out) const {
    assert(out.size() >= joints_.size() && "restPose needs room for every joint");
    for (size_t i = 0; i < joints_.size(); ++i) out[i] = joints_[i].rest;
}

void Skeleton::skinMatrices(std::span<const JointPose> pose, std::span<Matrix4x4> modelSpace, std::span<Matrix4x4> out) const {
    assert(pose.size() >= joints_.size() && modelSpace.size() >= joints_.size() && out.size() >= joints_.size() &&
           "skinMatrices takes a pose, scratch and output of every joint");
    for (size_t i : order_) {
        const Joint& joint = joints_[i];
        const Matrix4x4 local = pose[i].matrix();
        // Children read their parent's entry here, so `out` must not share storage with
        // `modelSpace`.
        modelSpace[i] = joint.parent < 0 ? joint.above * local : modelSpace[static_cast<size_t>(joint.parent)] * local;
        out[i] = modelSpace[i] * joint.inverseBind;
    }
}

}  // namespace engine
