#pragma once
// EnemyHealthBasic: a floating health bar for a damageable object that is not an enemy (a crate,
// a target). The bar is borrowed from the pool at the first hit and given back at death and when
// the component is switched off or destroyed.
#include <span>

#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace game {

class EnemyHealthBarUI;

class EnemyHealthBasic : public engine::Component, public Damageable::Callback {
public:
    // Settings (level data).
    float healthBarOffset = 0;
    engine::Ref<Damageable> damageable;  // the one on this object when not set

    // State.
    engine::Ref<EnemyHealthBarUI> healthBar;
    bool healthBarVisible = false;

    void setHealthBarVisible(bool visible);
    bool healthBarIsVisible() const;
    void updateHealthBar();
    void releaseHealthBar();

    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable&) override { releaseHealthBar(); }

    void start() override;
    void onDisable() override { releaseHealthBar(); }
    void onDestroy() override { releaseHealthBar(); }

    static void declareFields(engine::Fields<EnemyHealthBasic>& f);
};

}  // namespace game
