#pragma once
// SuperPowerChargeBar: puts the boy's super power on the energy bar after every frame: the bar
// filled to the charge over its most, the power level as its value.
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class EnergyBarUI;
class SuperPower;

class SuperPowerChargeBar : public engine::Component {
public:
    engine::Ref<SuperPower> superPower;  // when unset: the boy's, found in the scene at start
    engine::Ref<EnergyBarUI> energyBar;  // when unset: the one on this object

    // The fraction of the charge shown: 0 for a most of 0 or less.
    static float chargeFraction(float charge, float maxCharge);

    void start() override;
    void lateUpdate() override;

    static void declareFields(engine::Fields<SuperPowerChargeBar>& f);

private:
    float shownFraction_ = -1;
    int shownLevel_ = -1;
};

}  // namespace game
