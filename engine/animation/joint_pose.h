#pragma once
// JointPose: one joint's placement relative to its parent, as clips key it and poses blend it.
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

struct JointPose {
    Vector3 position = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();

    Matrix4x4 matrix() const { return Matrix4x4::trs(position, rotation, scale); }

    // `t` of the way from `a` to `b`; rotations take the short way round and stay unit length.
    static JointPose blend(const JointPose& a, const JointPose& b, float t) {
        JointPose out;
        out.position = a.position + (b.position - a.position) * t;
        out.scale = a.scale + (b.scale - a.scale) * t;
        Quaternion to = b.rotation;
        if (Quaternion::dot(a.rotation, to) < 0.0f) to = Quaternion{-to.x, -to.y, -to.z, -to.w};
        out.rotation = Quaternion{a.rotation.x + (to.x - a.rotation.x) * t, a.rotation.y + (to.y - a.rotation.y) * t,
                                  a.rotation.z + (to.z - a.rotation.z) * t, a.rotation.w + (to.w - a.rotation.w) * t}
                           .normalized();
        return out;
    }
};

}  // namespace engine
