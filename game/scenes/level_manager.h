#pragma once
// LevelManager: one per level scene, the hub other components reach the level through: the
// level's asset and title, the progress store, the boy, the camera, the light, the interface,
// the inventory controller and the placeholders that may become special enemies. When it wakes,
// before any enemy group starts, it draws which of those placeholders become special.
//
// It is what the boy knows as his level (PlayerLevel), what conditions read the inventory through
// (LevelInventory) and what the inventory controller asks for its cap and display
// (InventoryLevel). When the level starts it fills in the pause screen: the level's title, whether
// quick travel is offered and where its two buttons go; a scene that is no level (no level asset
// and no backup name) hides the pause button instead. The interface is the game canvas named in
// `ui` (as LevelCanvas, with its LevelPauseScreen); the checkpoint controller and the secret
// controller are reached through the seams of this folder (LevelCheckpoints, LevelSecrets). Each
// may be missing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/player/player_level.h"
#include "game/scenes/level_checkpoints.h"
#include "game/scenes/level_secrets.h"
#include "game/state/level_inventory.h"
#include "game/ui/level_canvas.h"
#include "game/world/inventory_level.h"

namespace engine {
class Canvas;
class EventSystem;
class Light;
}  // namespace engine

namespace game {

class Boy;
class CameraController;
class ChangeScene;
class DeathScreenUI;
class EnemyPlaceholder;
class GameState;
class InventoryController;
struct LevelInfo;

class LevelManager : public engine::Component, public PlayerLevel, public LevelInventory, public InventoryLevel {
public:
    const LevelInfo* level = nullptr;  // empty in scenes that are not levels
    std::string backupLevelName;       // the title when there is no level
    std::int32_t imaginationMax = 200;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::EventSystem> eventSystem;
    const GameState* gameState = nullptr;
    bool disableQuickTravel = false;
    engine::Ref<CameraController> camera;
    engine::Ref<LevelCheckpoints> checkpointController;
    engine::Ref<LevelSecrets> secretController;
    engine::Ref<ChangeScene> changeScene;
    engine::Ref<LevelCanvas> ui;
    engine::Ref<Boy> boy;
    engine::Vector3 playerStartPosition;
    engine::Ref<InventoryController> inventoryController;
    std::vector<engine::Ref<EnemyPlaceholder>> enemies;  // may become special enemies
    // Where the boy's death is shown when the game canvas does not show it.
    engine::Ref<DeathScreenUI> deathScreenUi;

    void setBoyActive(bool active);
    void setCameraActive(bool active);
    void setLightActive(bool active);
    // The canvas and its event system together.
    void setCanvasActive(bool active);

    // PlayerLevel
    std::string levelName() const override;
    std::optional<engine::Vector3> currentCheckpointPosition() const override;
    PlayerInventory* inventory() override;
    HealthBarDisplay* healthBar() override;
    DeathScreenUI* deathScreen() override;

    // LevelInventory
    const InventoryCounts* inventoryCounts() const override;

    // InventoryLevel
    std::int32_t meterMax() const override { return imaginationMax; }
    const GameState* progressStore() const override { return gameState; }
    InventoryDisplay* inventoryDisplay() override;

    void awake() override;
    void start() override;

    static void declareFields(engine::Fields<LevelManager>& f);
};

}  // namespace game
