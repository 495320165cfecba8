/*
 * Keeps a mesh's vertices, per-vertex lists and triangle indices consistent with each other.
 * Vertices come first: the attribute and triangle setters check sizes and indices against the
 * current vertices and refuse what doesn't fit, while setVertices drops what the new vertices no
 * longer support. Changes to the geometry end in touch(), which raises the version that tells the
 * backend to upload again; recalculateBounds alone leaves it as it is.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// Gives triangles(int) something that outlives the call to return by reference when the submesh
// doesn't exist.
const std::vector<int>& noTriangles() {
    static const std::vector<int> empty;
    return empty;
}

}  // namespace

void Mesh::clear() {
    std::string name = std::move(name_);
    // The assignment below resets the version to 0, so it is carried over and then raised: a mesh
    // at version 7 comes out at 8, not back at a number already used.
    const uint64_t version = version_;
    *this = Mesh(std::move(name));
    version_ = version;
    touch();
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    const size_t count = vertices_.size();
    if (normals_.size() != count) normals_.clear();
    if (uv_.size() != count) uv_.clear();
    if (colors_.size() != count) colors_.clear();
    if (boneWeights_.size() != count) boneWeights_.clear();
    for (std::vector<int>& submesh : submeshes_) {
        // One bad index empties the whole submesh, but its slot stays, so later submeshes keep
        // their number and material. With 4 vertices, {0, 1, 2, 2, 3, 4} is emptied because of the
        // 4.
        for (int index : submesh) {
            if (index < 0 || static_cast<size_t>(index) >= count) {
                submesh.clear();
                break;
            }
        }
    }
    recalculateBounds();
    touch();
}

bool Mesh::fits(size_t size, const char* what) const {
    // Size 0 passes whatever the vertex count, which is how a list is removed.
    if (size == 0 || size == vertices_.size()) return true;
    log::error("Mesh '" + name_ + "': " + std::to_string(size) + " " + what + " given for " +
               std::to_string(vertices_.size()) + " vertices");
    return false;
}

bool Mesh::setNormals(std::vector<Vector3> normals) {
    if (!fits(normals.size(), "normals")) return false;
    normals_ = std::move(normals);
    touch();
    return true;
}

bool Mesh::setUV(std::vector<Vector2> uv) {
    if (!fits(uv.size(), "texture coordinates")) return false;
    uv_ = std::move(uv);
    touch();
    return true;
}

bool Mesh::setColors(std::vector<Color32> colors) {
    if (!fits(colors.size(), "colours")) return false;
    colors_ = std::move(colors);
    touch();
    return true;
}

bool Mesh::setBoneWeights(std::vector<BoneWeight> weights) {
    if (!fits(weights.size(), "bone weights")) return false;
    boneWeights_ = std::move(weights);
    touch();
    return true;
}

void Mesh::setSubMeshCount(int count) {
    submeshes_.resize(count < 0 ? 0 : static_cast<size_t>(count));
    touch();
}

bool Mesh::setTriangles(std::vector<int> triangles, int submesh) {
    if (submesh < 0) {
        log::error("Mesh '" + name_ + "': submesh " + std::to_string(submesh) + " does not exist");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        log::error("Mesh '" + name_ + "': " + std::to_string(triangles.size()) + " indices is not a whole number of triangles");
        return false;
    }
    // All checks come before the first change, so a refused call leaves the old triangles in
    // place.
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices_.size()) {
            log::error("Mesh '" + name_ + "': index " + std::to_string(index) + " is outside the " +
                       std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    }
    if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
    touch();
    return true;
}

const std::vector<int>& Mesh::triangles(int submesh) const {
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return noTriangles();
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const std::vector<int>& submesh : submeshes_) all.insert(all.end(), submesh.begin(), submesh.end());
    return all;
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero: x values 5 and 7 give 5 to 7, not 0 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::min(lo, v);
        hi = Vector3::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (const std::vector<int>& submesh : submeshes_) {
        for (size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const auto a = static_cast<size_t>(submesh[i]), b = static_cast<size_t>(submesh[i + 1]),
                       c = static_cast<size_t>(submesh[i + 2]);
            // Left unnormalised: its length is twice the triangle's area, so bigger faces weigh
            // more in the sums. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1), length 1 for an
            // area of 0.5.
            const Vector3 face = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums) n = n.normalized();
    normals_ = std::move(sums);
    touch();
}

}  // namespace engine
