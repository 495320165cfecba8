// The boy's real state machine (content/assets/animators/boy.json) driven through PlayerAnimation:
// taps make the combo's steps only inside their swings, the swings' hits fire where the clips put
// them, at the attack speed, and the shield plays; and the same in the demo level as it ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/wiring/module_table.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_library.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/type_registry.h"
#include "engine/core/service_slot.h"
#include "game/player/did_transition_to_state.h"
#include "game/player/player_animation.h"
#include "tests/scenarios/scenario_content.h"
#include "tests/support/test_world.h"

namespace scenario_test {
namespace {

using game::PlayerAnimation;
using Event = PlayerAnimation::AnimationEvent;

constexpr int32_t key(const char* name) { return engine::Animator::stringToHash(name); }

// Writes down what the boy's animation reports, with the game time it came at.
struct Listener : engine::Component, PlayerAnimation::Callback {
    std::vector<std::pair<Event, double>> heard;
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(Event e) override { heard.emplace_back(e, gameObject().engine().time().time); }
    std::vector<Event> events() const {
        std::vector<Event> only;
        for (const auto& [e, at] : heard) only.push_back(e);
        return only;
    }
    // The times of every report of `e`.
    std::vector<double> times(Event e) const {
        std::vector<double> at;
        for (const auto& [got, when] : heard) {
            if (got == e) at.push_back(when);
        }
        return at;
    }
};

// Runs `seconds` of frames, tapping at the given moments (seconds from now): a tap reaches the
// animation before that frame's evaluation, as the tap attack's do.
void tapThrough(testing_support::TestWorld& world, PlayerAnimation& animation, double seconds,
                const std::vector<double>& taps) {
    std::vector<int> tapFrames;
    for (double s : taps) tapFrames.push_back(static_cast<int>(s * 60 + 0.5));
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
        for (int tap : tapFrames) {
            if (tap == frame) animation.triggerTapAttack();
        }
        world.step();
    }
}

// A body with the boy's animator, his PlayerAnimation keyed as the level keys it, and one
// DidTransitionToState for the swing and for each step.
struct BoyBody {
    // The controller's states play the boy's clips from the mesh folder.
    const std::filesystem::path meshFolder = contentFolder() / "meshes";
    engine::ScopedService<const std::filesystem::path> meshes{engine::ModelLibrary::meshFolderSlot(), meshFolder};
    engine::TypeRegistry types;
    std::unique_ptr<engine::AssetDatabase> database;
    const engine::AnimatorController* controller = nullptr;
    testing_support::TestWorld world;
    engine::GameObject* body = nullptr;
    engine::Animator* animator = nullptr;
    PlayerAnimation* animation = nullptr;
    Listener* listener = nullptr;
    std::vector<int> combatStates;

    BoyBody() {
        app::registerModuleTypes(types);
        database = std::make_unique<engine::AssetDatabase>(contentFolder(), types);
        controller = database->load<engine::AnimatorController>("animators/boy");
        body = world.create("Boy");
        animator = body->addComponent<engine::Animator>();
        animator->setController(controller);
        animation = body->addComponent<PlayerAnimation>();
        animation->animator = animator;
        animation->speedAnimatorKey = key("Speed");
        animation->deadAnimatorKey = key("Dead");
        animation->pushbackAnimatorKey = key("Pushback");
        animation->pushbackAnimatorStateKey = key("Pushback");
        animation->nextComboAnimatorKey = key("NextCombo");
        animation->shieldAnimatorKey = key("Shield");
        animation->attackSpeedAnimatorKey = key("AttackSpeed");
        animation->swingAnimatorStateKey = key("Swing");
        animation->combo1AnimatorStateKey = key("Combo1");
        animation->combo2AnimatorStateKey = key("Combo2");
        animation->combo3AnimatorStateKey = key("Combo3");
        for (const char* state : {"Swing", "Combo1", "Combo2", "Combo3", "Pushback"}) {
            body->addComponent<game::DidTransitionToState>()->state = key(state);
        }
        animation->combatStateChangedEvent.add([this](int s) { combatStates.push_back(s); });
        listener = world.create("Listener")->addComponent<Listener>();
        animation->registerCallback(listener);
        world.step();  // standing
    }

    void play(double seconds, const std::vector<double>& taps) { tapThrough(world, *animation, seconds, taps); }
};

TEST(BoyAnimator, TheControllerLoadsWithoutErrors) {
    BoyBody boy;
    ASSERT_NE(boy.controller, nullptr);
    EXPECT_NE(boy.controller->graph(), nullptr);
    EXPECT_EQ(boy.animator->currentState().name, "Idle");
    for (const char* parameter : {"Speed", "SpeedY", "Dead", "Pushback", "TriggerAttack1", "TriggerAttack2",
                                  "TriggerAttack3", "NextCombo", "AttackSpeed", "Shield"}) {
        EXPECT_TRUE(boy.animator->hasParameter(parameter)) << parameter;
    }
}

TEST(BoyAnimator, TapsReachTheNextStepOnlyInsideTheSwingBefore) {
    // A swing lasts 0.5 s (the third 0.8 s); a queued step starts 55 % into it; a swing not
    // followed fades back to standing over 0.1 s.
    struct Case {
        const char* what;
        std::vector<double> taps;
        std::vector<int> states;  // as the combo hears them
        int attacks;
    };
    const Case cases[] = {
        {"one tap", {0}, {1, 0}, 1},
        {"two taps in one swing make one step more", {0, 0.1, 0.2}, {1, 2, 0}, 2},
        {"three in rhythm make the whole combo", {0, 0.2, 0.5}, {1, 2, 3, 0}, 3},
        {"a tap during the third swing queues nothing", {0, 0.2, 0.5, 0.8, 1.0}, {1, 2, 3, 0}, 3},
        {"after the swing has ended a tap starts over", {0, 0.7}, {1, 0, 1, 0}, 2},
        // Tapped while the first swing fades out: too late for the second step, and not kept
        // for the next first swing either.
        {"a tap in the fade-out is dropped", {0, 0.55, 1.0}, {1, 0, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoyBody boy;
        boy.play(3, c.taps);
        EXPECT_EQ(boy.combatStates, c.states);
        EXPECT_EQ(boy.listener->times(Event::attack).size(), static_cast<size_t>(c.attacks));
        EXPECT_EQ(boy.animator->currentState().name, "Idle");
        EXPECT_EQ(boy.animation->inComboState(), 0);
        for (const char* trigger : {"TriggerAttack1", "TriggerAttack2", "TriggerAttack3"}) {
            EXPECT_FALSE(boy.animator->isTriggerSet(trigger)) << trigger;
        }
    }
}

TEST(BoyAnimator, TheWholeComboIsOneSwingWithAHitInEachStep) {
    BoyBody boy;
    boy.play(2.5, {0, 0.2, 0.5});
    EXPECT_EQ(boy.listener->events(),
              (std::vector<Event>{Event::swingStart, Event::combo1, Event::attack, Event::combo2, Event::attack,
                                  Event::combo3, Event::attack, Event::swingEnd}));
}

TEST(BoyAnimator, HitsLandWhereTheClipsPutThemAtTheAttackSpeed) {
    // The first swing's hit is 0.2 s in at attack speed 1; the third's 0.4 s in.
    struct Case {
        float attackSpeed;
        double firstHit;  // seconds after the first step began
        double thirdHit;  // after the third began
    };
    for (const Case& c : {Case{1, 0.2, 0.4}, Case{2, 0.1, 0.2}, Case{0.5, 0.4, 0.8}}) {
        SCOPED_TRACE(c.attackSpeed);
        BoyBody boy;
        boy.animation->setAttackSpeed(c.attackSpeed);
        EXPECT_FLOAT_EQ(boy.animator->getFloat("AttackSpeed"), c.attackSpeed);
        // Each tap lands inside the swing before, whatever the speed.
        boy.play(6, {0, 0.15 / c.attackSpeed, 0.45 / c.attackSpeed});
        const std::vector<double> combo1 = boy.listener->times(Event::combo1);
        const std::vector<double> combo3 = boy.listener->times(Event::combo3);
        const std::vector<double> hits = boy.listener->times(Event::attack);
        ASSERT_EQ(combo1.size(), 1u);
        ASSERT_EQ(combo3.size(), 1u);
        ASSERT_EQ(hits.size(), 3u);
        const double frame = 1.5 / 60;  // reports come at frame ends
        EXPECT_NEAR(hits[0] - combo1[0], c.firstHit, frame);
        EXPECT_NEAR(hits[2] - combo3[0], c.thirdHit, frame);
    }
}

TEST(BoyAnimator, TheShieldPlaysAndEndsAComboUnderWay) {
    BoyBody boy;
    boy.play(0.1, {0});
    ASSERT_EQ(boy.animation->inComboState(), 1);
    boy.animation->triggerShield();
    boy.play(0.1, {});
    EXPECT_EQ(boy.animator->currentState().name, "Shield");
    EXPECT_EQ(boy.combatStates, (std::vector<int>{1, 0}));
    EXPECT_EQ(boy.listener->events().back(), Event::swingEnd);
    boy.play(1, {});
    EXPECT_EQ(boy.animator->currentState().name, "Idle");

    // The next-combo number is only kept for the alternative controls; resetting writes 1.
    boy.animator->setInteger("NextCombo", 3);
    boy.animation->resetComboAttack();
    EXPECT_EQ(boy.animator->getInteger("NextCombo"), 1);
    EXPECT_TRUE(boy.world.log().messages().empty());  // every parameter set exists
}

TEST(BoyAnimator, AKnockBackMidComboLeavesNoQueuedStep) {
    BoyBody boy;
    boy.play(0.1, {0, 0.05});  // the second step is queued, not yet begun
    ASSERT_TRUE(boy.animator->isTriggerSet("TriggerAttack2"));
    boy.animation->triggerPushback();
    boy.play(1, {});
    EXPECT_EQ(boy.combatStates, (std::vector<int>{1, 0}));
    EXPECT_FALSE(boy.animator->isTriggerSet("TriggerAttack2"));
    boy.play(1, {0});  // a fresh swing stays a single one
    EXPECT_EQ(boy.combatStates, (std::vector<int>{1, 0, 1, 0}));
}

// The level as it ships: the boy's stored keys and transition components make the same reports.
TEST(BoyAnimatorInTheLevel, ThreeTapsPlayTheComboOnTheLevelsBoy) {
    ContentWorld content;
    ASSERT_TRUE(content.load("Platformer Level"));
    engine::GameObject* boy = content.find("Boy");
    ASSERT_NE(boy, nullptr);
    auto* animation = boy->getComponent<PlayerAnimation>();
    ASSERT_NE(animation, nullptr);
    auto* listener = content.world().create("Listener")->addComponent<Listener>();
    animation->registerCallback(listener);
    std::vector<int> states;
    animation->combatStateChangedEvent.add([&](int s) { states.push_back(s); });

    tapThrough(content.world(), *animation, 2.5, {0, 0.2, 0.5});
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(listener->events(),
              (std::vector<Event>{Event::swingStart, Event::combo1, Event::attack, Event::combo2, Event::attack,
                                  Event::combo3, Event::attack, Event::swingEnd}));
    animation->setAttackSpeed(1.5f);
    animation->triggerShield();
    EXPECT_FALSE(content.world().log().contains("parameter"));  // every key names one of the controller
}

}  // namespace
}  // namespace scenario_test
