/*
 * Switches a sword's look by swapping the mesh renderer's shared material and turning the trail's
 * object on or off. awake first fills in whichever of the two references is still empty; setGlow
 * then uses what is there and skips what is not. declareFields offers setGlow as a named
 * operation.
 */
#include "game/player/sword_renderer.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/material_codec.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace game {

void SwordRenderer::awake() {
    if (!renderer) renderer = getComponent<engine::MeshRenderer>();
    if (!trail) {
        // Among the children only: a trail on the sword's own object would hide the sword with it.
        const engine::Transform& self = transform();
        for (size_t i = 0; i < self.childCount() && !trail; ++i) {
            trail = self.child(i).gameObject().getComponentInChildren<engine::ParticleSystem>(true);
        }
    }
}

void SwordRenderer::setGlow(bool glow) {
    if (auto* sword = renderer.get()) {
        const std::shared_ptr<engine::Material>& look = glow ? glowMaterial : normalMaterial;
        // A look without a material leaves the sword drawn as it was, while the trail below still
        // follows the glow.
        if (look) sword->setSharedMaterial(look);
    }
    if (auto* particles = trail.get()) particles->gameObject().setActive(glow);
}

void SwordRenderer::declareFields(engine::Fields<SwordRenderer>& f) {
    f.field("normalMaterial", &SwordRenderer::normalMaterial)
        .field("glowMaterial", &SwordRenderer::glowMaterial)
        .field("renderer", &SwordRenderer::renderer)
        .field("trail", &SwordRenderer::trail);
    f.operation("setGlow", &SwordRenderer::setGlow);
}

}  // namespace game
