/*
 * Swaps the body's materials for private clones and drives two shader floats on them from the
 * inherited animation run. perform() fills copies_ before it poses and starts the run, because the
 * progress callback writes only to those clones. The done callback then removes the enemy and
 * tells the listeners.
 */
#include "game/foundation/death_burn_animation.h"

#include "engine/assets/fields.h"
#include "engine/core/error_boundary.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "game/foundation/removable_object.h"

namespace game {
namespace {

// Looked up on first use and kept, so the per-frame callback does no lookup by name.
int progressId() {
    static const int id = engine::Shader::propertyToId("_Progress");
    return id;
}

int opacityId() {
    static const int id = engine::Shader::propertyToId("_Opacity");
    return id;
}

}  // namespace

void DeathBurnAnimation::declareFields(engine::Fields<DeathBurnAnimation>& f) {
    f.base<AnimationBehaviour>()
        .field("finishEvent", &DeathBurnAnimation::finishEvent)
        .field("skinnedMeshRenderer", &DeathBurnAnimation::skinnedMeshRenderer)
        .field("deathMaterials", &DeathBurnAnimation::deathMaterials);
    f.operation("perform", &DeathBurnAnimation::perform);
}

void DeathBurnAnimation::perform() {
    engine::SkinnedMeshRenderer* body = skinnedMeshRenderer.get();
    if (!body) {
        engine::log::error("DeathBurnAnimation has no skinnedMeshRenderer", &gameObject());
    } else if (deathMaterials.empty()) {
        // Still burns (and removes the enemy at the end), just without the look.
        engine::log::error("DeathBurnAnimation has no death materials", &gameObject());
    } else {
        copies_.clear();
        const size_t slots = body->materialCount();
        for (size_t i = 0; i < slots; ++i) {
            // With 2 death materials and 4 slots, the slots take entries 0, 1, 1, 1. The emptiness
            // check above keeps size() - 1 from wrapping.
            const std::shared_ptr<engine::Material>& source = deathMaterials[i < deathMaterials.size() ? i : deathMaterials.size() - 1];
            // A null entry stays in the list as null, so later copies keep their slot numbers.
            copies_.push_back(source ? source->clone() : nullptr);
        }
        body->setSharedMaterials(copies_);
    }
    // Gives the fresh clones their starting values before the run begins, in place of those copied
    // from the source materials.
    engine::guarded("onAnimationProgress", &gameObject(), [this] { onAnimationProgress(0.0f); });
    beginAnimation();
}

void DeathBurnAnimation::onAnimationProgress(float progress) {
    for (const std::shared_ptr<engine::Material>& copy : copies_) {
        if (!copy) continue;
        copy->setFloat(progressId(), progress);
        copy->setFloat(opacityId(), 1.0f - progress);
    }
}

void DeathBurnAnimation::onAnimationDone() {
    // Without a RemovableObject nothing is removed, but the listeners still run.
    if (auto* enemy = gameObject().getComponentInParent<RemovableObject>(true)) enemy->removeObject();
    finishEvent.invoke();
}

}  // namespace game
