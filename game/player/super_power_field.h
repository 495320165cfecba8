#pragma once
// SuperPowerField: what the super power needs from its force field. ForceField (game/world)
// implements it; the world module builds on the player module, not the other way round.
namespace game {

class SuperPowerField {
public:
    virtual ~SuperPowerField() = default;
    virtual void setDepleteChargeWarningDuration(float seconds) = 0;
    // Raises the field at a power level of 1..maxPowerLevel; ignored while one stands.
    virtual void startGrowing(int powerLevel) = 0;
    virtual void updatePowerIndicators(int powerLevel) = 0;
    virtual void startDepleteChargeWarning() = 0;
    virtual void stopDepleteChargeWarning() = 0;
    virtual void developerCheatActive(bool active) = 0;
};

}  // namespace game
