#pragma once
// What the boy needs from his attacks, which the sword combat work builds. Those components
// implement these; the boy switches them on and off as components and calls only what is
// declared here.
namespace game {

// The swipe charge attack's permission to charge.
class ChargeControl {
public:
    virtual ~ChargeControl() = default;
    virtual void setChargeAllowed(bool allowed) = 0;
    virtual bool chargeAllowed() const = 0;
};

}  // namespace game
