/*
 * Keeps the sword's charge and spends it on the force field. Damage reported by the attack, the
 * percentage operations, death and the timeout in update all go through setCharge, which keeps the
 * charge, its clock and the power level in step, so charge should not be written directly.
 * startActivating hands the level to the field and then empties the charge. The field reports back
 * through isActivated, which blocks a second start and vetoes damage to the boy.
 */
#include "game/player/super_power.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/player/boy.h"
#include "game/player/player_animation.h"

namespace game {

void SuperPower::declareFields(engine::Fields<SuperPower>& f) {
    f.field("cheatActive", &SuperPower::cheatActive)
        .field("currentSuperPowerType", &SuperPower::currentSuperPowerType)
        .field("maxCharge", &SuperPower::maxCharge)
        .field("maxPowerLevel", &SuperPower::maxPowerLevel)
        .field("keepChargeDuration", &SuperPower::keepChargeDuration)
        .field("depleteChargeWarningDuration", &SuperPower::depleteChargeWarningDuration)
        .field("forceField", &SuperPower::forceField)
        .field("boy", &SuperPower::boy)
        .field("health", &SuperPower::health)
        .field("invokeEvents", &SuperPower::invokeEvents)
        .field("onChargeDepleted", &SuperPower::onChargeDepleted);
    f.operation("startActivating", &SuperPower::startActivating)
        .operation("setChargePercentage", &SuperPower::setChargePercentage)
        .operation("depleteChargePercentage", &SuperPower::depleteChargePercentage)
        .operation("toggleDeveloperCheat", &SuperPower::toggleDeveloperCheat);
}

// An explicitly set health wins over the one on the boy's object; nullptr when neither exists, and
// then neither death nor the damage veto reaches this component.
Damageable* SuperPower::boyHealth() const {
    if (Damageable* set = health.get()) return set;
    Boy* owner = boy.get();
    return owner ? owner->gameObject().getComponent<Damageable>() : nullptr;
}

void SuperPower::start() {
    Boy* owner = boy.get();
    if (PlayerThreeStepAttack* attack = owner ? owner->attack.get() : nullptr) {
        attack->registerCallback(this);
    }
    if (Damageable* hearts = boyHealth()) hearts->registerCallback(this);
    if (SuperPowerField* field = forceField.get()) field->setDepleteChargeWarningDuration(depleteChargeWarningDuration);
}

// With the defaults of 15 and 5 seconds, the warning starts 10 seconds after the clock was last
// set and the charge is gone at 15. The flag makes the warning start once per countdown.
void SuperPower::update() {
    if (charge <= 0 || !keepChargeStartTime) return;
    const double now = engine::time().time;
    const double runsOut = *keepChargeStartTime + keepChargeDuration;
    if (!depleteChargeWarningStarted && now >= runsOut - depleteChargeWarningDuration) {
        depleteChargeWarningStarted = true;
        if (SuperPowerField* field = forceField.get()) field->startDepleteChargeWarning();
    }
    if (now >= runsOut) {
        // Emptied before the event, so listeners already see no charge and level 0. This also
        // clears the clock, which keeps the event from firing again next frame.
        setCharge(0);
        if (invokeEvents) onChargeDepleted.invoke();
    }
}

void SuperPower::stopWarning() {
    if (!depleteChargeWarningStarted) return;
    depleteChargeWarningStarted = false;
    if (SuperPowerField* field = forceField.get()) field->stopDepleteChargeWarning();
}

void SuperPower::setCharge(float newCharge) {
    if (newCharge <= 0) {
        keepChargeStartTime.reset();
        depleteChargeWarningStarted = false;
        charge = 0;
    } else {
        // Any positive result restarts the full countdown and calls off a running warning, even
        // when the charge was already at its maximum.
        keepChargeStartTime = engine::time().time;
        stopWarning();
        charge = std::min(newCharge, maxCharge);
    }
    // A power without charge room has no levels (and no division by zero).
    const int32_t level = maxCharge > 0 ? engine::mathf::floorToInt(charge * static_cast<float>(maxPowerLevel) / maxCharge) : 0;
    setPowerLevel(std::clamp(level, 0, std::max(maxPowerLevel, 0)));
}

void SuperPower::setPowerLevel(int32_t level) {
    // The field is told only of changes, not of every blow that adds charge.
    if (level == powerLevel) return;
    powerLevel = level;
    if (SuperPowerField* field = forceField.get()) field->updatePowerIndicators(level);
}

void SuperPower::setChargePercentage(float fraction) { setCharge(engine::mathf::clamp01(fraction) * maxCharge); }

// The fraction is of maxCharge, not of the present charge: 0.25 takes 2500 off a maximum of 10000,
// and a charge of 2000 ends at 0.
void SuperPower::depleteChargePercentage(float fraction) {
    setCharge(charge - engine::mathf::clamp01(fraction) * maxCharge);
}

void SuperPower::onEnemyDamaged(float damage) { setCharge(charge + damage); }

void SuperPower::startActivating() {
    if (isActivated || powerLevel == 0) return;
    SuperPowerField* field = forceField.get();
    if (!field) return;  // nothing to raise: the charge is kept
    switch (currentSuperPowerType) {
        case SuperPowerType::ForceField: {
            // The level must be passed on before setCharge(0) below, which resets powerLevel to 0.
            field->startGrowing(powerLevel);
            ++uses;
            Boy* owner = boy.get();
            if (PlayerAnimation* body = owner ? owner->animation.get() : nullptr) body->triggerShield();
            setCharge(0);
            break;
        }
    }
}

void SuperPower::toggleDeveloperCheat() { developerCheatActive(!cheatActive); }

void SuperPower::developerCheatActive(bool active, bool onValidate) {
    if (!developmentBuild) return;
    // onValidate passes the state on even when it has not changed, so the field can be brought in
    // line with a cheatActive that was set directly.
    if (!onValidate && active == cheatActive) return;
    cheatActive = active;
    if (SuperPowerField* field = forceField.get()) field->developerCheatActive(active);
}

void SuperPower::onDeath(Damageable&) { setCharge(0); }

// Vetoes damage only while the shield is up; otherwise it takes no side.
Opinion SuperPower::shouldReceiveDamage(float, const Pushback&, std::span<const Damageable::Effect>) {
    return isActivated ? Opinion::no : Opinion::dontCare;
}

}  // namespace game
