#pragma once
// ShowingScreen: what the game canvas asks of the screens that later work builds and hangs on it
// (the pause screen, the conversation's big speech bubble): whether it is showing now. The canvas
// reads a missing screen as not showing.
namespace game {

class ShowingScreen {
public:
    virtual ~ShowingScreen() = default;
    virtual bool isShowing() const = 0;
};

}  // namespace game
