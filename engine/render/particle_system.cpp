/*
 * Simulates particles on the CPU and keeps a registry of the enabled systems. Each frame
 * lateUpdate picks a clock and passes its delta to simulate, which ages and moves the live
 * particles, emits new ones, then settles whether playback has ended and the stop action is due.
 * The playback calls mostly set flags that the next simulate reads. Continuous and manual emission
 * share one path that respects the particle limit.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/component_registry.h"

namespace engine {
namespace {

ComponentRegistry<ParticleSystem>& registry() {
    static ComponentRegistry<ParticleSystem> systems;
    return systems;
}

}  // namespace

ParticleSystem::StartColor ParticleSystem::StartColor::between(const engine::Color& a, const engine::Color& b) {
    StartColor start;
    start.mode = Mode::TwoColors;
    start.colorMin = a;
    start.colorMax = b;
    return start;
}

ParticleSystem::StartColor ParticleSystem::StartColor::fromGradient(engine::Gradient colors) {
    StartColor start;
    start.mode = Mode::Gradient;
    start.gradient = std::move(colors);
    return start;
}

engine::Color ParticleSystem::StartColor::sample(Random& random) const {
    switch (mode) {
        case Mode::Color: return colorMin;
        // The draw is skipped for equal colours, so such a system takes nothing from the shared
        // random sequence.
        case Mode::TwoColors: return colorMin == colorMax ? colorMin : engine::Color::lerp(colorMin, colorMax, random.value());
        case Mode::Gradient: return gradient.evaluate(random.value());
    }
    return colorMin;
}

std::vector<ParticleSystem*> ParticleSystem::allParticleSystems() { return registry().live(); }

void ParticleSystem::onEnable() {
    registry().add(this);
    if (playOnAwake_) play();
}

// Particles and playback state are kept, so a system enabled again goes on where it was.
void ParticleSystem::onDisable() { registry().remove(this); }

void ParticleSystem::lateUpdate() {
    const Time& clock = gameObject().engine().time();
    simulate(useUnscaledTime_ ? clock.unscaledDeltaTime : clock.deltaTime);
}

void ParticleSystem::setShapeAngle(float degrees) { shapeAngle_ = std::clamp(degrees, 0.0f, 180.0f); }

void ParticleSystem::play() {
    paused_ = false;
    // The pause is lifted before this test, which is how play() resumes a paused system without
    // restarting its cycle.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    played_ = true;
    stopActionDone_ = false;
    time_ = 0.0f;
    emissionDebt_ = 0.0;
}

void ParticleSystem::stop(StopBehavior behavior) {
    // played_ stays set, so the stop action still follows once the particles are gone.
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::pause() { paused_ = true; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles_; ++i) emitOne();
}

void ParticleSystem::simulate(float seconds) {
    if (paused_ || !alive()) return;
    // A negative or NaN step counts as zero; the end-of-playback checks still run.
    const float dt = seconds > 0.0f ? seconds : 0.0f;

    // 1. Live particles age, fall and move; the dead leave.
    std::erase_if(particles_, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0.0f;
    });
    if (!particles_.empty() && dt > 0.0f) {
        Vector3 gravity = Vector3::down() * (kGravity * gravityModifier_);
        // Local particles store velocity in the emitter's space, so gravity is turned into it and
        // still pulls down in the world when the emitter tilts.
        if (simulationSpace_ == SimulationSpace::Local) gravity = transform().inverseTransformDirection(gravity);
        for (Particle& p : particles_) {
            // Velocity changes before position. From rest, with modifier 1 and a step of 0.1,
            // velocity becomes -0.981 and the particle drops 0.0981 in that same step.
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
    }

    // 2. Emission over the part of this step that lies inside the cycle.
    if (playing_ && emitting_ && dt > 0.0f) {
        float span = dt;
        if (looping_) {
            time_ = std::fmod(time_ + dt, duration_);
        } else {
            // With duration 5, time 4.9 and a step of 0.3, only 0.1 seconds emit and time stops at
            // 5; a looping system emits for all 0.3 and wraps to 0.2.
            span = std::max(0.0f, std::min(time_ + dt, duration_) - time_);
            time_ = std::min(time_ + dt, duration_);
            // The block below still emits for this last span.
            if (time_ >= duration_) emitting_ = false;
        }
        if (emissionEnabled_) {
            // At 10 per second and steps of 0.016, each step adds 0.16; the seventh reaches 1.12,
            // emits one and carries 0.12.
            emissionDebt_ += static_cast<double>(rateOverTime_) * static_cast<double>(span);
            const double whole = std::floor(emissionDebt_);
            // The whole part is paid off even when the particle limit cuts the emission short, so
            // no burst follows once there is room.
            emissionDebt_ -= whole;
            emit(static_cast<int>(whole));
        }
    }

    // 3. A system that has stopped emitting plays on until its last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Particles from emit() alone never trigger the action, because only play() sets played_.
    if (!playing_ && played_ && particles_.empty() && !stopActionDone_) applyStopAction();
}

void ParticleSystem::applyStopAction() {
    // The flags are settled before the action runs, so it fires once for each playback.
    stopActionDone_ = true;
    played_ = false;
    switch (stopAction_) {
        case StopAction::None: break;
        case StopAction::Disable: gameObject().setActive(false); break;
        case StopAction::Destroy: destroy(&gameObject()); break;
    }
}

// The order of the random draws here is part of the result: moving one changes every seeded run.
void ParticleSystem::emitOne() {
    Random& random = sharedRandom();
    Vector3 direction;
    Vector3 offset;
    if (shape_ == Shape::Sphere) {
        direction = random.onUnitSphere();
        // The cube root spreads points evenly through the ball's volume: a draw of 0.125 lands at
        // half the radius. The offset lies along the direction, so particles fly straight out from
        // the centre.
        if (shapeRadius_ > 0.0f) offset = direction * (shapeRadius_ * std::cbrt(random.value()));
    } else {
        // Uniform over the cone's solid angle around +z.
        float cosTheta = 1.0f;
        float phi = 0.0f;
        if (shapeAngle_ > 0.0f) {
            // Even steps in the cosine cover equal areas of the sphere. At 90 degrees a draw of
            // 0.5 gives cosine 0.5, which is 60 degrees off the axis.
            cosTheta = mathf::lerp(1.0f, std::cos(shapeAngle_ * mathf::deg2Rad), random.value());
            phi = random.value() * 2.0f * mathf::pi;
        }
        // Rounding could push the difference just below zero, where the root would be NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        if (shapeRadius_ > 0.0f) {
            // The square root evens out the disc's area: a draw of 0.25 lands at half the radius.
            const float r = shapeRadius_ * std::sqrt(random.value());
            const float a = random.value() * 2.0f * mathf::pi;
            offset = {r * std::cos(a), r * std::sin(a), 0.0f};
        }
    }
    Particle p;
    const float speed = startSpeed_.sample(random);
    // The floor keeps the lifetime above zero whatever the range holds.
    p.lifetime = std::max(startLifetime_.sample(random), 0.0001f);
    p.remainingLifetime = p.lifetime;
    p.size = startSize_.sample(random);
    p.color = startColor_.sample(random);
    if (simulationSpace_ == SimulationSpace::Local) {
        p.position = offset;
        p.velocity = direction * speed;
    } else {
        // World particles take the emitter's pose once, here, and ignore its later movement.
        const Quaternion rotation = transform().rotation();
        p.position = transform().position() + rotation * offset;
        p.velocity = rotation * direction * speed;
    }
    particles_.push_back(p);
}

Vector3 ParticleSystem::worldPosition(const Particle& particle) const {
    return simulationSpace_ == SimulationSpace::Local ? transform().transformPoint(particle.position) : particle.position;
}

}  // namespace engine
