#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void SkinnedMeshRenderer::bakeMesh(Mesh& out) const {
    out.clear();
    if (!mesh_) return;
    const Matrix4x4 ownWorld = transform().localToWorldMatrix();
    const Matrix4x4 toBakeSpace =
        Matrix4x4::trs(transform().position(), transform().rotation(), Vector3::one()).inverse();

    // One matrix per bone: rest mesh space -> bake space.
    const std::vector<Matrix4x4>& bindposes = mesh_->bindposes();
    std::vector<Matrix4x4> boneMatrices;
    boneMatrices.reserve(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const GameObject* bone = bones_[i].get();
        if (bone && i < bindposes.size()) {
            boneMatrices.push_back(toBakeSpace * bone->transform().localToWorldMatrix() * bindposes[i]);
        } else {
            boneMatrices.push_back(toBakeSpace * ownWorld);
        }
    }
    const Matrix4x4 rigid = toBakeSpace * ownWorld;
    const std::vector<BoneWeight>& weights = mesh_->boneWeights();
    const bool skinned = !weights.empty() && !boneMatrices.empty();

    auto matrixFor = [&](size_t vertex) {
        if (!skinned) return rigid;
        const BoneWeight& w = weights[vertex];
        Matrix4x4 sum = Matrix4x4::zero();
        float total = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            if (w.weight[k] == 0.0f) continue;
            const int bone = w.boneIndex[k];
            const Matrix4x4& m = bone >= 0 && static_cast<size_t>(bone) < boneMatrices.size()
                                     ? boneMatrices[static_cast<size_t>(bone)]
                                     : rigid;
            for (int e = 0; e < 16; ++e) sum.m[e] += m.m[e] * w.weight[k];
            total += w.weight[k];
        }
        return total > 0.0f ? sum : rigid;
    };

    const std::vector<Vector3>& restVertices = mesh_->vertices();
    const std::vector<Vector3>& restNormals = mesh_->normals();
    std::vector<Vector3> vertices(restVertices.size());
    std::vector<Vector3> normals(restNormals.size());
    for (size_t i = 0; i < restVertices.size(); ++i) {
        const Matrix4x4 m = matrixFor(i);
        vertices[i] = m.multiplyPoint3x4(restVertices[i]);
        // Normals go through the inverse transpose, so they stay upright under uneven scale.
        if (i < restNormals.size()) normals[i] = m.inverse().transpose().multiplyVector(restNormals[i]).normalized();
    }
    out.setVertices(std::move(vertices));
    out.setNormals(std::move(normals));
    out.setUV(mesh_->uv());
    out.setColors(mesh_->colors());
    for (int submesh = 0; submesh < mesh_->subMeshCount(); ++submesh) out.setTriangles(mesh_->triangles(submesh), submesh);
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::bakeMesh() const {
    auto baked = std::make_shared<Mesh>(mesh_ ? mesh_->name() + " (Baked)" : std::string("Baked"));
    bakeMesh(*baked);
    return baked;
}

}  // namespace engine
