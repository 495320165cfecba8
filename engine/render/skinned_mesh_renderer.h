#pragma once
// Draws a mesh bent by bones (characters). Each vertex follows up to four bones by its weights:
// its rest position is taken into the bone's space by the bone's bind pose and out again by the
// bone's current placement. A mesh without bone weights, or a renderer without bones, draws rigidly.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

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

    // The current pose as a static mesh in this object's space with the object's world scale kept
    // (its world position and rotation taken out): drawn with the object's unscaled world matrix,
    // it covers exactly what the renderer draws. The output has no bone data. Without a mesh the
    // output is cleared.
    void bakeMesh(Mesh& out) const;
    std::shared_ptr<Mesh> bakeMesh() const;

    Bounds localBounds() const override { return mesh_ ? mesh_->bounds() : Bounds(); }

    template <typename F>
    static void declareFields(F& f) {
        Renderer::declareFields(f);
        f.field("bones", &SkinnedMeshRenderer::bones_).field("rootBone", &SkinnedMeshRenderer::rootBone_);
    }

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<GameObject>> bones_;
    Ref<GameObject> rootBone_;
};

}  // namespace engine
