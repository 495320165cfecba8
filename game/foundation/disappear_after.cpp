/*
 * Runs a pickup's timeline as one coroutine that switches the linked components, then the
 * renderers, and ends by destroying its own object. The renderer list has to be filled in awake(),
 * before start() launches the routine, because blinking walks only that list. Both helpers skip
 * references that resolve to null, so unset links are allowed.
 */
#include "game/foundation/disappear_after.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void DisappearAfter::declareFields(engine::Fields<DisappearAfter>& f) {
    f.field("activateTime", &DisappearAfter::activateTime)
        .field("visibleTime", &DisappearAfter::visibleTime)
        .field("blinkTime", &DisappearAfter::blinkTime)
        .field("blinkCount", &DisappearAfter::blinkCount)
        .field("renderers", &DisappearAfter::renderers)
        .field("pickupMovement", &DisappearAfter::pickupMovement)
        .field("pickup", &DisappearAfter::pickup)
        .field("disappearParticles", &DisappearAfter::disappearParticles);
}

void DisappearAfter::awake() {
    // A list that is already set is used as it stands, so renderers left out of it do not blink.
    if (!renderers.empty()) return;
    for (engine::Renderer* renderer : gameObject().getComponentsInChildren<engine::Renderer>()) renderers.emplace_back(renderer);
}

void DisappearAfter::start() { startRoutine(disappear()); }

void DisappearAfter::setPickupEnabled(bool enabled) {
    if (engine::Component* movement = pickupMovement.get()) movement->setEnabled(enabled);
    if (engine::Component* component = pickup.get()) component->setEnabled(enabled);
}

void DisappearAfter::setRenderersVisible(bool visible) {
    for (const engine::Ref<engine::Renderer>& entry : renderers) {
        if (engine::Renderer* renderer = entry.get()) renderer->setEnabled(visible);
    }
}

engine::Routine DisappearAfter::disappear() {
    setPickupEnabled(false);
    co_await engine::waitSeconds(activateTime);
    setPickupEnabled(true);
    co_await engine::waitSeconds(visibleTime);
    // The defaults give 4 / 10 / 2 = 0.2 s for each half. A count of 0 or less avoids the division
    // and skips the loop, so the object goes right after visibleTime.
    const float half = blinkCount > 0 ? blinkTime / static_cast<float>(blinkCount) / 2.0f : 0.0f;
    for (int i = 0; i < blinkCount; ++i) {
        setRenderersVisible(false);
        co_await engine::waitSeconds(half);
        setRenderersVisible(true);
        co_await engine::waitSeconds(half);
    }
    if (engine::ParticleSystem* particles = disappearParticles.get()) {
        // Detached first, since a child would be destroyed together with the object.
        particles->transform().setParent(nullptr);
        particles->gameObject().setActive(true);
    }
    engine::destroy(&gameObject());
}

}  // namespace game
