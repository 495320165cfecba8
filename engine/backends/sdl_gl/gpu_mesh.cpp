/*
 * Turns a Mesh into GL buffers and draws it from them: one interleaved vertex buffer, one index
 * buffer shared by the submeshes, and a second vertex buffer for bone weights when the mesh has
 * them. upload() fills the buffers and records in ranges_ which stretch of indices belongs to
 * which submesh and patch; draw() and drawPatch() read those stretches, so an upload has to come
 * first. MeshCache keeps one GpuMesh per live Mesh, uploads it again when its version differs from
 * the mesh's, and drops it in collect() once the mesh is gone.
 */
#include "engine/backends/sdl_gl/detail/gpu_mesh.h"

#include "engine/render/mesh_patches.h"

#include <cstddef>
#include <cstdint>

namespace engine::sdl_gl {
namespace {

// One interleaved vertex of 36 bytes: 12 for the position, 12 for the normal, 8 for the uv and 4
// for the colour. The attribute calls in upload() take their offsets from this struct, but the
// component counts and types are written out there and must be changed along with it.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Joint indices fit a byte: a skeleton has at most Skeleton::kMaximumJoints joints.
struct SkinVertex {
    uint8_t joints[4];
    float weights[4];
};

}  // namespace

GpuMesh::~GpuMesh() {
    // Deleting goes through the loaded GL function pointers, so without them there is nothing that
    // could be called.
    if (!gl::functionsLoaded()) return;
    if (skin_) gl::DeleteBuffers(1, &skin_);
    if (indices_) gl::DeleteBuffers(1, &indices_);
    if (vertices_) gl::DeleteBuffers(1, &vertices_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

void GpuMesh::upload(const Mesh& source) {
    // A mesh without normals still gets light: smooth normals worked out from its triangles.
    Mesh withNormals;
    const Mesh* mesh = &source;
    // Only a mesh whose normal count differs from its vertex count is copied; the source is const
    // and stays as it was. From here on `mesh` may point at the local copy, so the code below must
    // read `mesh`, not `source`.
    if (source.normals().size() != source.vertexCount()) {
        withNormals = source;
        withNormals.recalculateNormals();
        mesh = &withNormals;
    }
    const size_t count = mesh->vertexCount();
    std::vector<Vertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        const Vector3 p = mesh->vertices()[i];
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        // Normals, uvs and colours may be shorter than the vertex list. The missing ones become
        // up, (0, 0) and opaque white, so each vertex is filled in.
        const Vector3 n = i < mesh->normals().size() ? mesh->normals()[i] : Vector3::up();
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        const Vector2 uv = i < mesh->uv().size() ? mesh->uv()[i] : Vector2{};
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        const Color32 c = i < mesh->colors().size() ? mesh->colors()[i] : Color32{255, 255, 255, 255};
        v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    }
    std::vector<uint32_t> indices;
    ranges_.clear();
    // Skinned meshes move under their pose: only rigid ones are cut into patches.
    const bool patched = mesh->boneWeights().empty();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const std::vector<int>& triangles = mesh->triangles(s);
        Range& range = ranges_.emplace_back();
        // Counted in indices from the start of the shared buffer, not in bytes. With submeshes of
        // 6 and 9 indices the ranges are (0, 6) and (6, 9), and draw() starts the second at byte 6
        // * 4 = 24.
        range.first = indices.size();
        range.count = triangles.size();
        if (patched) range.patches = cutIntoPatches(mesh->vertices(), triangles, kPatchSize, indices);
        // No patches means the triangles are copied in their own order. This relies on
        // cutIntoPatches having added no indices in that case, since range.count is still the size
        // of the triangle list.
        if (range.patches.empty()) {
            for (int index : triangles) indices.push_back(static_cast<uint32_t>(index));
        } else {
            range.count = indices.size() - range.first;  // whole triangles only, as a draw takes them
        }
    }

    // The names are made once; a later upload refills the same buffers, so the vertex array stays
    // the same object.
    if (!vao_) {
        gl::GenVertexArrays(1, &vao_);
        gl::GenBuffers(1, &vertices_);
        gl::GenBuffers(1, &indices_);
    }
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is bound itself. That is why it
    // is bound first, and why the draws need to bind nothing else.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(3);
    // GL_TRUE scales the bytes 0 to 255 to 0.0 to 1.0 for the shader.
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // Bone weights for the skinning programs; meshes without them leave the attributes off.
    const std::vector<BoneWeight>& weights = mesh->boneWeights();
    // Weights count only when there is one set per vertex; a list of another length draws as a
    // rigid mesh.
    if (weights.size() == count && count > 0) {
        std::vector<SkinVertex> skin(count);
        for (size_t i = 0; i < count; ++i) {
            for (size_t k = 0; k < 4; ++k) {
                const int joint = weights[i].boneIndex[k];
                // A joint outside 0 to 255 gets joint 0 with weight 0, so it adds nothing. Cast as
                // it is, joint 256 would wrap to 0 and pull the vertex along with the wrong joint.
                const bool usable = joint >= 0 && joint < 256;
                skin[i].joints[k] = usable ? static_cast<uint8_t>(joint) : uint8_t{0};
                skin[i].weights[k] = usable ? weights[i].weight[k] : 0.0f;
            }
        }
        if (!skin_) gl::GenBuffers(1, &skin_);
        gl::BindBuffer(GL_ARRAY_BUFFER, skin_);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(), GL_STATIC_DRAW);
        const auto skinStride = static_cast<GLsizei>(sizeof(SkinVertex));
        gl::EnableVertexAttribArray(4);
        // The integer form hands the shader whole joint numbers; VertexAttribPointer would turn
        // them into floats.
        gl::VertexAttribIPointer(4, 4, GL_UNSIGNED_BYTE, skinStride, reinterpret_cast<const void*>(offsetof(SkinVertex, joints)));
        gl::EnableVertexAttribArray(5);
        gl::VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, skinStride, reinterpret_cast<const void*>(offsetof(SkinVertex, weights)));
    } else {
        // The vertex array keeps its enabled attributes between uploads, so a mesh that lost its
        // weights has to switch them off.
        gl::DisableVertexAttribArray(4);
        gl::DisableVertexAttribArray(5);
    }
    gl::BindVertexArray(0);
    // Taken from the source, as MeshCache::get compares it with the version of the mesh it was
    // given.
    version_ = source.version();
}

void GpuMesh::draw(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount() || ranges_[static_cast<size_t>(submesh)].count == 0) return;
    const Range& range = ranges_[static_cast<size_t>(submesh)];
    gl::BindVertexArray(vao_);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(range.first * sizeof(uint32_t)));
}

const std::vector<GpuMesh::Patch>& GpuMesh::patches(int submesh) const {
    // Static, so the reference returned for a submesh out of range stays valid after the call.
    static const std::vector<Patch> none;
    return submesh >= 0 && submesh < subMeshCount() ? ranges_[static_cast<size_t>(submesh)].patches : none;
}

// patch.first counts from the start of the whole index buffer, not from its submesh, so no range
// is needed here.
void GpuMesh::drawPatch(const Patch& patch) const {
    if (patch.count == 0) return;
    gl::BindVertexArray(vao_);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(patch.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(patch.first * sizeof(uint32_t)));
}

const GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    // The key is the mesh's address, which a new mesh can take over after an old one is freed. The
    // weak owner tells the two apart: if it no longer locks to this very mesh, the entry starts
    // again with a fresh GpuMesh.
    Entry& entry = entries_[mesh.get()];
    if (entry.owner.lock() != mesh || !entry.gpu) {
        entry.owner = mesh;
        entry.gpu = std::make_unique<GpuMesh>();
    }
    if (entry.gpu->version() != mesh->version()) entry.gpu->upload(*mesh);
    return *entry.gpu;
}

// Erasing an entry destroys its GpuMesh and the GL buffers with it, so references handed out by
// get() for a dead mesh end here.
void MeshCache::collect() {
    std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
}

}  // namespace engine::sdl_gl
