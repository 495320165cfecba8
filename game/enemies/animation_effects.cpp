/*
 * Turns the enemy animation's callbacks into starting and stopping two particle effects. It
 * listens only while enabled. The attack-start effect is begun by a state change but ended by an
 * event, whereas both ends of the damage effect are events.
 */
#include "game/enemies/animation_effects.h"

#include "engine/assets/fields.h"
#include "engine/render/particle_system.h"

namespace game {
namespace {

void play(const engine::Ref<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.get()) p->play();
}
void stop(const engine::Ref<engine::ParticleSystem>& particles) {
    if (engine::ParticleSystem* p = particles.get()) p->stop();
}

}  // namespace

void AnimationEffects::stopAllParticles() {
    stop(AttackStartParticle);
    stop(DamageActiveParticle);
}

// Both effects begin stopped, whatever they were doing before the first callback.
void AnimationEffects::start() { stopAllParticles(); }

void AnimationEffects::onEnable() {
    if (EnemyAnimation* a = animation.get()) a->registerCallback(this);
}

void AnimationEffects::onDisable() {
    if (EnemyAnimation* a = animation.get()) a->removeCallback(this);
}

void AnimationEffects::onAnimationEvent(EnemyAnimation::AnimationEvent event) {
    using Event = EnemyAnimation::AnimationEvent;
    switch (event) {
        // An attack can end or the enemy die before damageDeActivate arrives, so both effects are
        // stopped here, not just the first.
        case Event::attackEnd:
        case Event::dead:
            stopAllParticles();
            break;
        case Event::damageActivate:
            play(DamageActiveParticle);
            break;
        case Event::damageDeActivate:
            stop(DamageActiveParticle);
            break;
        case Event::hit:
        // The attack event starts nothing: the first effect is tied to entering the attack state
        // in onAnimationState.
        case Event::attack:
            break;
    }
}

void AnimationEffects::onAnimationState(bool enter, int32_t state) {
    const EnemyAnimation* a = animation.get();
    // Leaving the state is ignored, and the state number is compared with the animation's own
    // attackState, so any other state passes without effect.
    if (enter && a && state == a->attackState.value) play(AttackStartParticle);
}

void AnimationEffects::onAnimationCustomEvent(const std::string&) {}

void AnimationEffects::declareFields(engine::Fields<AnimationEffects>& f) {
    f.field("AttackStartParticle", &AnimationEffects::AttackStartParticle)
        .field("DamageActiveParticle", &AnimationEffects::DamageActiveParticle)
        .field("animation", &AnimationEffects::animation);
    f.operation("stopAllParticles", &AnimationEffects::stopAllParticles);
}

}  // namespace game
