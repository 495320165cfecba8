#pragma once
// EnemyAnimation: the enemy's one front end to its animation state machine. Other components set
// its parameters through named commands; clip events (called by name), custom clip events and state
// enters and leaves come back to every registered Callback.
//
// Delivery follows the engine's listener rule: registration order, listeners gone or whose object
// was destroyed are skipped, one removed before its turn is not called, and one added during a
// delivery is first called by the next delivery (so a listener that registers others, or itself
// again, cannot make a delivery run forever or skip a neighbour).
#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/enum_names.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/callback_list.h"
#include "engine/core/ref.h"
#include "game/player/animator_param.h"
#include "game/player/character_animation_behaviour.h"
#include "game/player/on_transition_to_state.h"

namespace engine {
class GameObject;
}

namespace game {

class WhiteFlash;
class DeathBurnAnimation;

class EnemyAnimation : public CharacterAnimationBehaviour, public OnTransitionToState {
public:
    enum class AnimationEvent : int32_t {
        hit = 0,
        attack = 1,
        dead = 2,
        attackEnd = 3,
        damageActivate = 4,
        damageDeActivate = 5,
    };

    class Callback {
    public:
        virtual ~Callback() = default;
        // The listener's object; a listener whose object was destroyed hears nothing.
        virtual engine::GameObject* sceneObject() = 0;
        virtual void onAnimationEvent(AnimationEvent event) = 0;
        // `state` is the hash of the state entered (enter true) or left.
        virtual void onAnimationState(bool enter, int32_t state) = 0;
        virtual void onAnimationCustomEvent(const std::string& eventName) = 0;
    };

    static constexpr float kHitFlashSeconds = 0.1f;
    static constexpr float kBigHitFlashSeconds = 0.2f;

    AnimatorParam speedValue{"Speed"};
    AnimatorParam deadBool{"Dead"};
    AnimatorParam hitTrigger{"Hit"};
    AnimatorParam attackTrigger{"Attack"};
    AnimatorParam stopAnimatorParam{"Stop Attack"};
    AnimatorParam chargeBool{"Charge"};
    AnimatorParam surprisedTrigger{"Surprised"};
    AnimatorParam hiddenBool{"Hidden"};
    AnimatorParam hideTrigger{"HideInstantly"};
    AnimatorParam attackState{"Attack"};
    AnimatorParam surprisedState{"Surprised"};
    AnimatorParam popupState{"Popup"};
    AnimatorParam hiddenState{"Hidden"};
    engine::Ref<engine::Animator> animator;
    engine::Ref<WhiteFlash> flash;
    engine::Ref<DeathBurnAnimation> deathAnimation;

    void registerCallback(Callback* callback);
    void removeCallback(Callback* callback);
    size_t callbackCount() const { return callbacks_.size(); }

    // Commands to the state machine.
    void setSpeed(float speed) override;
    void die();
    void hit();
    void bigHit();
    void attack();
    void triggerEndAttack();
    void setCharge(bool charge);
    void triggerSurprised();
    void setHidden(bool hidden);
    void triggerInstantHide();

    // Clip events.
    void animationEventHit();
    void animationEventAttack();
    void animationEventDead();
    void animationEventDamageActivate();
    void animationEventDamageDeActivate();
    void onCustomEvent(const std::string& eventName);

    // From the state machine's transition reporters.
    void onTransitionToState(int32_t state) override;
    void onTransitionFromState(int32_t state) override;

    // Sends to every listener (in registration order).
    void sendAnimationEvent(AnimationEvent event);
    void sendAnimationState(bool enter, int32_t state);
    void sendCustomEvent(const std::string& eventName);

    void awake() override;

    static void declareFields(engine::Fields<EnemyAnimation>& f);

private:
    void flashWhite(float seconds);
    // Calls deliver(listener) for each listener whose object still lives.
    template <typename F>
    void deliver(F&& deliverTo);

    engine::CallbackList<Callback> callbacks_;
    bool deathStarted_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyAnimation::AnimationEvent> {
    using E = game::EnemyAnimation::AnimationEvent;
    static constexpr EnumName<E> names[] = {{E::hit, "hit"},
                                            {E::attack, "attack"},
                                            {E::dead, "dead"},
                                            {E::attackEnd, "attackEnd"},
                                            {E::damageActivate, "damageActivate"},
                                            {E::damageDeActivate, "damageDeActivate"}};
};
