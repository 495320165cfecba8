#pragma once
// Triangles for a MeshCollider: shared vertex positions in the object's local space and three
// indices per triangle. Immutable once handed to a collider, so several colliders may share one.
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {

struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // a multiple of three, each below vertices.size()

    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
