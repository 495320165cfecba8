/*
 * Turns the hits and the death a Damageable reports into what the player sees and hears, and keeps
 * a borrowed floating bar in step with the health. start() registers with the Damageable; from
 * then on onDamage() and onDeath() drive the reactions, while update() watches for a fall. The
 * live health stays in the Damageable, so the bar's fill is worked out from it at each refresh.
 * Changes to the bar meet in updateHealthBar(), which hands the panel the fill and whether the bar
 * should show.
 */
#include "game/enemies/enemy_health.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/enemy_movement.h"
#include "game/enemies/enemy_sounds.h"
#include "game/enemies/health_bars_panel_ui.h"
#include "game/enemies/hiding_visibility.h"
#include "game/enemies/sibling.h"
#include "game/foundation/white_flash.h"

namespace game {

void EnemyHealth::declareFields(engine::Fields<EnemyHealth>& f) {
    f.field("maximumHealth", &EnemyHealth::maximumHealth)
        .field("healthBarOffset", &EnemyHealth::healthBarOffset)
        .field("knockbackFromBigHits", &EnemyHealth::knockbackFromBigHits)
        .field("knockbackFactor", &EnemyHealth::knockbackFactor)
        .field("enemyTitle", &EnemyHealth::enemyTitle)
        .field("alwaysVisible", &EnemyHealth::alwaysVisible)
        .field("enemy", &EnemyHealth::enemy);
    // The cast picks the float overload, since regainHealth also exists for int32_t and the name
    // alone would be ambiguous.
    f.operation("regainHealth", static_cast<void (EnemyHealth::*)(float)>(&EnemyHealth::regainHealth))
        .operation("setDamageEnabled", &EnemyHealth::setDamageEnabled)
        .operation("setHealthBarVisible", &EnemyHealth::setHealthBarVisible)
        .operation("updateHealthBar", &EnemyHealth::updateHealthBar)
        .operation("releaseHealthBar", &EnemyHealth::releaseHealthBar)
        .operation("removeObject", &EnemyHealth::removeObject);
}

// Looked up at each call instead of being kept, and may be null: callers have to check.
Damageable* EnemyHealth::damageable() const {
    if (Enemy* hub = enemy.get()) {
        if (Damageable* found = hub->damagable.get()) return found;
    }
    return getComponent<Damageable>();
}

void EnemyHealth::start() {
    if (Damageable* health = damageable()) health->registerCallback(this);
    if (alwaysVisible) setHealthBarVisible(true);
    // Measured from the starting height, not from zero: an enemy that starts at y = 30 counts as
    // fallen at -70.
    outOfBoundsY = transform().position().y - kFallDepth;
}

void EnemyHealth::update() {
    if (dead || transform().position().y > outOfBoundsY) return;
    // Also when it cannot be struck (a wave not yet set on the boy): nothing would reach it down there.
    if (Damageable* health = damageable()) {
        health->killSelf();
    } else {
        // Without a Damageable no onDeath() would follow, so the object is destroyed directly.
        removeObject();
    }
}

void EnemyHealth::onDamage(Damageable&, float, const Pushback& pushback, std::span<const Damageable::Effect>) {
    Enemy* hub = enemy.get();
    EnemyAnimation* animation = hub ? hub->animation.get() : nullptr;
    if (animation) animation->hit();
    if (hub) {
        if (WhiteFlash* flash = hub->whiteFlash.get()) flash->setWhite(kBarFlashSeconds);
        if (EnemySounds* sounds = hub->sounds.get()) sounds->playDamaged();
    }
    // The threshold is tested against the raw push, the heavy-hit limit below against the scaled
    // one: a push of 4 with knockbackFactor 0.5 passes here and moves the enemy with force 2.
    if (pushback.force > kPushbackThreshold && knockbackFromBigHits) {
        float force = knockbackFactor * pushback.force;
        if (EnemyMovement* movement = hub ? hub->movement.get() : nullptr) {
            movement->pushback(pushback.origin, force);
        } else if (animation && force > Pushback::kHeavyHitForce) {
            animation->bigHit();
        }
    }
    // Needed at later hits too, although the bar is already wanted, because this call also
    // refreshes the fill.
    setHealthBarVisible(true);
}

void EnemyHealth::onDeath(Damageable&) {
    if (dead) return;
    dead = true;
    Enemy* hub = enemy.get();
    if (EnemyAnimation* animation = hub ? hub->animation.get() : nullptr) {
        // Has to come before the object is destroyed below, or the model would go with it.
        animation->transform().setParent(nullptr, true);  // the model finishes dying on its own
        animation->die();
    }
    if (EnemySounds* sounds = hub ? hub->sounds.get() : nullptr) sounds->playDie(true);
    healthBarVisible = false;
    releaseHealthBar();
    engine::destroy(&gameObject());
}

// Limits the result at the maximum: 90 + 25 with a maximum of 100 gives 100. The bar is refreshed
// but not asked for, so healing alone brings up none.
void EnemyHealth::regainHealth(float amount) {
    if (Damageable* health = damageable()) health->setHealth(std::min(health->health() + amount, health->maxHealth));
    updateHealthBar();
}

bool EnemyHealth::hasMaxhealth() const {
    Damageable* health = damageable();
    if (!health) return true;
    float a = health->health(), b = health->maxHealth;
    // The tolerance grows with the values but never drops below 1e-5: at a maximum of 100 it is
    // 1e-4, so 99.99995 counts as full.
    return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f);
}

void EnemyHealth::setDamageEnabled(bool enabled) {
    if (Damageable* health = damageable()) health->setEnabled(enabled);
}

void EnemyHealth::setHealthBarVisible(bool visible) {
    healthBarVisible = visible;
    updateHealthBar();
}

// The order matters: alwaysVisible outranks hiding, a disabled Damageable and empty health.
bool EnemyHealth::healthBarIsVisible() const {
    if (alwaysVisible) return true;
    if (!healthBarVisible) return false;
    if (Enemy* hub = enemy.get()) {
        const HidingVisibility* hiding = sibling<HidingVisibility>(hub->hiding);
        if (hiding && hiding->isVisiblyHidden()) return false;
    }
    Damageable* health = damageable();
    return !health || (health->enabled() && health->health() >= 0.001f);
}

void EnemyHealth::updateHealthBar() {
    Damageable* health = damageable();
    if (!health) return;
    // A maximum of zero or less gives an empty bar instead of a division by zero; 30 of 120 gives
    // 0.25.
    float filled = health->maxHealth > 0.0f ? health->health() / health->maxHealth : 0.0f;
    HealthBarsPanelUI::showOn(healthBar, gameObject(), {healthBarOffset, enemyTitle, enemyIcon}, filled, healthBarIsVisible());
}

void EnemyHealth::releaseHealthBar() { HealthBarsPanelUI::giveBack(healthBar); }

void EnemyHealth::removeObject() { engine::destroy(&gameObject()); }

// After a death the bar has already been returned, so giveBack() must cope with being called again
// on the same reference.
void EnemyHealth::onDisable() { releaseHealthBar(); }

void EnemyHealth::onDestroy() { releaseHealthBar(); }

}  // namespace game
