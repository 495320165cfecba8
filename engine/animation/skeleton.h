#pragma once
// Skeleton: the joints a skinned mesh bends by, read with it from its file and shared by every
// renderer that draws the mesh. Each joint has a name (clips find joints by name), a parent, a
// rest pose (where a joint no clip moves stays) and the inverse bind matrix that takes the mesh's
// rest vertices into the joint's space.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/joint_pose.h"
#include "engine/math/matrix4x4.h"

namespace engine {

class Skeleton {
public:
    // The most joints one mesh may have: the joint matrices of a draw must fit the uniforms the
    // weakest device we draw on offers to a vertex program.
    static constexpr size_t kMaximumJoints = 48;

    struct Joint {
        std::string name;
        int parent = -1;  // index of the parent joint; -1 for a root
        JointPose rest;
        Matrix4x4 inverseBind;
        // For a root: the placement of whatever holds it in the file, in the mesh's space.
        Matrix4x4 above;
    };

    Skeleton() = default;
    // `joints` in any order; parents are reached before children when matrices are worked out.
    // Answers false (and keeps nothing) when a parent index is out of range or the parents loop.
    bool setJoints(std::vector<Joint> joints);

    const std::vector<Joint>& joints() const { return joints_; }
    // Different for every set of joints ever made in the process (clips cache their binding to a
    // skeleton by it, so a skeleton made where a freed one was is never taken for it).
    uint64_t identity() const { return identity_; }
    size_t jointCount() const { return joints_.size(); }
    std::optional<size_t> find(std::string_view name) const;

    // The rest pose of every joint.
    void restPose(std::span<JointPose> out) const;
    // Per joint, mesh-space rest vertex -> mesh-space posed vertex, from a pose of every joint.
    // `modelSpace` is scratch of jointCount() matrices.
    void skinMatrices(std::span<const JointPose> pose, std::span<Matrix4x4> modelSpace, std::span<Matrix4x4> out) const;

private:
    std::vector<Joint> joints_;
    std::vector<size_t> order_;  // parents before children
    uint64_t identity_ = 0;
};

}  // namespace engine
