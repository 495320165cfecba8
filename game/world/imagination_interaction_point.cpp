/*
 * Shows an object once an interaction point is used. start() takes one of two paths: when the
 * story point is already done it puts the point into OpenEmpty and shows the object at once,
 * otherwise it registers with the point and onInteract shows the object later. The story point is
 * only read here, through the store that progressStore finds.
 */
#include "game/world/imagination_interaction_point.h"

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/audio/audio_effect.h"
#include "game/audio/sound_effect.h"
#include "game/state/game_state.h"
#include "game/state/story_point.h"
#include "game/world/inventory_controller.h"

namespace game {

void ImaginationInteractionPoint::declareFields(engine::Fields<ImaginationInteractionPoint>& f) {
    f.field("imaginedObject", &ImaginationInteractionPoint::imaginedObject)
        .field("storyPoint", &ImaginationInteractionPoint::storyPoint)
        .field("overrideHitSound", &ImaginationInteractionPoint::overrideHitSound)
        .field("interactionPoint", &ImaginationInteractionPoint::interactionPoint)
        .field("gameState", &ImaginationInteractionPoint::gameState);
}

GameState* ImaginationInteractionPoint::progressStore() const {
    if (gameState) return &engine::mutableAsset(*gameState);
    InteractionPoint* point = interactionPoint.get();
    InventoryController* carried = point ? point->inventoryController.get() : nullptr;
    // The point fills in an unset controller only in its own start(), which may not have run yet,
    // so the scene is searched here as well.
    if (!carried) carried = gameObject().scene().findObjectOfType<InventoryController>(true);
    return carried ? carried->getGameState() : nullptr;
}

void ImaginationInteractionPoint::start() {
    InteractionPoint* point = interactionPoint.get();
    if (!point) {
        engine::log::error("Imagination point without an interaction point", &gameObject());
        return;
    }
    // Done ahead of the story check, so a point that starts used up gets the sound too.
    if (overrideHitSound) {
        if (AudioEffect* sound = point->hitSoundPlayer.get()) sound->sound = overrideHitSound;
    }
    if (storyPoint) {
        GameState* store = progressStore();
        // Without a store the story point counts as not done and the point stays usable.
        if (store && store->isStoryPointDone(storyPoint)) {
            point->changeState(InteractionPoint::State::OpenEmpty);
            if (engine::GameObject* shown = imaginedObject.get()) shown->setActive(true);
            return;
        }
    }
    point->registerCallback(this);
}

void ImaginationInteractionPoint::onInteract(InteractionPoint&) {
    if (engine::GameObject* shown = imaginedObject.get()) shown->setActive(true);
}

}  // namespace game
