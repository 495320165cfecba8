#pragma once
// A particle system: emits small billboards from its object and moves them on the CPU, one step
// per frame (in lateUpdate, after the game's own per-frame work has placed the emitter), on the
// scaled game clock or, with `useUnscaledTime`, on the real clock, so effects can keep moving
// while the world is frozen. Random start values come from the engine's shared random source
// (sharedRandom), drawn in a fixed order, so a seeded run repeats exactly; a range whose ends are
// equal draws nothing.
//
// Playback. play() starts a stopped system from the beginning of its cycle (and resumes a paused
// one; on a playing one it does nothing). While playing it emits `rateOverTime` particles per
// second (fractions carry over between frames) when emission is enabled; a non-looping system
// stops emitting after `duration` seconds and stops playing once its last particle has died.
// stop() ends emission at once; with StopEmittingAndClear the live particles go too. pause()
// freezes everything until play(). emit(n) adds n particles now, whether playing or not; live
// particles move whenever the system is not paused.
//
// Stop action: once a system that was played has stopped and its last particle has died, it
// disables (or destroys) its object, at the next simulation step.
//
// The game's freezing operation finds it through ClockSwitch (pass ParticleSystem) and switches
// `useUnscaledTime` with setUnscaledClock.
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/core/clock_switch.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/random.h"
#include "engine/math/vector3.h"
#include "engine/render/gradient.h"

namespace engine {

class ParticleSystem final : public Component, public ClockSwitch {
public:
    // A value between min and max, both included; min == max is a constant.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
        constexpr Range() = default;
        // Implicit, so a constant can be given where a range is asked for.
        constexpr Range(float constant) : min(constant), max(constant) {}
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
        constexpr bool isConstant() const { return min == max; }
        float sample(Random& random) const { return isConstant() ? min : random.range(min, max); }
        template <typename F>
        static void declareFields(F& f) {
            f.field("min", &Range::min).field("max", &Range::max);
        }
    };

    // A start colour: one colour, a random blend of two, or a random point of a gradient.
    struct StartColor {
        enum class Mode { Color, TwoColors, Gradient };
        Mode mode = Mode::Color;
        engine::Color colorMin = engine::Color::white();
        engine::Color colorMax = engine::Color::white();
        engine::Gradient gradient;

        StartColor() = default;
        StartColor(const engine::Color& color) : colorMin(color), colorMax(color) {}  // implicit, as Range
        static StartColor between(const engine::Color& a, const engine::Color& b);
        static StartColor fromGradient(engine::Gradient colors);
        engine::Color sample(Random& random) const;
        // The gradient is set by code (content gives one colour or two).
        template <typename F>
        static void declareFields(F& f) {
            f.field("mode", &StartColor::mode).field("colorMin", &StartColor::colorMin).field("colorMax", &StartColor::colorMax);
        }
    };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // units per second, in the simulation space
        Color color;
        float size = 1.0f;
        float lifetime = 1.0f;           // seconds it lives in all
        float remainingLifetime = 1.0f;  // seconds left
    };

    enum class SimulationSpace {
        Local,  // particles move with the emitter
        World,  // particles stay where they were emitted
    };
    enum class Shape {
        Cone,    // along forward (+z), within `shapeAngle` degrees of it, from a disc of `shapeRadius`
        Sphere,  // in every direction, from a ball of `shapeRadius`
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class StopAction { None, Disable, Destroy };

    static constexpr float kGravity = 9.81f;

    // Enabled particle systems of the running engine, in the order they were enabled.
    static std::vector<ParticleSystem*> allParticleSystems();

    // --- playback ---
    void play();
    void stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void pause();
    // Removes every live particle (playback goes on).
    void clear();
    // Adds `count` particles now (up to maxParticles).
    void emit(int count);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    // Advances the system by `seconds` (what each frame does with its delta on the chosen clock).
    void simulate(float seconds);

    // --- particles, for the renderer ---
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    Vector3 worldPosition(const Particle& particle) const;

    // --- main settings ---
    float duration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds > 0.05f ? seconds : 0.05f; }
    bool looping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    // Plays when the component is enabled (also when its object is activated).
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    Range startLifetime() const { return startLifetime_; }
    void setStartLifetime(Range seconds) { startLifetime_ = seconds; }
    Range startSpeed() const { return startSpeed_; }
    void setStartSpeed(Range speed) { startSpeed_ = speed; }
    Range startSize() const { return startSize_; }
    void setStartSize(Range size) { startSize_ = size; }
    const StartColor& startColor() const { return startColor_; }
    void setStartColor(StartColor color) { startColor_ = std::move(color); }
    // Multiplies the downward pull of kGravity.
    float gravityModifier() const { return gravityModifier_; }
    void setGravityModifier(float modifier) { gravityModifier_ = modifier; }
    SimulationSpace simulationSpace() const { return simulationSpace_; }
    void setSimulationSpace(SimulationSpace space) { simulationSpace_ = space; }
    int maxParticles() const { return maxParticles_; }
    void setMaxParticles(int count) { maxParticles_ = count > 0 ? count : 0; }
    // true: steps with the real frame time, so it keeps going at time scale 0.
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void setUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }
    // ClockSwitch: the same switch, for the freezing operation.
    Pass clockSwitchPass() const override { return Pass::ParticleSystem; }
    void setUnscaledClock(bool unscaled) override { useUnscaledTime_ = unscaled; }
    StopAction stopAction() const { return stopAction_; }
    void setStopAction(StopAction action) { stopAction_ = action; }

    // --- emission ---
    bool emissionEnabled() const { return emissionEnabled_; }
    void setEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
    // Particles per second while emitting; never below 0.
    float rateOverTime() const { return rateOverTime_; }
    void setRateOverTime(float rate) { rateOverTime_ = rate > 0.0f ? rate : 0.0f; }

    // --- shape ---
    Shape shape() const { return shape_; }
    void setShape(Shape shape) { shape_ = shape; }
    // Cone half-angle in degrees, 0..180.
    float shapeAngle() const { return shapeAngle_; }
    void setShapeAngle(float degrees);
    float shapeRadius() const { return shapeRadius_; }
    void setShapeRadius(float radius) { shapeRadius_ = radius > 0.0f ? radius : 0.0f; }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    template <typename F>
    static void declareFields(F& f) {
        f.field("duration", &ParticleSystem::duration_)
            .field("looping", &ParticleSystem::looping_)
            .field("playOnAwake", &ParticleSystem::playOnAwake_)
            .field("startLifetime", &ParticleSystem::startLifetime_)
            .field("startSpeed", &ParticleSystem::startSpeed_)
            .field("startSize", &ParticleSystem::startSize_)
            .field("startColor", &ParticleSystem::startColor_)
            .field("gravityModifier", &ParticleSystem::gravityModifier_)
            .field("simulationSpace", &ParticleSystem::simulationSpace_)
            .field("maxParticles", &ParticleSystem::maxParticles_)
            .field("useUnscaledTime", &ParticleSystem::useUnscaledTime_)
            .field("stopAction", &ParticleSystem::stopAction_)
            .field("emissionEnabled", &ParticleSystem::emissionEnabled_)
            .field("rateOverTime", &ParticleSystem::rateOverTime_)
            .field("shape", &ParticleSystem::shape_)
            .field("shapeAngle", &ParticleSystem::shapeAngle_)
            .field("shapeRadius", &ParticleSystem::shapeRadius_);
    }

private:
    void emitOne();
    void applyStopAction();

    // Playback state.
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool played_ = false;          // play() ran since the last stop action
    bool stopActionDone_ = false;
    float time_ = 0.0f;
    double emissionDebt_ = 0.0;    // fraction of a particle owed to the next step
    std::vector<Particle> particles_;

    // Settings.
    float duration_ = 5.0f;
    bool looping_ = true;
    bool playOnAwake_ = true;
    Range startLifetime_{5.0f};
    Range startSpeed_{5.0f};
    Range startSize_{1.0f};
    StartColor startColor_;
    float gravityModifier_ = 0.0f;
    SimulationSpace simulationSpace_ = SimulationSpace::Local;
    int maxParticles_ = 1000;
    bool useUnscaledTime_ = false;
    StopAction stopAction_ = StopAction::None;
    bool emissionEnabled_ = true;
    float rateOverTime_ = 10.0f;
    Shape shape_ = Shape::Cone;
    float shapeAngle_ = 25.0f;
    float shapeRadius_ = 1.0f;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ParticleSystem::StartColor::Mode> {
    using Mode = ParticleSystem::StartColor::Mode;
    static constexpr EnumName<Mode> names[] = {
        {Mode::Color, "Color"}, {Mode::TwoColors, "TwoColors"}, {Mode::Gradient, "Gradient"}};
};

template <>
struct engine::EnumNames<engine::ParticleSystem::SimulationSpace> {
    static constexpr EnumName<ParticleSystem::SimulationSpace> names[] = {
        {ParticleSystem::SimulationSpace::Local, "Local"}, {ParticleSystem::SimulationSpace::World, "World"}};
};

template <>
struct engine::EnumNames<engine::ParticleSystem::Shape> {
    static constexpr EnumName<ParticleSystem::Shape> names[] = {{ParticleSystem::Shape::Cone, "Cone"},
                                                                {ParticleSystem::Shape::Sphere, "Sphere"}};
};

template <>
struct engine::EnumNames<engine::ParticleSystem::StopAction> {
    static constexpr EnumName<ParticleSystem::StopAction> names[] = {{ParticleSystem::StopAction::None, "None"},
                                                                     {ParticleSystem::StopAction::Disable, "Disable"},
                                                                     {ParticleSystem::StopAction::Destroy, "Destroy"}};
};
