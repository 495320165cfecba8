/*
 * Listens to an enemy's animation and runs a list of effects when the configured report arrives.
 * The component registers with the hub's animation while enabled. Each report handler checks the
 * trigger kind and its own value, and a match goes to triggerEvent, which passes the effects one
 * by one to apply. The animation is looked up through the enemy reference on each use and not
 * kept.
 */
#include "game/enemies/enemy_animation_trigger.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/enemies/enemy.h"
#include "game/foundation/animation_behaviour.h"

namespace game {

// Null when the enemy is gone or its hub has no animation; onEnable and onDisable then do nothing.
EnemyAnimation* EnemyAnimationTrigger::animation() const {
    const Enemy* hub = enemy.get();
    return hub ? hub->animation.get() : nullptr;
}

// The handler for states compares plain numbers with onState.value, so the hash is refreshed once
// here and not on each report.
void EnemyAnimationTrigger::awake() { onState.rehash(); }

void EnemyAnimationTrigger::onEnable() {
    if (EnemyAnimation* a = animation()) a->registerCallback(this);
}

// Unregisters so that a disabled trigger hears no reports; effects can still be run by calling
// triggerEvent directly.
void EnemyAnimationTrigger::onDisable() {
    if (EnemyAnimation* a = animation()) a->removeCallback(this);
}

void EnemyAnimationTrigger::onAnimationEvent(EnemyAnimation::AnimationEvent event) {
    if (trigger == Trigger::standardAnimationEvent && event == onEvent) triggerEvent();
}

void EnemyAnimationTrigger::onAnimationState(bool enter, int32_t state) {
    // Reports for other states end here; for the right state the direction must match too, so
    // leaving it (enter = false) does nothing when trigger is animationStateEnter.
    if (state != onState.value) return;
    if ((enter && trigger == Trigger::animationStateEnter) || (!enter && trigger == Trigger::animationStateExit)) {
        triggerEvent();
    }
}

void EnemyAnimationTrigger::onAnimationCustomEvent(const std::string& name) {
    if (trigger == Trigger::customAnimationEvent && name == eventName) triggerEvent();
}

// Does not look at trigger, so a direct call runs the effects whatever kind is configured.
void EnemyAnimationTrigger::triggerEvent() {
    if (logOnTrigger) engine::log::info("Animation event triggered!", &gameObject());
    for (const Effect& effect : effects) apply(effect);
}

void EnemyAnimationTrigger::apply(const Effect& effect) {
    using Type = Effect::Type;
    switch (effect.type) {
        case Type::enableObject:
        case Type::disableObject:
            // Both kinds share this line: the comparison gives true for enableObject and false for
            // disableObject. An empty reference is skipped silently, unlike missing particles
            // below.
            if (engine::GameObject* object = effect.sceneObject.get()) object->setActive(effect.type == Type::enableObject);
            return;
        case Type::playParticles:
        case Type::stopParticles: {
            engine::ParticleSystem* particles = effect.particles.get();
            if (!particles) {
                // Only this effect is given up; triggerEvent goes on with the next one in the
                // list.
                engine::log::error("Missing particle system on " + gameObject().name(), &gameObject());
                return;
            }
            if (effect.type == Type::playParticles) {
                particles->play();
            } else {
                particles->stop();
            }
            return;
        }
        case Type::beginAnimation:
            if (AnimationBehaviour* a = effect.animation.get()) a->beginAnimation();
            return;
        case Type::beginAnimationBack:
            if (AnimationBehaviour* a = effect.animation.get()) a->beginAnimationBack();
            return;
    }
    // Values outside the known kinds are skipped.
}

void EnemyAnimationTrigger::Effect::declareFields(engine::Fields<Effect>& f) {
    f.field("type", &Effect::type)
        .field("sceneObject", &Effect::sceneObject)
        .field("particles", &Effect::particles)
        .field("animation", &Effect::animation);
}

void EnemyAnimationTrigger::declareFields(engine::Fields<EnemyAnimationTrigger>& f) {
    f.field("enemy", &EnemyAnimationTrigger::enemy)
        .field("logOnTrigger", &EnemyAnimationTrigger::logOnTrigger)
        .field("trigger", &EnemyAnimationTrigger::trigger)
        .field("effects", &EnemyAnimationTrigger::effects)
        .field("onEvent", &EnemyAnimationTrigger::onEvent)
        .field("eventName", &EnemyAnimationTrigger::eventName)
        .field("onState", &EnemyAnimationTrigger::onState);
    f.operation("triggerEvent", &EnemyAnimationTrigger::triggerEvent);
}

}  // namespace game
