/*
 * Connects a level's components: it draws special enemies on waking, sets up the pause screen on
 * starting, and afterwards answers requests by looking up its references. The lookups return null
 * or an empty value when a part is absent, so callers have to check. The interface parts are
 * fetched from the canvas at each call instead of being cached.
 */
#include "game/scenes/level_manager.h"

#include "engine/assets/asset.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/camera/camera_controller.h"
#include "game/enemies/enemy_placeholder.h"
#include "game/enemies/special_enemy_draw.h"
#include "game/player/boy.h"
#include "game/player/death_screen_ui.h"
#include "game/scenes/change_scene.h"
#include "game/state/game_state.h"
#include "game/state/level_info.h"
#include "game/ui/level_pause_screen.h"
#include "game/world/inventory_controller.h"

namespace game {
namespace {

// Switches the component's whole game object, so other components on that object are affected too.
// An empty reference is skipped.
template <typename T>
void setObjectActive(const engine::Ref<T>& component, bool active) {
    if (T* present = component.get()) present->gameObject().setActive(active);
}

}  // namespace

// The quoted keys are what the level data is matched by, so renaming a member must leave its key
// alone. "deathScreen" differs from its member, deathScreenUi, because deathScreen is already a
// method.
void LevelManager::declareFields(engine::Fields<LevelManager>& f) {
    f.field("level", &LevelManager::level)
        .field("backupLevelName", &LevelManager::backupLevelName)
        .field("imaginationMax", &LevelManager::imaginationMax)
        .field("light", &LevelManager::light)
        .field("canvas", &LevelManager::canvas)
        .field("eventSystem", &LevelManager::eventSystem)
        .field("gameState", &LevelManager::gameState)
        .field("disableQuickTravel", &LevelManager::disableQuickTravel)
        .field("camera", &LevelManager::camera)
        .field("checkpointController", &LevelManager::checkpointController)
        .field("secretController", &LevelManager::secretController)
        .field("changeScene", &LevelManager::changeScene)
        .field("ui", &LevelManager::ui)
        .field("boy", &LevelManager::boy)
        .field("playerStartPosition", &LevelManager::playerStartPosition)
        .field("inventoryController", &LevelManager::inventoryController)
        .field("enemies", &LevelManager::enemies)
        .field("deathScreen", &LevelManager::deathScreenUi);
    f.operation("setBoyActive", &LevelManager::setBoyActive)
        .operation("setCameraActive", &LevelManager::setCameraActive)
        .operation("setLightActive", &LevelManager::setLightActive)
        .operation("setCanvasActive", &LevelManager::setCanvasActive);
}

// A scene with just a backup name makes no draw, since the special enemy settings come from the
// level asset.
void LevelManager::awake() {
    // Before any group starts (starts come after every awake of the load), so the placeholders
    // know whether they become special when their groups wake them.
    if (level) drawSpecialEnemies(level->specialEnemies, enemies, engine::sharedRandom());
}

void LevelManager::start() {
    LevelCanvas* canvasUi = ui.get();
    if (!level && backupLevelName.empty()) {
        // Not a level (a launch screen, a cut scene): nothing to pause.
        if (canvasUi) canvasUi->setPauseButtonVisible(false);
        return;
    }
    // A missing canvas and a canvas without a pause screen both end the setup here; nothing below
    // is needed without one.
    LevelPauseScreen* pause = canvasUi ? canvasUi->levelPauseScreen() : nullptr;
    if (!pause) return;
    pause->setLevelTitle(levelName());
    // Without a story point that unlocks it there is no quick travel (and no error report for
    // asking about a missing one).
    bool quickTravel = false;
    // Quick travel stays off unless each condition holds, and disableQuickTravel wins even when
    // the story point is done. The null checks must come before the lookup that dereferences
    // gameState.
    if (!disableQuickTravel && gameState && gameState->unlocksQuickTravelStoryPoint) {
        quickTravel = engine::mutableAsset(*gameState).isStoryPointDone(gameState->unlocksQuickTravelStoryPoint);
    }
    pause->setQuickTravelAvailable(quickTravel);
    // The callbacks capture this copy of the reference, not the manager or a raw pointer. The
    // scene changer is looked up when a button is used, and if it has gone by then the button does
    // nothing.
    engine::Ref<ChangeScene> changer = changeScene;
    pause->setQuickTravelActions(
        [changer] {
            if (ChangeScene* c = changer.get()) c->goToTallowbyStore();
        },
        [changer] {
            if (ChangeScene* c = changer.get()) c->goToHub();
        });
}

void LevelManager::setBoyActive(bool active) { setObjectActive(boy, active); }
void LevelManager::setCameraActive(bool active) { setObjectActive(camera, active); }
void LevelManager::setLightActive(bool active) { setObjectActive(light, active); }

// Both are switched together so that a hidden canvas does not leave its event system running.
void LevelManager::setCanvasActive(bool active) {
    setObjectActive(canvas, active);
    setObjectActive(eventSystem, active);
}

// The asset's name comes first. A level asset with an empty name falls back to the backup, and the
// result is empty when both are.
std::string LevelManager::levelName() const {
    if (level && !level->levelName.empty()) return level->levelName;
    return backupLevelName;
}

PlayerInventory* LevelManager::inventory() { return inventoryController.get(); }

// The manager's own death screen takes precedence over the canvas's, and the result is null when
// neither exists.
DeathScreenUI* LevelManager::deathScreen() {
    if (DeathScreenUI* own = deathScreenUi.get()) return own;
    LevelCanvas* canvasUi = ui.get();
    return canvasUi ? canvasUi->deathScreenUi() : nullptr;
}

// A level without a checkpoint controller gives the same empty answer as one whose controller has
// no current checkpoint, so callers cannot tell them apart.
std::optional<engine::Vector3> LevelManager::currentCheckpointPosition() const {
    const LevelCheckpoints* checkpoints = checkpointController.get();
    return checkpoints ? checkpoints->currentCheckpointPosition() : std::nullopt;
}

HealthBarDisplay* LevelManager::healthBar() {
    LevelCanvas* canvasUi = ui.get();
    return canvasUi ? canvasUi->healthBarDisplay() : nullptr;
}

InventoryDisplay* LevelManager::inventoryDisplay() {
    LevelCanvas* canvasUi = ui.get();
    return canvasUi ? canvasUi->inventoryDisplay() : nullptr;
}

// Returns the same controller object as inventory(), seen through its read-only counting
// interface.
const InventoryCounts* LevelManager::inventoryCounts() const { return inventoryController.get(); }

}  // namespace game
