#pragma once
// WhiteFlash: shows an object all white for a moment when it is hit. Every material slot of its
// renderer (the mesh renderer, else the skinned one) shows `whiteMaterial`; the renderer's own
// materials come back afterwards. At most one flash runs: a new one cancels the one under way.
//
// The own materials are read whenever the renderer is not showing white, so a flash never takes
// the white material for the object's own, and materials changed between flashes are kept.
// A flash cut short by deactivating the object puts the own materials back at once, so the
// object does not come back white.
#include <memory>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace game {

class WhiteFlash : public engine::Component {
public:
    // What the renderer shows while white (level data names it; the boy sets his own per hit).
    std::shared_ptr<engine::Material> whiteMaterial;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    std::vector<std::shared_ptr<engine::Material>> originalMaterials;

    // White (true) or the own materials (false), until told otherwise; stops a flash under way.
    void setWhite(bool white);
    // White now, the own materials again after `seconds` of scaled time. Nothing on an inactive object.
    void setWhite(float seconds);

    bool isWhite() const { return white_; }

    void onDisable() override;

    static void declareFields(engine::Fields<WhiteFlash>& f);

private:
    engine::Renderer* targetRenderer();
    // Reads the own materials unless white is showing; false (logged) without a renderer.
    bool rememberMaterials();
    void show(bool white);
    void stopFlash();
    engine::Routine flash(float seconds);

    engine::RoutineHandle flashRoutine_;
    bool white_ = false;
    bool flashing_ = false;
};

}  // namespace game
