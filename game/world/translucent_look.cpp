/*
 * Builds an unlit material when the object wakes and hands it to the object's renderer, doing
 * nothing if there is none.
 */
#include "game/world/translucent_look.h"

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

constexpr float kCullNone = 0;  // the "_Cull" values
constexpr float kCullBack = 2;

}  // namespace

void TranslucentLook::declareFields(engine::Fields<TranslucentLook>& f) {
    f.field("color", &TranslucentLook::color).field("twoSided", &TranslucentLook::twoSided);
}

// Reads `color` and `twoSided` once: later changes to these fields do not reach the material.
void TranslucentLook::awake() {
    auto* renderer = gameObject().getComponent<engine::Renderer>();
    if (!renderer) return;
    // One material per component, so each shell keeps its own colour.
    auto material = std::make_shared<engine::Material>("Unlit/Color");
    material->setName("Translucent");
    material->setColor(color);
    material->setRenderQueue(kTransparentQueue);
    material->setFloat("_Cull", twoSided ? kCullNone : kCullBack);
    renderer->setSharedMaterial(std::move(material));
    renderer->setShadowCastingMode(engine::Renderer::ShadowCasting::Off);
}

}  // namespace game
