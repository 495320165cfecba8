#pragma once
// The pause screen's parts the level manager fills in when the level starts (the pause screen,
// built by the interface work, implements it).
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
