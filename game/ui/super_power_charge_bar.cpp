/*
 * Polls the super power in lateUpdate() and passes charge and level on to the energy bar, each
 * only when it differs from the value last sent. While either reference is missing nothing is sent
 * and the remembered values stay as they were.
 */
#include "game/ui/super_power_charge_bar.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/player/super_power.h"
#include "game/ui/energy_bar_ui.h"

namespace game {

void SuperPowerChargeBar::declareFields(engine::Fields<SuperPowerChargeBar>& f) {
    f.field("superPower", &SuperPowerChargeBar::superPower).field("energyBar", &SuperPowerChargeBar::energyBar);
}

float SuperPowerChargeBar::chargeFraction(float charge, float maxCharge) {
    // Written as a negation so that a NaN most gives 0 too.
    if (!(maxCharge > 0)) return 0;
    return EnergyBarUI::safeFraction(charge / maxCharge);
}

void SuperPowerChargeBar::start() {
    if (!superPower) superPower = gameObject().scene().findObjectOfType<SuperPower>(false);
    if (!energyBar) energyBar = getComponent<EnergyBarUI>();
}

void SuperPowerChargeBar::lateUpdate() {
    const SuperPower* power = superPower.get();
    EnergyBarUI* bar = energyBar.get();
    if (!power || !bar) return;
    // Only changes reach the bar: a charge that stands still costs no layout.
    const float fraction = chargeFraction(power->charge, power->maxCharge);
    // The remembered values start at -1, so a first level of 0 still counts as a change.
    if (fraction != shownFraction_) {
        shownFraction_ = fraction;
        bar->setFilled(fraction);
    }
    if (power->powerLevel != shownLevel_) {
        shownLevel_ = power->powerLevel;
        bar->setValue(power->powerLevel);
    }
}

}  // namespace game
