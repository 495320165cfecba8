/*
 * Heals a hurt enemy from update(). onDamage() notes when the hurt began, update() sets
 * shouldRegenerate once both triggers hold, and give() passes the health to EnemyHealth, which
 * caps it and refreshes the bar. regainType doubles as the off switch, so it changes at run time.
 */
#include "game/enemies/enemy_health_regen.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/enemies/enemy_health.h"

namespace game {

void EnemyHealthRegen::declareFields(engine::Fields<EnemyHealthRegen>& f) {
    f.field("healthPercentage", &EnemyHealthRegen::healthPercentage)
        .field("secondsAfterDamage", &EnemyHealthRegen::secondsAfterDamage)
        .field("regainType", &EnemyHealthRegen::regainType)
        .field("amount", &EnemyHealthRegen::amount)
        .field("regenCoolDown", &EnemyHealthRegen::regenCoolDown)
        .field("regenToMax", &EnemyHealthRegen::regenToMax)
        .field("continueWhenAtMaxHealth", &EnemyHealthRegen::continueWhenAtMaxHealth)
        .field("damageable", &EnemyHealthRegen::damageable)
        .field("enemyHealth", &EnemyHealthRegen::enemyHealth);
}

void EnemyHealthRegen::start() {
    if (!damageable.wasSet()) damageable = getComponent<Damageable>();
    if (!enemyHealth.wasSet()) enemyHealth = getComponent<EnemyHealth>();
    if (Damageable* health = damageable.get()) health->registerCallback(this);
}

void EnemyHealthRegen::onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) {
    // Later hits do not restart the wait: with secondsAfterDamage 3, hits at 10 and 12 allow
    // healing from 13.
    if (!damageTime) damageTime = engine::time().time;
}

bool EnemyHealthRegen::healthLeftTrigger() const {
    if (healthPercentage >= 1.0f) return true;
    Damageable* health = damageable.get();
    if (!health || health->maxHealth <= 0.0f) return false;
    // With healthPercentage 0.5 and a maximum of 80 this holds at 40 or less.
    return health->health() / health->maxHealth <= healthPercentage;
}

bool EnemyHealthRegen::timeTrigger() const {
    return damageTime && engine::time().time - *damageTime >= secondsAfterDamage;
}

void EnemyHealthRegen::give(float health) {
    if (EnemyHealth* target = enemyHealth.get()) target->regainHealth(health);
}

void EnemyHealthRegen::reset() {
    lastRegenTime.reset();
    damageTime.reset();
    shouldRegenerate = false;
}

void EnemyHealthRegen::update() {
    if (regainType == RegainType::DISABLED) return;
    // Stays set when health climbs past the trigger, which lets regenToMax carry on to full; only
    // reset() clears it.
    if (healthLeftTrigger() && timeTrigger()) shouldRegenerate = true;
    if (!shouldRegenerate) return;

    const double now = engine::time().time;
    switch (regainType) {
        case RegainType::ONCE:
            give(amount);
            regainType = RegainType::DISABLED;
            break;
        case RegainType::CONTINUOUS:
            give(amount * engine::time().deltaTime);
            break;
        case RegainType::COOLDOWN:
            // The first pass only starts the clock, so the first portion comes after a full
            // cooldown.
            if (!lastRegenTime) {
                lastRegenTime = now;
            } else if (now - *lastRegenTime > regenCoolDown) {
                give(amount);
                lastRegenTime = now;
            }
            break;
        case RegainType::DISABLED:
            break;
    }

    EnemyHealth* target = enemyHealth.get();
    bool full = !target || target->hasMaxhealth();
    // A missing EnemyHealth counts as full. Without regenToMax and with healthPercentage 0.5,
    // healing ends once health is above half; at 1 the trigger always holds, so only full health
    // can end it.
    if ((full && !continueWhenAtMaxHealth) || (!regenToMax && !healthLeftTrigger())) reset();
}

}  // namespace game
