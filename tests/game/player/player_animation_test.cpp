/*
 * Feeds PlayerAnimation state changes, clip events and setter calls by hand and checks what comes
 * out: the events its callbacks hear, the combo step it reports and the animator parameters it
 * sets. AnimationWorld gives the component its state keys and records each combat state change;
 * AnimatedBody adds an animator with a controller and a counting footstep. State hashes go in
 * directly, or through the animator and DidTransitionToState, which passes them on. The recorded
 * lists are compared whole and in order, so an extra event fails a test just as a missing one
 * does.
 */
#include "game/player/player_animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/assets/type_registry.h"
#include "game/audio/audio_effect.h"
#include "game/player/did_transition_to_state.h"
#include "game/player/player_types.h"
#include "tests/support/test_world.h"

namespace {

using game::PlayerAnimation;
using Event = PlayerAnimation::AnimationEvent;

// AnimationWorld::listen() sets source before it registers the listener, so the pointer is valid
// by the time an event can arrive and removeSelf may use it.
struct Listener : engine::Component, PlayerAnimation::Callback {
    PlayerAnimation* source = nullptr;
    std::vector<Event> heard;
    bool removeSelf = false;
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(Event e) override {
        heard.push_back(e);
        // Unregisters in the middle of a delivery, after the event is written down, so the
        // callback list changes while PlayerAnimation is still handing the event out.
        if (removeSelf) source->removeCallback(this);
    }
};

// The member order matters: object is created in world and animation is added to object, and
// members are initialised in the order they are declared.
struct AnimationWorld {
    testing_support::TestWorld world;
    engine::GameObject* object = world.create("Body");
    PlayerAnimation* animation = object->addComponent<PlayerAnimation>();
    std::vector<int> combatStates;

    AnimationWorld() {
        animation->swingAnimatorStateKey = engine::Animator::stringToHash("Swing");
        animation->pushbackAnimatorStateKey = engine::Animator::stringToHash("Pushback");
        animation->combo1AnimatorStateKey = engine::Animator::stringToHash("Combo1");
        animation->combo2AnimatorStateKey = engine::Animator::stringToHash("Combo2");
        animation->combo3AnimatorStateKey = engine::Animator::stringToHash("Combo3");
        animation->sheatheAnimatorStateKey = engine::Animator::stringToHash("Sheathe");
        animation->unsheatheAnimatorStateKey = engine::Animator::stringToHash("Unsheathe");
        // The handler captures this, so an AnimationWorld has to stay where it was built; a copy
        // would leave the handler writing to the old one's list.
        animation->combatStateChangedEvent.add([this](int s) { combatStates.push_back(s); });
    }
    // Each listener sits on an object of its own, so a test can destroy one without touching the
    // others or the animated body.
    Listener* listen() {
        auto* l = world.create("Listener")->addComponent<Listener>();
        l->source = animation;
        animation->registerCallback(l);
        return l;
    }
    static int32_t key(const char* name) { return engine::Animator::stringToHash(name); }
};

// One listener serves the whole table, so its list is cleared before each row and holds that row's
// events alone.
TEST(PlayerAnimationEvents, StateEntersAndLeavesBecomeEvents) {
    AnimationWorld w;
    Listener* l = w.listen();
    struct Case {
        const char* state;
        bool enter;
        std::vector<Event> expected;
    };
    // Sheathe and Unsheathe are checked on leaving, when the sword movement is over. "Other"
    // matches none of the keys and has to produce an empty list, not a default event.
    const Case cases[] = {{"Swing", true, {Event::swingStart}},      {"Swing", false, {Event::swingEnd}},
                          {"Pushback", true, {Event::pushbackStart}}, {"Pushback", false, {Event::pushbackEnd}},
                          {"Sheathe", false, {Event::sheathEnd}},     {"Unsheathe", false, {Event::unsheathEnd}},
                          {"Combo3", true, {Event::combo3}},          {"Other", true, {}}};
    for (const Case& c : cases) {
        l->heard.clear();
        if (c.enter) {
            w.animation->onTransitionToState(AnimationWorld::key(c.state));
        } else {
            w.animation->onTransitionFromState(AnimationWorld::key(c.state));
        }
        EXPECT_EQ(l->heard, c.expected) << c.state;
    }
}

TEST(PlayerAnimationEvents, ClipEventsAreDeliveredByName) {
    AnimationWorld w;  // its registry holds the player types: clip events find receivers by registered name
    Listener* l = w.listen();
    auto* animator = w.object->addComponent<engine::Animator>();
    w.animation->animator = animator;
    // The strings are names of PlayerAnimation methods. The compiler does not tie them together,
    // so renaming a method means changing its string here too.
    animator->sendClipEvent("animationEventAttack");
    animator->sendClipEvent("animationEventSheathe");
    animator->sendClipEvent("animationEventSwordPickUp");
    animator->sendClipEvent("animationEventPortalEnterDone");
    EXPECT_EQ(l->heard, (std::vector<Event>{Event::attack, Event::sheathed, Event::swordPickUp, Event::portalEnterDone}));
}

// first is registered ahead of second. If its removal shifted the list under a running loop,
// second would slide into the place just visited and miss the attack. The second event then shows
// that the removal held: first hears one event, second hears both.
TEST(PlayerAnimationEvents, AListenerRemovingItselfDoesNotMakeTheNextOneMissTheEvent) {
    AnimationWorld w;
    Listener* first = w.listen();
    Listener* second = w.listen();
    first->removeSelf = true;
    w.animation->animationEventAttack();
    w.animation->animationEventSheathe();
    EXPECT_EQ(first->heard, std::vector<Event>{Event::attack});
    EXPECT_EQ(second->heard, (std::vector<Event>{Event::attack, Event::sheathed}));
}

TEST(PlayerAnimationEvents, AListenerWhoseObjectIsGoneIsSkipped) {
    AnimationWorld w;
    Listener* gone = w.listen();
    Listener* kept = w.listen();
    // The listener never unregisters, and no frame runs between this and the event, so the
    // delivery has to cope with the destroyed object straight away.
    engine::destroy(&gone->gameObject());
    w.animation->animationEventAttack();
    EXPECT_EQ(kept->heard, std::vector<Event>{Event::attack});
}

// Entering Combo1 and Combo2 gives steps 1 and 2. The late leave of Combo1 is ignored because the
// step is already 2; leaving Combo2 matches the current step and gives 0.
TEST(PlayerAnimationCombo, StepsAdvanceAndFallBackOnlyFromTheCurrentStep) {
    AnimationWorld w;
    w.animation->onTransitionToState(AnimationWorld::key("Combo1"));
    w.animation->onTransitionToState(AnimationWorld::key("Combo2"));
    w.animation->onTransitionFromState(AnimationWorld::key("Combo1"));  // the next step already began
    EXPECT_EQ(w.animation->inComboState(), 2);
    w.animation->onTransitionFromState(AnimationWorld::key("Combo2"));
    EXPECT_EQ(w.animation->inComboState(), 0);
    w.animation->setInComboState(0);  // same value: no notification
    EXPECT_EQ(w.combatStates, (std::vector<int>{1, 2, 0}));
}

// No leave of Combo3 is sent, so the 0 can only come from switching the component off and on.
// Without that reset the step would stay at 3.
TEST(PlayerAnimationCombo, EnablingResetsAComboUnderWay) {
    AnimationWorld w;
    w.animation->onTransitionToState(AnimationWorld::key("Combo3"));
    w.animation->setEnabled(false);
    w.animation->setEnabled(true);
    EXPECT_EQ(w.animation->inComboState(), 0);
    EXPECT_EQ(w.combatStates, (std::vector<int>{3, 0}));
}

TEST(AnimatorParamNames, HashFollowsTheName) {
    game::AnimatorParam param("Stun");
    EXPECT_EQ(param.value, engine::Animator::stringToHash("Stun"));
    // The name is changed by plain assignment, so rehash() is called before the value is read
    // again.
    param.paramName = "Unstun";
    param.rehash();
    EXPECT_EQ(param.value, engine::Animator::stringToHash("Unstun"));
}

// A footstep sound that counts its plays instead of sounding.
struct CountingStep : game::AudioEffect {
    int plays = 0;
    void play() override { ++plays; }
};

// The boy's body with an animator playing a one-state controller: triggers stay set (nothing
// consumes them), so every parameter the setters touch can be read back.
struct AnimatedBody : AnimationWorld {
    // The animator is handed this member's address, so an AnimatedBody must stay where it was
    // constructed.
    engine::AnimatorController controller;
    engine::Animator* animator = nullptr;
    CountingStep* step = nullptr;

    AnimatedBody() {
        using Type = engine::AnimatorController::ParameterType;
        controller.parameters = {{"Speed", Type::Float, {}},          {"Stun", Type::Trigger, {}},
                                 {"Unstun", Type::Trigger, {}},        {"Stunned", Type::Bool, {}},
                                 {"TriggerAttack1", Type::Trigger, {}}, {"TriggerAttack2", Type::Trigger, {}},
                                 {"TriggerAttack3", Type::Trigger, {}}};
        engine::AnimatorController::State idle;
        idle.name = "Idle";
        idle.loop = true;
        controller.states = {idle};
        animator = object->addComponent<engine::Animator>();
        // Handed over only after the parameters and the idle state are filled in.
        animator->setController(&controller);
        step = object->addComponent<CountingStep>();
        animation->animator = animator;
        animation->step = step;
        animation->speedAnimatorKey = key("Speed");
        // Runs one frame with the animator, its controller and the footstep already connected, so
        // the tests start from a running animator.
        world.step();
    }
    // Index 0 stands for TriggerAttack1, so {false, true, false} means that only the second attack
    // is queued.
    std::vector<bool> attackTriggers() const {
        return {animator->isTriggerSet("TriggerAttack1"), animator->isTriggerSet("TriggerAttack2"),
                animator->isTriggerSet("TriggerAttack3")};
    }
    // Nothing consumes the triggers here, so a test that goes through several steps has to clear
    // them itself between rounds.
    void resetAttackTriggers() {
        for (const char* name : {"TriggerAttack1", "TriggerAttack2", "TriggerAttack3"}) animator->resetTrigger(name);
    }
};

// Writes down the state enters and leaves it hears.
struct TransitionRecorder : engine::Component, game::OnTransitionToState {
    // Enters and leaves share one list, told apart by their prefix, so a test can check their
    // order as well.
    std::vector<std::string> heard;
    void onTransitionToState(int32_t state) override { heard.push_back("to " + std::to_string(state)); }
    void onTransitionFromState(int32_t state) override { heard.push_back("from " + std::to_string(state)); }
};

// Two DidTransitionToState components share the object, yet each listener there must hear a
// transition once, from the one whose state matches. PlayerAnimation is such a listener and turns
// the same calls into events for l. The recorder on the other object hears nothing.
TEST(DidTransitionToState, ItsOwnStateReachesEveryListenerOfTheAnimatedObjectOnce) {
    AnimatedBody w;
    auto* pushback = w.object->addComponent<game::DidTransitionToState>();
    pushback->state = AnimationWorld::key("Pushback");
    auto* combo = w.object->addComponent<game::DidTransitionToState>();
    combo->state = AnimationWorld::key("Combo1");
    auto* here = w.object->addComponent<TransitionRecorder>();
    auto* elsewhere = w.world.create("Other")->addComponent<TransitionRecorder>();
    Listener* l = w.listen();

    w.animator->sendStateEnter(AnimationWorld::key("Pushback"));
    w.animator->sendStateEnter(AnimationWorld::key("Combo2"));  // no DidTransitionToState stands for it
    w.animator->sendStateEnter(AnimationWorld::key("Combo1"));
    w.animator->sendStateExit(AnimationWorld::key("Pushback"));

    EXPECT_EQ(l->heard, (std::vector<Event>{Event::pushbackStart, Event::combo1, Event::pushbackEnd}));
    // Only Combo1 changed the step: Combo2 was not passed on, and Pushback is no combo state.
    EXPECT_EQ(w.combatStates, std::vector<int>{1});
    const std::string p = std::to_string(AnimationWorld::key("Pushback"));
    const std::string c = std::to_string(AnimationWorld::key("Combo1"));
    EXPECT_EQ(here->heard, (std::vector<std::string>{"to " + p, "to " + c, "from " + p}));
    EXPECT_TRUE(elsewhere->heard.empty());
}

// Steps 0, 1 and 2 set TriggerAttack1, TriggerAttack2 and TriggerAttack3; step 3 has no follow-up
// and sets none.
TEST(PlayerAnimationParameters, ATapQueuesTheNextComboStepButNothingInTheThird) {
    AnimatedBody w;
    const std::vector<std::vector<bool>> expected = {
        {true, false, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    for (int state = 0; state <= 3; ++state) {
        w.resetAttackTriggers();
        w.animation->setInComboState(state);
        w.animation->triggerTapAttack();
        EXPECT_EQ(w.attackTriggers(), expected[static_cast<size_t>(state)]) << "combo step " << state;
    }
}

TEST(PlayerAnimationParameters, StunningTwiceSetsTheTriggerOnce) {
    AnimatedBody w;
    w.animation->setStunned(true);
    EXPECT_TRUE(w.animator->isTriggerSet("Stun"));
    EXPECT_TRUE(w.animator->getBool("Stunned"));
    // Cleared by hand because the controller never uses it up; otherwise a second setting could
    // not be told from the first.
    w.animator->resetTrigger("Stun");
    w.animation->setStunned(true);  // no change: nothing is set again
    EXPECT_FALSE(w.animator->isTriggerSet("Stun"));
    EXPECT_FALSE(w.animator->isTriggerSet("Unstun"));
    w.animation->setStunned(false);
    EXPECT_TRUE(w.animator->isTriggerSet("Unstun"));
    EXPECT_FALSE(w.animator->isTriggerSet("Stun"));
    EXPECT_FALSE(w.animator->getBool("Stunned"));
    EXPECT_FALSE(w.animation->stunned);
}

// The limit itself counts: 0.19 plays nothing, 0.2 plays once.
TEST(PlayerAnimationParameters, FootstepsSoundFromAWalkSpeedOfOneFifth) {
    AnimatedBody w;
    w.animation->setSpeed(0.19f);
    EXPECT_FLOAT_EQ(w.animator->getFloat("Speed"), 0.19f);
    w.animation->animationEventStep();
    EXPECT_EQ(w.step->plays, 0);
    w.animation->setSpeed(0.2f);
    w.animation->animationEventStep();
    EXPECT_EQ(w.step->plays, 1);
}

// The first tap sets TriggerAttack2 and the second TriggerAttack3. Leaving Combo1 while Combo2 is
// current keeps both; leaving Combo2 ends the combo and clears them, so that no stale trigger
// starts an attack later.
TEST(PlayerAnimationParameters, AComboThatEndsDropsTheStepsQueuedForIt) {
    AnimatedBody w;
    w.animation->onTransitionToState(AnimationWorld::key("Combo1"));
    w.animation->triggerTapAttack();  // queues the second step
    w.animation->onTransitionToState(AnimationWorld::key("Combo2"));
    w.animation->triggerTapAttack();  // queues the third
    w.animation->onTransitionFromState(AnimationWorld::key("Combo1"));  // the combo goes on: kept
    EXPECT_EQ(w.attackTriggers(), (std::vector<bool>{false, true, true}));
    w.animation->onTransitionFromState(AnimationWorld::key("Combo2"));
    EXPECT_EQ(w.attackTriggers(), (std::vector<bool>{false, false, false}));

    // Re-enabled in the middle of a step: the same.
    w.animation->onTransitionToState(AnimationWorld::key("Combo1"));
    // Sets TriggerAttack2 again, so the reset on re-enabling has something to clear.
    w.animation->triggerTapAttack();
    w.animation->setEnabled(false);
    w.animation->setEnabled(true);
    EXPECT_EQ(w.attackTriggers(), (std::vector<bool>{false, false, false}));
    // 1 and 2 come from entering the steps and 0 from leaving Combo2; the last 1 and 0 belong to
    // the re-enabled run. The ignored leave of Combo1 adds nothing.
    EXPECT_EQ(w.combatStates, (std::vector<int>{1, 2, 0, 1, 0}));
}

}  // namespace
