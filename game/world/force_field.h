#pragma once
// ForceField: the super power's shield, a sphere around the boy that grows to a size set by the
// power level, stands, shakes as a warning, and shrinks away; while it stands its DamageOnTouch
// hurts the enemies that touch it and the super power keeps the boy from taking damage. It also
// shows the small power indicators around the boy, one per charged level.
//
// Values between a minimum (power level 1) and a maximum (the top level) follow the level
// linearly; with a single level there is nothing between, and the maximum is used.
//
//   disabled -> growing (growDuration) -> enabled (stay − shake) -> shaking (the shake's
//   duration) -> shrinking (shrinkDuration) -> disabled
// Switched off in any state but disabled, it drops the shield at once.
#include <cstdint>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/player/super_power_field.h"

namespace game {

class AudioEffect;
class DamageOnTouch;
class ScaleAnimation;
class ShakyAnimation;
class SuperPower;
struct SoundEffect;

class ForceField : public engine::Component, public SuperPowerField {
public:
    enum class forceFieldState { disabled = 0, growing = 1, enabled = 2, shaking = 3, shrinking = 4 };

    static constexpr float kCheatDamage = 9999;
    // Where the second indicator sits: between the other two at level 2, else beside the first.
    static constexpr engine::Vector3 kSecondIndicatorAtLevel2{0, 1, -0.866f};
    static constexpr engine::Vector3 kSecondIndicatorOtherwise{-0.75f, 1, -0.434f};

    // Settings (level data).
    float minStayDuration = 4;  // full size to the start of shrinking, at level 1 and at the top
    float maxStayDuration = 8;
    float startScale = 1;
    float minScale = 2;
    float maxScale = 4;
    float minDamageOnTouch = 75;
    float maxDamageOnTouch = 125;
    float minDamageOnStay = 15;
    float maxDamageOnStay = 25;
    float growDuration = 0.5f;
    float shrinkDuration = 0.5f;
    engine::Ref<engine::GameObject> forceFieldObject;  // the sphere
    std::vector<engine::Ref<ScaleAnimation>> forceFieldIndicators;  // one per power level
    std::vector<engine::Ref<engine::GameObject>> maxPowerParticles;  // carried for the level data
    engine::Ref<ShakyAnimation> shakyAnimation;  // its duration is the shaking time
    engine::Ref<ScaleAnimation> depleteChargeWarningAnimation;
    engine::Ref<SuperPower> superPower;
    engine::Ref<DamageOnTouch> damageOnTouch;  // on the sphere
    engine::Ref<AudioEffect> shieldSoundPlayer;
    const SoundEffect* shieldDisappearSound = nullptr;
    const SoundEffect* shieldActivateSound = nullptr;

    // State.
    float targetScale = 0;
    int32_t powerLevel = 0;
    double stateStartTime = 0;
    double stateEndTime = 0;
    forceFieldState state = forceFieldState::disabled;

    // (maxValue − minValue) × (powerLevel − 1) / (maxPowerLevel − 1) + minValue.
    float powerLevelToValue(float minValue, float maxValue) const;

    void startGrowing(int powerLevelNow) override;
    void updatePowerIndicators(int powerLevelNow) override;
    void startDepleteChargeWarning() override;
    void stopDepleteChargeWarning() override;
    void setDepleteChargeWarningDuration(float seconds) override;
    void developerCheatActive(bool active) override;

    void update() override;
    void onDisable() override;

    static void declareFields(engine::Fields<ForceField>& f);

private:
    void setState(forceFieldState next, double duration);
    void setSphereScale(float scale);
    void playSound(const SoundEffect* sound);
    float shakeDuration() const;
    // Progress through the current state, 0..1 (1 at once for a state without length).
    float progress(float duration) const;
    void disableField();
};

}  // namespace game

template <>
struct engine::EnumNames<game::ForceField::forceFieldState> {
    using S = game::ForceField::forceFieldState;
    static constexpr EnumName<S> names[] = {{S::disabled, "disabled"},
                                            {S::growing, "growing"},
                                            {S::enabled, "enabled"},
                                            {S::shaking, "shaking"},
                                            {S::shrinking, "shrinking"}};
};
