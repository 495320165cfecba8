#pragma once
// DamageableHealth: lets the boy keep his health on a real Damageable through the PlayerHealth
// interface he was written against. Calls go through to the Damageable; its reports (a surviving
// hit, the death) come back to the boy's listeners with the push and effects translated.
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"
#include "game/player/player_health.h"

namespace game {

class DamageableHealth : public engine::Component, public PlayerHealth, public Damageable::Callback {
public:
    engine::Ref<Damageable> damageable;  // when unset: the one on this object

    // The Damageable forwarded to, or nullptr (then health reads as 0 and hits are refused).
    Damageable* target() const;

    float health() const override;
    void setHealth(float health) override;
    float maxHealth() const override;
    void setMaxHealth(float maxHealth) override;
    bool takeDamage(float amount, const HitPushback& pushback, const std::vector<HitEffect>* effects) override;
    void regainHealth(int amount) override;
    // Listens to the Damageable from the first registration on (once, however many listeners).
    void registerCallback(PlayerHealth::Callback* callback) override;

    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable& damageable) override;

    static void declareFields(engine::Fields<DamageableHealth>& f);

private:
    engine::CallbackList<PlayerHealth::Callback> listeners_;
    engine::Ref<Damageable> listeningTo_;
};

}  // namespace game
