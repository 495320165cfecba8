#pragma once
// Meshes on the GPU: one vertex array per mesh (position, normal, uv, colour interleaved, and for
// a mesh with bone weights its joints and weights in a second buffer) and one index range per submesh, uploaded again whenever the mesh's version changes. Entries are kept
// by the mesh's address with a weak handle, so a freed mesh whose address is reused is never
// mistaken for the old one. Private to the backend.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_patches.h"

namespace engine::sdl_gl {

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // A large rigid mesh is cut into patches of kPatchSize metres (see engine/render/mesh_patches.h):
    // the software driver runs a draw's whole program for every pixel it covers, so a patch away
    // from the grey world or a lamp draws with the cheaper program, and one outside the view not
    // at all.
    static constexpr float kPatchSize = 4.0f;
    using Patch = MeshPatch;

    void upload(const Mesh& mesh);
    // Draws one submesh (nothing for one that does not exist or is empty).
    void draw(int submesh) const;
    // A submesh's patches, in the order of its triangles; empty when it is drawn whole.
    const std::vector<Patch>& patches(int submesh) const;
    void drawPatch(const Patch& patch) const;
    int subMeshCount() const { return static_cast<int>(ranges_.size()); }
    uint64_t version() const { return version_; }

private:
    struct Range {
        size_t first = 0;
        size_t count = 0;
        std::vector<Patch> patches;
    };
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLuint skin_ = 0;
    std::vector<Range> ranges_;
    uint64_t version_ = ~0ull;
};

class MeshCache {
public:
    // The uploaded form of a shared mesh, uploaded now if new or changed.
    const GpuMesh& get(const std::shared_ptr<Mesh>& mesh);
    // Forgets the meshes nobody holds any more.
    void collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::sdl_gl
