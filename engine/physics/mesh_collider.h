#pragma once
// A triangle mesh, for level geometry. It never becomes part of a body's shape (moving triangle
// meshes can't be simulated): on its own it is static (kinematic once moved); under a rigidbody
// it follows the body as a kinematic collider. It only collides with boxes, spheres and capsules.
// A trigger mesh reports what touches its surface, not what is inside it.
#include <memory>
#include <span>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Copies the triangles. Bad data (an index count that isn't a multiple of three, an index past
    // the vertices, a non-finite vertex) is logged and leaves the collider without triangles.
    void setMesh(std::span<const Vector3> vertices, std::span<const uint32_t> indices);
    // Shares triangles that other colliders may use too (checked the same way).
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }

    Bounds bounds() const override;
    Shape shape() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
