#pragma once
// What the upgrade station needs of the smith standing by it (an animated hammer bot, built with
// the world props): to swing its hammer when a weapon is upgraded. The station works without one.
namespace game {

class SmithHammer {
public:
    virtual ~SmithHammer() = default;
    virtual void triggerHammer() = 0;
};

}  // namespace game
