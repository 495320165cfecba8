#pragma once
// OutlineEffect (on a camera): draws an outline around chosen objects after the camera has drawn
// the scene, in two passes over every target: the stencil pass, then the outline pass. Within a
// target's hierarchy every active mesh with a renderer is drawn when it is tagged "ForceOutline",
// or when it is not tagged "DontOutline" and its renderer is enabled; skinned meshes follow the
// same rule with their current pose. Targets that are gone or inactive are dropped first.
// `targets` is filled and emptied by the player's targeting.
#include <memory>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace game {

class ImmediateMeshDrawer;

class OutlineEffect : public engine::Component {
public:
    static constexpr const char* kForceOutlineTag = "ForceOutline";
    static constexpr const char* kDontOutlineTag = "DontOutline";

    std::vector<engine::Ref<engine::GameObject>> targets;
    // The two passes' materials (level data may name them; left unset, that pass is not drawn).
    std::shared_ptr<engine::Material> normalOutlineMaterial;
    std::shared_ptr<engine::Material> stencilMaterial;

    // Whether a renderer in a target's hierarchy is drawn outlined (the tag rule above).
    static bool outlines(const engine::Renderer& renderer);

    // Sets "_Color" of the outline material: of a private copy, so a material content shares
    // (every field naming one asset shares it) keeps its colour elsewhere.
    void setColor(const engine::Color& colour);

    // The two passes; the drawing backend calls it once the camera has drawn the scene.
    void drawOutlines(ImmediateMeshDrawer& drawer);

    static void declareFields(engine::Fields<OutlineEffect>& f);

private:
    const engine::Material* ownOutline_ = nullptr;  // the copy setColor made, while it is the one in use

    void drawPass(ImmediateMeshDrawer& drawer, const engine::Material& material);
};

}  // namespace game
