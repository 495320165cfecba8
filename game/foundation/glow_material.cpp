/*
 * Turns one strength value into a shader float and derives from it whether the renderer and an
 * optional effect object show. Enabling takes the material afresh and then applies strength 0, so
 * the glow starts hidden; later setGlow calls reuse the cached pointer.
 */
#include "game/foundation/glow_material.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/render/material.h"
#include "game/foundation/required_reference.h"

namespace game {

void GlowMaterial::declareFields(engine::Fields<GlowMaterial>& f) {
    f.required("meshRenderer", &GlowMaterial::meshRenderer).field("particles", &GlowMaterial::particles);
    f.operation("setGlow", &GlowMaterial::setGlow);
}

void GlowMaterial::takeMaterial() {
    engine::MeshRenderer& renderer = requireReference(meshRenderer, "meshRenderer");
    // Called for its effect too: it makes the private copy that sharedMaterials() returns below,
    // so this has to come first.
    if (!renderer.material()) throw std::runtime_error("the renderer has no material");
    material = renderer.sharedMaterials().front();  // the private copy just made
}

void GlowMaterial::onEnable() {
    takeMaterial();
    setGlow(0.0f);
}

void GlowMaterial::setGlow(float glow) {
    const bool visible = glow > kVisibleAbove;
    engine::MeshRenderer& renderer = requireReference(meshRenderer, "meshRenderer");
    // Covers a setGlow call that arrives before the component was ever enabled.
    if (!material) takeMaterial();
    material->setFloat("_Transparency", glow);
    renderer.setEnabled(visible);
    if (engine::GameObject* effect = particles.get()) effect->setActive(visible);
}

}  // namespace game
