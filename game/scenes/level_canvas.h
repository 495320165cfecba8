#pragma once
// What the level manager, and the parts that reach the interface through it, need from the
// level's game canvas (the heads-up display and the pause screen, built by the interface work,
// which implements it). Every user treats a missing canvas or part as "nothing to show".
namespace game {

class DeathScreenUI;
class HealthBarDisplay;
class InventoryDisplay;
class LevelPauseScreen;

class LevelCanvas {
public:
    virtual ~LevelCanvas() = default;
    // False where the level has no pause.
    virtual void setPauseButtonVisible(bool visible) = 0;
    virtual LevelPauseScreen* pauseScreen() = 0;
    virtual HealthBarDisplay* healthBar() = 0;
    virtual InventoryDisplay* inventoryDisplay() = 0;
    virtual DeathScreenUI* deathScreen() = 0;
};

}  // namespace game
