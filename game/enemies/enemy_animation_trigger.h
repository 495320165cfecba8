/*
 * Holds the settings that pair one trigger with many effects. The value of trigger decides which
 * of onEvent, eventName and onState is compared, and the other two are ignored. In the same way an
 * effect's type decides which of its three references is used. The enums carry fixed numbers and
 * have name tables at the end, which have to be kept in step with them.
 */
#pragma once
// EnemyAnimationTrigger: turns one kind of report from the enemy's animation (an event, a custom
// clip event, a state entered or left) into a list of effects: objects switched on or off,
// particles played or stopped, animations started forwards or backwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/enemy_animation.h"
#include "game/player/animator_param.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class AnimationBehaviour;
class Enemy;

class EnemyAnimationTrigger : public engine::Component, public EnemyAnimation::Callback {
public:
    // A new kind needs a test in one of the handlers, or it never fires, and a row in the name
    // table below.
    enum class Trigger : int32_t {
        standardAnimationEvent = 0,
        customAnimationEvent = 1,
        animationStateEnter = 2,
        animationStateExit = 3,
    };

    // One step of the list; references that do not belong to its type may stay empty.
    struct Effect {
        // A new kind needs its own case in apply, which otherwise skips it without a message.
        enum class Type : int32_t {
            enableObject = 0,
            disableObject = 1,
            playParticles = 2,
            stopParticles = 3,
            beginAnimation = 4,
            beginAnimationBack = 5,
        };

        Type type = Type::enableObject;
        // Read for enableObject and disableObject only.
        engine::Ref<engine::GameObject> sceneObject;
        // Read for playParticles and stopParticles; when empty, apply logs an error.
        engine::Ref<engine::ParticleSystem> particles;
        // Read for beginAnimation and beginAnimationBack; when empty, the effect does nothing.
        engine::Ref<AnimationBehaviour> animation;

        static void declareFields(engine::Fields<Effect>& f);
    };

    engine::Ref<Enemy> enemy;
    bool logOnTrigger = false;
    Trigger trigger = Trigger::standardAnimationEvent;
    std::vector<Effect> effects;
    EnemyAnimation::AnimationEvent onEvent = EnemyAnimation::AnimationEvent::hit;
    // Compared exactly, upper and lower case included.
    std::string eventName;
    AnimatorParam onState;

    // Applies every effect in order.
    void triggerEvent();

    // The object this component sits on, not to be mixed up with Effect::sceneObject, which is the
    // target of an effect.
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(EnemyAnimation::AnimationEvent event) override;
    void onAnimationState(bool enter, int32_t state) override;
    void onAnimationCustomEvent(const std::string& name) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void declareFields(engine::Fields<EnemyAnimationTrigger>& f);

private:
    EnemyAnimation* animation() const;
    void apply(const Effect& effect);
};

}  // namespace game

// Stands after the class and outside namespace game, because it specialises an engine template for
// an enum nested in that class.
template <>
struct engine::EnumNames<game::EnemyAnimationTrigger::Trigger> {
    using E = game::EnemyAnimationTrigger::Trigger;
    static constexpr EnumName<E> names[] = {{E::standardAnimationEvent, "standardAnimationEvent"},
                                            {E::customAnimationEvent, "customAnimationEvent"},
                                            {E::animationStateEnter, "animationStateEnter"},
                                            {E::animationStateExit, "animationStateExit"}};
};

template <>
struct engine::EnumNames<game::EnemyAnimationTrigger::Effect::Type> {
    using E = game::EnemyAnimationTrigger::Effect::Type;
    static constexpr EnumName<E> names[] = {{E::enableObject, "enableObject"},
                                            {E::disableObject, "disableObject"},
                                            {E::playParticles, "playParticles"},
                                            {E::stopParticles, "stopParticles"},
                                            {E::beginAnimation, "beginAnimation"},
                                            {E::beginAnimationBack, "beginAnimationBack"}};
};
