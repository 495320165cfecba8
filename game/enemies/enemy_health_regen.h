#pragma once
// EnemyHealthRegen: gives an enemy health back after it was hurt. Regeneration starts once both
// triggers hold: the health left is at or below healthPercentage of the maximum (1: any), and
// secondsAfterDamage have passed since the first hit after the last reset. It then gives health
// as its RegainType says, through the enemy's EnemyHealth, until full health (unless
// continueWhenAtMaxHealth), or, without regenToMax, until the health-left trigger stops holding;
// then it waits for the next first hit. Death switches it off for good.
#include <optional>
#include <span>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"

namespace game {

class EnemyHealth;

class EnemyHealthRegen : public engine::Component, public Damageable::Callback {
public:
    enum class RegainType {
        CONTINUOUS = 0,  // amount per second
        COOLDOWN = 1,    // amount every regenCoolDown seconds
        ONCE = 2,        // amount once, then DISABLED
        DISABLED = 3,
    };

    // Settings (level data).
    float healthPercentage = 1;
    float secondsAfterDamage = 0;
    RegainType regainType = RegainType::CONTINUOUS;
    float amount = 0;
    float regenCoolDown = 0;
    bool regenToMax = true;
    bool continueWhenAtMaxHealth = false;
    engine::Ref<Damageable> damageable;     // the one on this object when not set
    engine::Ref<EnemyHealth> enemyHealth;  // the one on this object when not set

    // State.
    std::optional<double> damageTime;     // game time of the first hit since the last reset
    bool shouldRegenerate = false;
    std::optional<double> lastRegenTime;  // game time of the last COOLDOWN step

    bool healthLeftTrigger() const;
    bool timeTrigger() const;

    void onDamage(Damageable& damageable, float amount, const Pushback& pushback,
                  std::span<const Damageable::Effect> effects) override;
    void onDeath(Damageable&) override { regainType = RegainType::DISABLED; }

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<EnemyHealthRegen>& f);

private:
    void give(float health);
    void reset();
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyHealthRegen::RegainType> {
    using E = game::EnemyHealthRegen::RegainType;
    static constexpr EnumName<E> names[] = {
        {E::CONTINUOUS, "CONTINUOUS"}, {E::COOLDOWN, "COOLDOWN"}, {E::ONCE, "ONCE"}, {E::DISABLED, "DISABLED"}};
};
