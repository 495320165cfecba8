/*
 * Checks triangles, holds them as a shared read-only mesh and describes them to the physics side.
 * Both setters end in the shared-pointer one, which stores the mesh or null; shape() and bounds()
 * read what it stored.
 */
#include "engine/physics/mesh_collider.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Why the triangles can't be used, or empty when they can.
std::string faultIn(const TriangleMesh& mesh) {
    if (mesh.indices.size() % 3 != 0) return "index count " + std::to_string(mesh.indices.size()) + " is not a multiple of 3";
    // Bullet counts vertices and triangles in int, so larger sizes would not fit.
    if (mesh.vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        mesh.indices.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return "too many vertices or indices";
    for (uint32_t index : mesh.indices) {
        // With 3 vertices, index 2 passes and 3 is refused.
        if (index >= mesh.vertices.size()) return "index " + std::to_string(index) + " is past the last vertex";
    }
    for (const Vector3& vertex : mesh.vertices) {
        if (!vertex.isFinite()) return "a vertex is not a finite number";
    }
    return {};
}

}  // namespace

void MeshCollider::setMesh(std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices.assign(vertices.begin(), vertices.end());
    mesh->indices.assign(indices.begin(), indices.end());
    setMesh(std::shared_ptr<const TriangleMesh>(std::move(mesh)));
}

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mesh) {
        if (std::string fault = faultIn(*mesh); !fault.empty()) {
            log::error("MeshCollider on '" + name() + "': " + fault + "; the collider has no triangles", &gameObject());
            // A refused mesh also displaces the one held before: null is stored below.
            mesh.reset();
        }
    }
    mesh_ = std::move(mesh);
    // Comes after the store, so shape() already returns the new mesh.
    shapeChanged();
}

Bounds MeshCollider::bounds() const {
    const Transform& t = transform();
    // front() below needs a vertex; without one, the bounds are a point at the object's position.
    if (!mesh_ || mesh_->vertices.empty()) return {t.position(), Vector3::zero()};
    Vector3 lo = t.transformPoint(mesh_->vertices.front());
    Vector3 hi = lo;
    // Transforming each vertex keeps the box tight under rotation, where a turned local box would
    // be looser.
    for (const Vector3& vertex : mesh_->vertices) {
        const Vector3 p = t.transformPoint(vertex);
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

Collider::Shape MeshCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace engine
