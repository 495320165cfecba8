#pragma once
// EnemyHealth: an enemy's reaction to the hits its Damageable takes (flash, damaged sound,
// knock-back from big hits, the floating bar) and to its death (the model is detached and dies on
// its own, the die sound outlives the enemy, the bar goes back to the pool, the enemy's object is
// destroyed).
//
// An enemy that falls out of the level (kFallDepth below the height it started at, as the boy's
// fall guard counts it) dies there: knocked off an open edge it would fall for ever, and its
// group, and the fight the group holds up, would never end.
//
// The bar is borrowed from the shared pool at the first hit (at once with alwaysVisible) and
// given back on death, when the component is switched off and when it is destroyed: a bar is
// never destroyed with its enemy, so the pool never lends a dead one.
#include <memory>
#include <span>
#include <string>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/life_state.h"
#include "game/foundation/removable_object.h"
#include "game/physics/damageable.h"
#include "game/player/revive_hooks.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

class Enemy;
class EnemyHealthBarUI;

class EnemyHealth : public engine::Component,
                    public Damageable::Callback,
                    public LifeState,
                    public EnemyHealing,
                    public RemovableObject {
public:
    static constexpr float kBarFlashSeconds = 0.1f;
    static constexpr float kPushbackThreshold = 1.0f;  // pushes at or below this move nobody
    static constexpr float kFallDepth = 100;

    // Settings (level data).
    int32_t maximumHealth = 100;  // the base that special enemies scale; the live values are the Damageable's
    float healthBarOffset = 0;
    bool knockbackFromBigHits = true;
    float knockbackFactor = 1;
    std::string enemyTitle;
    std::shared_ptr<const engine::Sprite> enemyIcon;  // set by code until content can name sprites
    bool alwaysVisible = false;
    engine::Ref<Enemy> enemy;

    // State.
    engine::Ref<EnemyHealthBarUI> healthBar;  // the bar borrowed from the pool, if any
    bool healthBarVisible = false;            // the bar is wanted
    bool dead = false;
    float outOfBoundsY = 0;  // set at start

    bool isDead() const override { return dead; }
    void regainHealth(float amount);
    void regainHealth(int32_t amount) override { regainHealth(static_cast<float>(amount)); }
    bool hasMaxhealth() const;
    // Switches the enemy's Damageable on or off (off: it takes no damage).
    void setDamageEnabled(bool enabled);
    void setHealthBarVisible(bool visible);
    bool healthBarIsVisible() const;
    void updateHealthBar();
    void releaseHealthBar();
    void removeObject() override;

    // The enemy's Damageable: the hub's, else the one on this object.
    Damageable* damageable() const;

    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable& damageable) override;

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    static void declareFields(engine::Fields<EnemyHealth>& f);
};

}  // namespace game
