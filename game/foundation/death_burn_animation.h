#pragma once
// DeathBurnAnimation: burns an enemy's body away. perform() gives every material slot of the
// body's renderer a private copy of a death material (slot i takes deathMaterials[i], the last
// one for the slots beyond the list), poses progress 0 and runs: progress p sets "_Progress" = p
// and "_Opacity" = 1 − p on every copy. When a run ends, the enemy this body belongs to (the
// RemovableObject on this object or above it) is removed, then `finishEvent` runs.
#include <memory>
#include <vector>

#include "engine/core/action_list.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

class DeathBurnAnimation : public AnimationBehaviour {
public:
    engine::ActionList<> finishEvent;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    // Level data names them (or code sets them).
    std::vector<std::shared_ptr<engine::Material>> deathMaterials;
    // Recorded here by special enemies when they change their look; the burn does not read it.
    std::shared_ptr<engine::Material> deathMaterial;

    void perform();

    static void declareFields(engine::Fields<DeathBurnAnimation>& f);

protected:
    void onAnimationProgress(float progress) override;
    void onAnimationDone() override;

private:
    std::vector<std::shared_ptr<engine::Material>> copies_;
};

}  // namespace game
