#pragma once
// What a weapon sets on the swipe charge attack (the dash), which is not built yet: its speed and
// its cooldown. The charge attack implements this on its component; the weapon modifier switches
// that component on for weapons with charge abilities and off for the others.
namespace game {

class ChargeAttackSettings {
public:
    virtual ~ChargeAttackSettings() = default;
    virtual float chargeVelocity() const = 0;
    virtual void setChargeVelocity(float velocity) = 0;
    // Seconds between two dashes.
    virtual float cooldown() const = 0;
    virtual void setCooldown(float seconds) = 0;
};

}  // namespace game
