#pragma once
// Geometry: vertex positions with optional normals, texture coordinates, colours and bone
// weights, and one index list of triangles per submesh (submesh i draws with material i).
//
// Winding: a triangle's front face is the side from which its corners run clockwise, the
// left-handed convention of the world; equivalently cross(b - a, c - a) points out of the front.
// The backend sets its front face to match.
//
// Meshes are shared like materials (std::shared_ptr); Mesh is a value type, so a copy is a
// private, independent mesh.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/bounds.h"

namespace engine {

// Up to four bones move a vertex; weights of the used bones add up to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Drops everything but the name.
    void clear();

    // Setting the vertices drops any attribute list and triangle whose size or indices no longer fit.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3> vertices);
    size_t vertexCount() const { return vertices_.size(); }

    // Attribute lists are empty or have one entry per vertex; other sizes are refused (false, logged).
    const std::vector<Vector3>& normals() const { return normals_; }
    bool setNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    bool setUV(std::vector<Vector2> uv);
    const std::vector<Color32>& colors() const { return colors_; }
    bool setColors(std::vector<Color32> colors);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    bool setBoneWeights(std::vector<BoneWeight> weights);
    // Bone space to mesh space at rest, one per bone of the skinned renderer.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void setBindposes(std::vector<Matrix4x4> bindposes) { bindposes_ = std::move(bindposes); touch(); }

    // --- triangles ---
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows with empty submeshes or drops the last ones.
    void setSubMeshCount(int count);
    // Needs a multiple of 3 indices, each below vertexCount(); refused (false, logged) otherwise.
    // Setting submesh n grows the submesh count to n + 1.
    bool setTriangles(std::vector<int> triangles, int submesh = 0);
    // One submesh's indices (empty for a submesh that does not exist), or all submeshes in order.
    const std::vector<int>& triangles(int submesh) const;
    std::vector<int> triangles() const;

    // --- derived data ---
    // Worked out from the vertices by recalculateBounds (also called by setVertices).
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& bounds) { bounds_ = bounds; }
    void recalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the (area-weighted) face normals of
    // the triangles that use it.
    void recalculateNormals();

    // Grows on every change, so the backend knows to upload again.
    uint64_t version() const { return version_; }

private:
    bool fits(size_t size, const char* what) const;
    void touch() { ++version_; }

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<int>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace engine
