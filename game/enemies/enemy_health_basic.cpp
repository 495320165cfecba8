/*
 * Shows a pooled health bar over an object once its Damageable reports a hit. start() registers
 * for those reports; each hit marks the bar as wanted, and updateHealthBar() passes the panel the
 * current fill and visibility.
 */
#include "game/enemies/enemy_health_basic.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/enemies/enemy_health_bar_ui.h"
#include "game/enemies/health_bars_panel_ui.h"

namespace game {

void EnemyHealthBasic::declareFields(engine::Fields<EnemyHealthBasic>& f) {
    f.field("healthBarOffset", &EnemyHealthBasic::healthBarOffset).field("damageable", &EnemyHealthBasic::damageable);
    f.operation("setHealthBarVisible", &EnemyHealthBasic::setHealthBarVisible)
        .operation("updateHealthBar", &EnemyHealthBasic::updateHealthBar)
        .operation("releaseHealthBar", &EnemyHealthBasic::releaseHealthBar);
}

void EnemyHealthBasic::start() {
    // Must come before the registration, which uses the reference found here.
    if (!damageable.wasSet()) damageable = getComponent<Damageable>();
    if (Damageable* health = damageable.get()) health->registerCallback(this);
}

void EnemyHealthBasic::onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) {
    setHealthBarVisible(true);
}

void EnemyHealthBasic::setHealthBarVisible(bool visible) {
    healthBarVisible = visible;
    updateHealthBar();
}

bool EnemyHealthBasic::healthBarIsVisible() const {
    if (!healthBarVisible) return false;
    Damageable* health = damageable.get();
    // Even a wanted bar stays hidden while the Damageable is disabled or its health is below
    // 0.001.
    return !health || (health->enabled() && health->health() >= 0.001f);
}

void EnemyHealthBasic::updateHealthBar() {
    Damageable* health = damageable.get();
    if (!health) return;
    // A maximum of zero or less counts as empty, which avoids dividing by zero; 15 of 60 gives
    // 0.25.
    float filled = health->maxHealth > 0.0f ? health->health() / health->maxHealth : 0.0f;
    HealthBarsPanelUI::showOn(healthBar, gameObject(), {healthBarOffset, {}, nullptr}, filled, healthBarIsVisible());
}

void EnemyHealthBasic::releaseHealthBar() { HealthBarsPanelUI::giveBack(healthBar); }

}  // namespace game
