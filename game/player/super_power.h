#pragma once
// SuperPower: a charge filled by the damage the boy's sword deals, released by a hold as the
// force field. The charge reaches maxCharge at most and is split into maxPowerLevel levels
// (powerLevel = floor(charge × maxPowerLevel / maxCharge)); it lasts keepChargeDuration seconds
// after it last grew, with a warning for the last depleteChargeWarningDuration of them, and is
// cleared when the boy dies and when the shield starts. While the shield is up the boy takes no
// damage at all.
//
// Start-up: registers with the boy's sword attack (damage dealt) and his health (death, and the
// shield's veto on damage), and passes the warning duration to the force field.
#include <cstdint>
#include <optional>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/physics/damageable.h"
#include "game/player/player_three_step_attack.h"
#include "game/player/super_power_field.h"

namespace game {

class Boy;

class SuperPower : public engine::Component, public PlayerThreeStepAttack::Callback, public Damageable::Callback {
public:
    enum class SuperPowerType { ForceField = 0 };

    // Settings (level data).
    bool cheatActive = false;  // development builds: the field stays up at full power
    SuperPowerType currentSuperPowerType = SuperPowerType::ForceField;
    float maxCharge = 10000;
    int32_t maxPowerLevel = 3;
    float keepChargeDuration = 15;
    float depleteChargeWarningDuration = 5;
    engine::Ref<SuperPowerField> forceField;
    engine::Ref<Boy> boy;
    // The boy's health; when unset, the Damageable on the boy's object.
    engine::Ref<Damageable> health;
    bool invokeEvents = false;
    engine::ActionList<> onChargeDepleted;  // the charge ran out by time

    // Whether the development switch may act: debug builds are development builds.
#ifdef NDEBUG
    bool developmentBuild = false;
#else
    bool developmentBuild = true;
#endif

    // State.
    float charge = 0;
    bool isActivated = false;  // the shield is up; the force field sets it
    int32_t powerLevel = 0;
    std::optional<double> keepChargeStartTime;  // game time the charge last grew
    bool depleteChargeWarningStarted = false;
    int uses = 0;  // shields raised since the level started, for the run report

    // On a hold: raises the shield at the current level and empties the charge.
    void startActivating();
    // The end of the hold; the shield runs its own course.
    void release() {}
    void setActivated(bool activated) { isActivated = activated; }
    void setCharge(float newCharge);
    void setChargePercentage(float fraction);
    void depleteChargePercentage(float fraction);
    void toggleDeveloperCheat();
    void developerCheatActive(bool active, bool onValidate = false);

    // Charge from the damage the sword dealt.
    void onEnemyDamaged(float damage) override;

    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onDamage(Damageable&, float, const Pushback&, std::span<const Damageable::Effect>) override {}
    void onDeath(Damageable& damageable) override;
    Opinion shouldReceiveDamage(float amount, const Pushback& pushback, std::span<const Damageable::Effect> effects) override;

    void start() override;
    void update() override;

    static void declareFields(engine::Fields<SuperPower>& f);

private:
    void setPowerLevel(int32_t level);
    void stopWarning();
    Damageable* boyHealth() const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::SuperPower::SuperPowerType> {
    static constexpr EnumName<game::SuperPower::SuperPowerType> names[] = {
        {game::SuperPower::SuperPowerType::ForceField, "ForceField"}};
};
