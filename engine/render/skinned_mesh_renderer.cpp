/*
 * Turns a named model into a mesh and skeleton, and works out joint matrices and a posed copy of
 * the mesh from them. awake() or setModel() loads the model; then pose() fills the joint poses,
 * skinMatrices() builds on those, and jointMatrix() and bakeMesh() build on the skin matrices.
 * Poses and matrices sit in buffers the renderer reuses, so a returned reference shows the latest
 * call, not a snapshot.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <map>

#include "engine/animation/animator.h"
#include "engine/animation/model_library.h"
#include "engine/assets/read_context.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A posed figure reaches beyond its rest bounds (an arm swung out): culling allows for it.
constexpr float kPoseReach = 1.5f;

// The mesh of a model, made once and shared by every renderer naming it.
std::shared_ptr<Mesh> meshOf(const std::shared_ptr<const GltfModel>& model) {
    static std::map<const GltfModel*, std::shared_ptr<Mesh>> made;
    // The reference is to the map's own entry, so the assignment below also stores the mesh for
    // the next caller.
    std::shared_ptr<Mesh>& mesh = made[model.get()];
    if (mesh) return mesh;
    const GltfModel::Geometry& g = model->geometry();
    mesh = std::make_shared<Mesh>(model->name());
    mesh->setVertices(g.positions);
    mesh->setNormals(g.normals);
    mesh->setColors(g.colors);
    mesh->setUV(g.uv);
    if (const std::shared_ptr<const Skeleton>& skeleton = model->skeleton()) {
        std::vector<BoneWeight> weights(g.joints.size());
        for (size_t v = 0; v < g.joints.size(); ++v) {
            for (size_t k = 0; k < 4; ++k) {
                weights[v].boneIndex[k] = g.joints[v][k];
                weights[v].weight[k] = g.weights[v][k];
            }
        }
        mesh->setBoneWeights(std::move(weights));
        std::vector<Matrix4x4> bindposes;
        // Bindposes follow the skeleton's joint order, so entry i belongs to joint i.
        for (const Skeleton::Joint& joint : skeleton->joints()) bindposes.push_back(joint.inverseBind);
        mesh->setBindposes(std::move(bindposes));
    }
    for (size_t s = 0; s < g.submeshes.size(); ++s) {
        mesh->setTriangles(std::vector<int>(g.submeshes[s].begin(), g.submeshes[s].end()), static_cast<int>(s));
    }
    return mesh;
}

}  // namespace

// Reports an unknown model while content is being read. An empty name passes, since awake() takes
// it as no mesh.
void SkinnedMeshRenderer::checkMeshName(const std::string& name, ReadContext& context) {
    std::string error;
    if (!name.empty() && !ModelLibrary::model(name, error)) context.error(error);
}

void SkinnedMeshRenderer::awake() {
    if (mesh_ || meshName_.empty()) return;
    setModel(meshName_);
}

// The fields are assigned only after the lookup succeeds, so a failed call logs the error and
// leaves the earlier model in place.
bool SkinnedMeshRenderer::setModel(const std::string& name) {
    std::string error;
    const std::shared_ptr<const GltfModel> model = ModelLibrary::model(name, error);
    if (!model) {
        log::error(error, &gameObject());
        return false;
    }
    meshName_ = name;
    mesh_ = meshOf(model);
    skeleton_ = model->skeleton();
    return true;
}

// The animator is looked up on each call, so one added or removed later counts from the next call.
// Without one the skeleton takes its rest pose; without a skeleton the result is empty.
const std::vector<JointPose>& SkinnedMeshRenderer::pose() const {
    if (!skeleton_) {
        pose_.clear();
        return pose_;
    }
    pose_.resize(skeleton_->jointCount());
    if (const Animator* animator = gameObject().getComponentInParent<Animator>()) {
        animator->samplePose(*skeleton_, pose_);
    } else {
        skeleton_->restPose(pose_);
    }
    return pose_;
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::skinMatrices() const {
    const std::vector<JointPose>& now = pose();
    const size_t count = now.size();
    // Both buffers are sized to the joint count before the skeleton fills them, and become empty
    // when there is no skeleton.
    modelSpace_.resize(count);
    skin_.resize(count);
    if (skeleton_) skeleton_->skinMatrices(now, modelSpace_, skin_);
    return skin_;
}

// Poses the whole skeleton again even for one joint, so the answer follows the present pose. The
// matrix is in the model's space, not the world's.
std::optional<Matrix4x4> SkinnedMeshRenderer::jointMatrix(std::string_view name) const {
    if (!skeleton_) return std::nullopt;
    const std::optional<size_t> joint = skeleton_->find(name);
    if (!joint) return std::nullopt;
    skinMatrices();  // works out the joints' placements in modelSpace_ on the way
    return modelSpace_[*joint];
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (!mesh_) return Bounds();
    Bounds bounds = mesh_->bounds();
    // Only the extents grow, the centre stays: a half-width of 2 becomes 3.
    if (skeleton_) bounds.extents = bounds.extents * kPoseReach;
    return bounds;
}

// Writes the mesh as posed now into `out`, relative to this object's position and rotation but not
// its scale. The scale therefore ends up in the vertices: under a uniform scale of 2 with no
// parent, an unskinned vertex at (1, 0, 0) is baked at (2, 0, 0).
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
    if (skinsBySkeleton()) {
        // Skin matrices end in this object's own space, so ownWorld has to come between them and
        // bake space.
        for (const Matrix4x4& skin : skinMatrices()) boneMatrices.push_back(toBakeSpace * ownWorld * skin);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        const GameObject* bone = bones_[i].get();
        if (bone && i < bindposes.size()) {
            boneMatrices.push_back(toBakeSpace * bone->transform().localToWorldMatrix() * bindposes[i]);
        } else {
            // A missing bone, or one without a bindpose, still takes up an entry; skipping it
            // would shift the indices of the bones after it.
            boneMatrices.push_back(toBakeSpace * ownWorld);
        }
    }
    const Matrix4x4 rigid = toBakeSpace * ownWorld;
    const std::vector<BoneWeight>& weights = mesh_->boneWeights();
    const bool skinned = !weights.empty() && !boneMatrices.empty();

    // Blends up to four bone matrices by weight: two bones at 0.5 each, one unmoved and one
    // shifted by 2, shift the vertex by 1. An index outside the list uses the rigid matrix for its
    // share.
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
        // With no weight at all the sum is still the zero matrix, which would collapse the vertex
        // to the origin, so it moves rigidly instead.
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
    // UVs, colours and triangles do not depend on the pose and are copied over; bone weights are
    // not, as the pose is already in the vertices.
    out.setUV(mesh_->uv());
    out.setColors(mesh_->colors());
    for (int submesh = 0; submesh < mesh_->subMeshCount(); ++submesh) out.setTriangles(mesh_->triangles(submesh), submesh);
}

// Gives a new mesh on each call, and a non-null one even when the renderer has no mesh.
std::shared_ptr<Mesh> SkinnedMeshRenderer::bakeMesh() const {
    auto baked = std::make_shared<Mesh>(mesh_ ? mesh_->name() + " (Baked)" : std::string("Baked"));
    bakeMesh(*baked);
    return baked;
}

}  // namespace engine
