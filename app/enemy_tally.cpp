/*
 * Counts kills and adds up the boy's lost health by listening to Damageable callbacks. observe()
 * finds healths not yet followed, follow() registers on them, and onDamage() and onDeath() do the
 * counting as blows land between two calls of observe().
 */
#include "app/enemy_tally.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_health.h"
#include "game/player/boy.h"

namespace app {
namespace {

// The enemy's health: the one its hub names, else the one beside its EnemyHealth.
game::Damageable* enemyHealth(const game::EnemyHealth& health) {
    if (const game::Enemy* hub = health.enemy.get()) {
        if (game::Damageable* named = hub->damagable.get()) return named;
    }
    return health.gameObject().getComponent<game::Damageable>();
}

}  // namespace

EnemyTally::~EnemyTally() {
    for (const engine::Ref<game::Damageable>& enemy : enemies_) {
        if (game::Damageable* health = enemy.get()) health->removeCallback(this);
    }
    if (game::Damageable* health = boy_.get()) health->removeCallback(this);
}

// observe() offers the same healths every frame, so the early returns keep it to one registration
// for each. When the boy's health is a new object, the old one is let go first.
void EnemyTally::follow(game::Damageable* health, bool isBoy) {
    if (!health) return;
    if (isBoy) {
        if (boy_ == health) return;
        if (game::Damageable* previous = boy_.get()) previous->removeCallback(this);
        boy_ = health;
    } else {
        if (std::find(enemies_.begin(), enemies_.end(), health) != enemies_.end()) return;
        enemies_.emplace_back(health);
    }
    health->registerCallback(this);
}

void EnemyTally::observe(const engine::Scene& scene) {
    std::erase_if(enemies_, [](const engine::Ref<game::Damageable>& enemy) { return !enemy; });
    for (const game::EnemyHealth* health : scene.findObjectsOfType<game::EnemyHealth>(true)) {
        // An enemy already dead when first seen is not followed.
        if (!health->isDead()) follow(enemyHealth(*health), false);
    }
    if (const game::Boy* boy = scene.findObjectOfType<game::Boy>(true)) follow(boy->health.get(), true);
    // Read again every frame, so changes that send no onDamage, such as healing, are in the figure
    // onDeath() uses.
    if (const game::Damageable* health = boy_.get()) boyHealthBefore_ = health->health();
}

void EnemyTally::onDamage(game::Damageable& damageable, float amount, const game::Pushback&,
                          std::span<const game::Damageable::Effect>) {
    if (boy_ != &damageable) return;
    damageToBoy_ += amount;
    boyHealthBefore_ = damageable.health();
}

void EnemyTally::onDeath(game::Damageable& damageable) {
    // Only the boy and enemies are followed, so any other sender is an enemy.
    if (boy_ != &damageable) {
        ++killed_;
        return;
    }
    // If the boy had 3 left and the last blow reports only his death, 3 is added. Zeroing the
    // figure makes a repeated death add nothing.
    damageToBoy_ += std::max(boyHealthBefore_, 0.0f);
    boyHealthBefore_ = 0;
}

}  // namespace app
