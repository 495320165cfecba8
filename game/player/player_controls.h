#pragma once
// What the boy needs from his control schemes and attacks, which the touch movement and sword
// combat work builds. Those components implement these; the boy switches them on and off as
// components and calls only what is declared here.
namespace game {

// The swipe movement and the press-and-hold movement.
class MovementControl {
public:
    virtual ~MovementControl() = default;
    // Drops the current touches; stops the boy when `stop` is true (the press movement always does).
    virtual void resetInput(bool stop) = 0;
    // The swipe movement's input switch (off while the boy is knocked back).
    virtual void setEnableInput(bool enable) = 0;
};

// The swipe charge attack's permission to charge.
class ChargeControl {
public:
    virtual ~ChargeControl() = default;
    virtual void setChargeAllowed(bool allowed) = 0;
    virtual bool chargeAllowed() const = 0;
};

}  // namespace game
