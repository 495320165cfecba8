/*
 * Redraws the meshes under the targets once for each pass material that is set. drawOutlines
 * prunes the target list and drawPass then walks it, asking outlines about each renderer it finds.
 * setColor touches only the outline material, so a new colour shows from the next drawOutlines on.
 */
#include "game/foundation/outline_effect.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/collection_operations.h"
#include "game/foundation/immediate_mesh_drawer.h"

namespace game {

// The force tag is tested before the enabled flag, so a mesh whose renderer is switched off can
// still be outlined. Tags are read from the renderer's own object, not from the target above it.
bool OutlineEffect::outlines(const engine::Renderer& renderer) {
    const engine::GameObject& object = renderer.gameObject();
    if (object.compareTag(kForceOutlineTag)) return true;
    return !object.compareTag(kDontOutlineTag) && renderer.enabled();
}

void OutlineEffect::declareFields(engine::Fields<OutlineEffect>& f) {
    f.field("targets", &OutlineEffect::targets);
    f.field("normalOutlineMaterial", &OutlineEffect::normalOutlineMaterial).field("stencilMaterial", &OutlineEffect::stencilMaterial);
    f.operation("setColor", &OutlineEffect::setColor);
}

void OutlineEffect::setColor(const engine::Color& colour) {
    if (!normalOutlineMaterial) throw std::runtime_error("'normalOutlineMaterial' is not set");
    // The address tells whether the material in use is the copy made here. On the first call, or
    // once the field holds another material, a new clone is made; later calls recolour that clone.
    if (normalOutlineMaterial.get() != ownOutline_) {
        normalOutlineMaterial = normalOutlineMaterial->clone();
        ownOutline_ = normalOutlineMaterial.get();
    }
    normalOutlineMaterial->setColor("_Color", colour);
}

void OutlineEffect::drawOutlines(ImmediateMeshDrawer& drawer) {
    removeDeadObjects(targets);
    // The stencil draws of all targets are submitted before the first outline draw, which handling
    // both materials target by target would not give.
    if (stencilMaterial) drawPass(drawer, *stencilMaterial);
    if (normalOutlineMaterial) drawPass(drawer, *normalOutlineMaterial);
}

void OutlineEffect::drawPass(ImmediateMeshDrawer& drawer, const engine::Material& material) {
    for (const engine::Ref<engine::GameObject>& entry : targets) {
        engine::GameObject* target = entry.get();
        if (!target) continue;
        // Active objects only: the search skips inactive ones.
        for (engine::MeshRenderer* renderer : target->getComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Mesh* mesh = renderer->mesh();
            if (mesh && outlines(*renderer)) drawer.drawMesh(*mesh, material, renderer->transform().localToWorldMatrix());
        }
        for (engine::SkinnedMeshRenderer* renderer : target->getComponentsInChildren<engine::SkinnedMeshRenderer>()) {
            // Tested before baking, so no pose is baked for a mesh that will not be drawn.
            if (!renderer->sharedMesh() || !outlines(*renderer)) continue;
            // The baked pose already carries the object's world scale: take it out of the matrix.
            const std::shared_ptr<engine::Mesh> baked = renderer->bakeMesh();
            // With a world scale of 2, a baked vertex at 2 goes to 1 through the inverse and back
            // to 2 through the object's matrix; without the inverse it would land at 4.
            const engine::Transform& placed = renderer->transform();
            const engine::Matrix4x4 matrix =
                placed.localToWorldMatrix() * engine::Matrix4x4::scale(placed.lossyScale()).inverse();
            drawer.drawMesh(*baked, material, matrix);
        }  // each baked mesh goes when its loop turn ends
    }
}

}  // namespace game
