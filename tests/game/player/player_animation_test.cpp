#include "game/player/player_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/type_registry.h"
#include "game/player/player_types.h"
#include "tests/support/test_world.h"

namespace {

using game::PlayerAnimation;
using Event = PlayerAnimation::AnimationEvent;

struct Listener : engine::Component, PlayerAnimation::Callback {
    PlayerAnimation* source = nullptr;
    std::vector<Event> heard;
    bool removeSelf = false;
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(Event e) override {
        heard.push_back(e);
        if (removeSelf) source->removeCallback(this);
    }
};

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
        animation->combatStateChangedEvent.add([this](int s) { combatStates.push_back(s); });
    }
    Listener* listen() {
        auto* l = world.create("Listener")->addComponent<Listener>();
        l->source = animation;
        animation->registerCallback(l);
        return l;
    }
    static int32_t key(const char* name) { return engine::Animator::stringToHash(name); }
};

TEST(PlayerAnimationEvents, StateEntersAndLeavesBecomeEvents) {
    AnimationWorld w;
    Listener* l = w.listen();
    struct Case {
        const char* state;
        bool enter;
        std::vector<Event> expected;
    };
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
    game::registerPlayerTypes(engine::TypeRegistry::global());  // clip events find receivers by registered name
    AnimationWorld w;
    Listener* l = w.listen();
    auto* animator = w.object->addComponent<engine::Animator>();
    w.animation->animator = animator;
    animator->sendClipEvent("animationEventAttack");
    animator->sendClipEvent("animationEventSheathe");
    animator->sendClipEvent("animationEventSwordPickUp");
    animator->sendClipEvent("animationEventPortalEnterDone");
    EXPECT_EQ(l->heard, (std::vector<Event>{Event::attack, Event::sheathed, Event::swordPickUp, Event::portalEnterDone}));
}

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
    engine::destroy(&gone->gameObject());
    w.animation->animationEventAttack();
    EXPECT_EQ(kept->heard, std::vector<Event>{Event::attack});
}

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
    param.paramName = "Unstun";
    param.rehash();
    EXPECT_EQ(param.value, engine::Animator::stringToHash("Unstun"));
}

}  // namespace
