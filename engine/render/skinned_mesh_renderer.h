#pragma once
// Draws a mesh bent by bones (characters). Each vertex follows up to four bones by its weights:
// its rest position is taken into the bone's space by the bone's bind pose and out again by the
// bone's current placement. A mesh without bone weights, or a renderer without bones, draws rigidly.
//
// Bones come one of two ways:
// - a skeleton: content names a glTF model in the mesh folder by the "mesh" field ("figure.glb");
//   its mesh and skeleton are shared by every renderer naming it. The pose is the one the
//   Animator on this object or its nearest parent plays (the rest pose without one), asked for
//   when the renderer draws, and the backend bends the vertices on the GPU with skinMatrices();
// - bone objects (setBones): each bone's placement in the world bends the mesh by the mesh's
//   bind poses (drawn from bakeMesh()).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/joint_pose.h"
#include "engine/animation/skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class ReadContext;

class SkinnedMeshRenderer final : public Renderer {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    const std::shared_ptr<Mesh>& sharedMeshPointer() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // Bone i goes with the mesh's bind pose i. A bone that is gone holds its vertices rigidly.
    const std::vector<Ref<GameObject>>& bones() const { return bones_; }
    void setBones(std::vector<Ref<GameObject>> bones) { bones_ = std::move(bones); }
    GameObject* rootBone() const { return rootBone_.get(); }
    void setRootBone(GameObject* bone) { rootBone_ = bone; }

    // The joints the mesh's bone weights name (joint i goes with bind pose i), or nullptr.
    const std::shared_ptr<const Skeleton>& skeleton() const { return skeleton_; }
    void setSkeleton(std::shared_ptr<const Skeleton> skeleton) { skeleton_ = std::move(skeleton); }
    // Whether the mesh bends by a skeleton (on the GPU) rather than by bone objects.
    bool skinsBySkeleton() const {
        return skeleton_ && mesh_ && !mesh_->boneWeights().empty() && bones_.empty() &&
               mesh_->bindposes().size() == skeleton_->jointCount();
    }
    // The pose now, and per joint the matrix that takes a rest vertex of the mesh to its posed
    // place (both in this object's space). Empty without a skeleton. Worked out at each call
    // into buffers the renderer keeps.
    const std::vector<JointPose>& pose() const;
    const std::vector<Matrix4x4>& skinMatrices() const;
    // The placement of joint `name` in the current pose, in this object's space (what a held
    // thing follows); nothing without a skeleton or when it has no such joint.
    std::optional<Matrix4x4> jointMatrix(std::string_view name) const;

    // The model named in content, as written.
    const std::string& meshName() const { return meshName_; }
    // Draws the glTF model `name` of the mesh folder (its shared mesh and skeleton), as content
    // naming it does at awake; false, with the reason logged, when it can't be read.
    bool setModel(const std::string& name);
    void awake() override;
    // Reports to `context` why content can't name `name` (reading the file it names, once).
    static void checkMeshName(const std::string& name, ReadContext& context);

    // The current pose as a static mesh in this object's space with the object's world scale kept
    // (its world position and rotation taken out): drawn with the object's unscaled world matrix,
    // it covers exactly what the renderer draws. The output has no bone data. Without a mesh the
    // output is cleared.
    void bakeMesh(Mesh& out) const;
    std::shared_ptr<Mesh> bakeMesh() const;

    Bounds localBounds() const override;

    template <typename F>
    static void declareFields(F& f) {
        Renderer::declareFields(f);
        f.field("mesh", &SkinnedMeshRenderer::meshName_, &SkinnedMeshRenderer::checkMeshName)
            .field("bones", &SkinnedMeshRenderer::bones_)
            .field("rootBone", &SkinnedMeshRenderer::rootBone_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const Skeleton> skeleton_;
    std::vector<Ref<GameObject>> bones_;
    Ref<GameObject> rootBone_;
    std::string meshName_;
    mutable std::vector<JointPose> pose_;
    mutable std::vector<Matrix4x4> modelSpace_;
    mutable std::vector<Matrix4x4> skin_;
};

}  // namespace engine
