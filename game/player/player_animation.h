#pragma once
// PlayerAnimation: the one front end to the boy's animation state machine. Other parts set its
// parameters through named operations; clip events (called by name) and state enters and leaves
// come back as AnimationEvent values for every registered Callback. It also tracks which sword
// combo step plays (inComboState) and announces changes through combatStateChangedEvent.
// State enters and leaves reach it through the DidTransitionToState components of its object.
// When a combo ends, the triggers of steps a tap queued are cleared, so none starts untapped later.
#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/action_list.h"
#include "engine/core/callback_list.h"
#include "engine/core/ref.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/foundation/ignore_time_scale.h"
#include "game/player/animator_param.h"
#include "game/player/character_animation_behaviour.h"
#include "game/player/on_transition_to_state.h"

namespace game {

class AudioEffect;

class PlayerAnimation : public CharacterAnimationBehaviour, public IgnoreTimeScale, public OnTransitionToState {
public:
    enum class AnimationEvent : int32_t {
        attack = 0,
        swingStart = 1,
        swingEnd = 2,
        combo1 = 3,
        combo2 = 4,
        combo3 = 5,
        pushbackStart = 6,
        pushbackEnd = 7,
        sheathed = 8,
        sheathEnd = 9,
        unsheathEnd = 10,
        swordPickUp = 11,
        portalEnter = 12,
        portalEnterDone = 13,
    };

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual engine::GameObject* sceneObject() = 0;
        virtual void onAnimationEvent(AnimationEvent eventType) = 0;
    };

    // Told the new combo state: 0 = no combo step, 1..3 = that step plays.
    using CombatStateChangedEvent = engine::ActionList<int>;

    CombatStateChangedEvent combatStateChangedEvent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AudioEffect> step;
    engine::Ref<engine::SkinnedMeshRenderer> renderer;
    std::string portalEnterShader;  // shader name put on the body when entering a portal
    bool stunned = false;
    AnimatorParam stunParam{"Stun"};
    AnimatorParam unstunParam{"Unstun"};
    AnimatorParam stunnedParam{"Stunned"};
    AnimatorParam wakeupTrigger{"Wakeup"};
    AnimatorParam epicSwordPickupTrigger{"EpicSwordPickup"};
    // Hashes of parameter and state names, stored in the data with the state machine.
    int32_t deadAnimatorKey = 0;
    int32_t pushbackAnimatorKey = 0;
    int32_t speedAnimatorKey = 0;
    int32_t speedYAnimatorKey = 0;
    int32_t attackSpeedAnimatorKey = 0;
    int32_t chargingAnimatorKey = 0;
    int32_t sheatheAnimatorKey = 0;
    int32_t unsheatheAnimatorKey = 0;
    int32_t nextComboAnimatorKey = 0;
    int32_t shieldAnimatorKey = 0;
    int32_t swingAnimatorStateKey = 0;
    int32_t pushbackAnimatorStateKey = 0;
    int32_t combo1AnimatorStateKey = 0;
    int32_t combo2AnimatorStateKey = 0;
    int32_t combo3AnimatorStateKey = 0;
    int32_t sheatheAnimatorStateKey = 0;
    int32_t unsheatheAnimatorStateKey = 0;

    void registerCallback(Callback* callback) { callbacks_.add(callback); }
    void removeCallback(Callback* callback) { callbacks_.remove(callback); }
    // Delivers to the listeners in registration order. One that removes itself during delivery
    // does not make the next one miss the event; one added during delivery hears the next event.
    void sendAnimationEventCallback(AnimationEvent eventType);

    // Parameter setters.
    void setDead(bool dead);
    void triggerPushback();
    void triggerSheathe();
    void triggerUnsheathe();
    void triggerShield();
    void setSpeed(float speed) override;
    void setYSpeed(float speed);
    void setAttackSpeed(float speed);
    void setCharging(bool charging);
    void resetComboAttack();
    void triggerWakeup();
    void triggerEpicSwordPickup();
    void triggerTapAttack();
    void setStunned(bool stunnedNow);
    void setIgnoreTimeScale(bool ignore) override;

    int inComboState() const { return inComboState_; }
    void setInComboState(int state);

    // Clip events.
    void animationEventAttack();
    void animationEventSheathe();
    void animationEventSwordPickUp();
    void animationEventStep();
    void animationEventPortalEnter();
    void animationEventPortalEnterDone();

    // Kept for the alternative charge controls; they do nothing.
    void setComboAttack() {}
    void setChargingUp() {}
    void setChargeMoveReady() {}
    void setChargeMoveActive() {}
    void triggerChargeKnockback() {}

    void onTransitionToState(int32_t state) override;
    void onTransitionFromState(int32_t state) override;

    void awake() override;
    void onEnable() override;

    static void declareFields(engine::Fields<PlayerAnimation>& f);

private:
    engine::Animator* body() const { return animator.get(); }
    // Back to no combo step, with the next steps' triggers no longer queued.
    void endCombo();

    engine::CallbackList<Callback> callbacks_;
    int inComboState_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerAnimation::AnimationEvent> {
    using E = game::PlayerAnimation::AnimationEvent;
    static constexpr EnumName<E> names[] = {
        {E::attack, "attack"},           {E::swingStart, "swingStart"},       {E::swingEnd, "swingEnd"},
        {E::combo1, "combo1"},           {E::combo2, "combo2"},               {E::combo3, "combo3"},
        {E::pushbackStart, "pushbackStart"}, {E::pushbackEnd, "pushbackEnd"}, {E::sheathed, "sheathed"},
        {E::sheathEnd, "sheathEnd"},     {E::unsheathEnd, "unsheathEnd"},     {E::swordPickUp, "swordPickUp"},
        {E::portalEnter, "portalEnter"}, {E::portalEnterDone, "portalEnterDone"}};
};
