#pragma once
// The pause screen's parts the level manager fills in when the level starts. The game canvas's
// pause screen (still to come) implements it beside ShowingScreen; until then the canvas has none.
#include <functional>
#include <string>

namespace game {

class LevelPauseScreen {
public:
    virtual ~LevelPauseScreen() = default;
    virtual void setLevelTitle(const std::string& title) = 0;
    virtual void setQuickTravelAvailable(bool available) = 0;
    // What the two quick-travel buttons do.
    virtual void setQuickTravelActions(std::function<void()> toStore, std::function<void()> toHub) = 0;
};

}  // namespace game
