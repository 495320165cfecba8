#pragma once
// What the level manager, and the parts that reach the interface through it, need from the
// level's canvas: the pause button, the pause screen, the hearts, the inventory's display and the
// death screen. The game canvas implements it. Every user treats a missing canvas or part as
// "nothing to show".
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
    virtual LevelPauseScreen* levelPauseScreen() = 0;
    virtual HealthBarDisplay* healthBarDisplay() = 0;
    virtual InventoryDisplay* inventoryDisplay() = 0;
    virtual DeathScreenUI* deathScreenUi() = 0;
};

}  // namespace game
