#pragma once
// ClockSwitch: how engine parts with a clock of their own (particle systems, animation state
// machines) join the game's freezing operation, which switches a whole hierarchy between the
// scaled and the unscaled clock.
//
// The particle system and animator components implement it: a particle system answers Pass::ParticleSystem and switches its simulation between
// the unscaled and the scaled clock; an animator answers Pass::Animator and switches between
// unscaled-time and normal updates. The freezing operation visits all IgnoreTimeScale components
// first, then every ParticleSystem switch, then every Animator switch.
namespace engine {

class ClockSwitch {
public:
    enum class Pass { ParticleSystem = 1, Animator = 2 };

    virtual ~ClockSwitch() = default;

    // The pass of the freezing operation this switch belongs to; must not change over its life.
    virtual Pass clockSwitchPass() const = 0;
    // True: run on the unscaled real clock; false: back on the scaled game clock.
    virtual void setUnscaledClock(bool unscaled) = 0;
};

}  // namespace engine
