/*
 * Checks how the enemy's animation component passes clip events and state changes to its
 * listeners, turns commands into animator parameters and flashes, and removes the model at death.
 * The dispatch tests write each report into one shared text list, so a single comparison covers
 * content, order and recipients. The command tests read the animator or the flash straight after a
 * call or a counted number of frames. The death tests compare a model that has a burn animation
 * with one that has none.
 */
#include "game/enemies/enemy_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/death_burn_animation.h"
#include "game/foundation/white_flash.h"
#include "tests/game/enemies/enemy_world.h"
#include "tests/support/test_world.h"

namespace {

using game::EnemyAnimation;
using Event = EnemyAnimation::AnimationEvent;

// Records what it hears as text, so one list shows the order of events and state reports.
struct Listener : engine::Component, EnemyAnimation::Callback {
    // Has to be set before the first report, as it is used without a null check; onHear may stay
    // empty.
    std::vector<std::string>* heard = nullptr;
    std::string tag;
    std::function<void()> onHear;  // runs after each report it hears
    engine::GameObject* sceneObject() override { return &gameObject(); }
    void onAnimationEvent(Event e) override {
        // Events are logged by their enum number, so reordering the enum changes the expected
        // texts in these tests.
        heard->push_back(tag + ":event" + std::to_string(static_cast<int>(e)));
        if (onHear) onHear();
    }
    void onAnimationState(bool enter, int32_t state) override {
        heard->push_back(tag + (enter ? ":enter" : ":exit") + std::to_string(state));
    }
    void onAnimationCustomEvent(const std::string& name) override { heard->push_back(tag + ":custom " + name); }
};

// The world is declared first because the animation is created from it. Listeners keep the address
// of the list, so it must stay in place while they can be called.
struct AnimationWorld {
    testing_support::TestWorld world;
    EnemyAnimation* animation = world.create("Model")->addComponent<EnemyAnimation>();
    std::vector<std::string> heard;

    // List and tag are filled in before registering, so the listener is ready for a report at
    // once.
    Listener* listen(const std::string& tag) {
        auto* l = world.create(tag)->addComponent<Listener>();
        l->heard = &heard;
        l->tag = tag;
        animation->registerCallback(l);
        return l;
    }
};

// One call makes two rounds: event 3 goes to both listeners, and only then does the exit go to
// both. It is not event and exit for "a" followed by the same for "b".
TEST(EnemyAnimationDispatch, LeavingTheAttackStateRaisesAttackEndBeforeTheExit) {
    AnimationWorld w;
    w.listen("a");
    w.listen("b");
    const int32_t attack = w.animation->attackState.value;
    w.animation->onTransitionFromState(attack);
    const std::vector<std::string> expected = {"a:event3", "b:event3", "a:exit" + std::to_string(attack),
                                               "b:exit" + std::to_string(attack)};
    EXPECT_EQ(w.heard, expected);
}

// A removal counts at once, even for a listener whose turn is still to come, while an addition
// waits for the next delivery.
TEST(EnemyAnimationDispatch, ChangesDuringADeliveryFollowTheListenerRule) {
    AnimationWorld w;
    Listener* a = w.listen("a");
    Listener* b = w.listen("b");
    Listener* c = w.listen("c");
    Listener* late = nullptr;
    // a adds a listener and removes c; b removes itself.
    a->onHear = [&] {
        // Keeps the second delivery from adding another listener; removing "c" again there has no
        // effect.
        if (!late) {
            late = w.world.create("late")->addComponent<Listener>();
            late->heard = &w.heard;
            late->tag = "late";
            w.animation->registerCallback(late);
        }
        w.animation->removeCallback(c);
    };
    // Removes the listener whose own callback is running, which must not make the delivery skip or
    // repeat anyone.
    b->onHear = [&] { w.animation->removeCallback(b); };
    w.animation->animationEventHit();
    // "c" is missing although it was registered when the delivery began, because "a" removed it
    // before its turn.
    EXPECT_EQ(w.heard, (std::vector<std::string>{"a:event0", "b:event0"}));
    w.heard.clear();
    w.animation->animationEventAttack();
    // The listener added during the first delivery is first called by this one.
    EXPECT_EQ(w.heard, (std::vector<std::string>{"a:event1", "late:event1"}));
}

TEST(EnemyAnimationDispatch, AListenerWhoseObjectWasDestroyedHearsNothingAndTheOthersStillDo) {
    AnimationWorld w;
    Listener* a = w.listen("a");
    w.listen("b");
    // The listener is never unregistered, so the dispatch itself has to pass over it, for custom
    // events and for state reports alike.
    engine::destroy(&a->gameObject());
    w.animation->onCustomEvent("Roar");
    // 7 is not the attack state, so the listener hears a plain enter with no event beside it.
    w.animation->onTransitionToState(7);
    EXPECT_EQ(w.heard, (std::vector<std::string>{"b:custom Roar", "b:enter7"}));
}

TEST(EnemyAnimationDispatch, ClipEventsReachTheAnimationByTheirNames) {
    enemy_tests::EnemyWorld w;  // its registry holds the enemy types: clip events find receivers by name
    enemy_tests::EnemyParts e = w.spawn({0, 0, 0});
    std::vector<std::string> heard;
    auto* l = w.world.create("Listener")->addComponent<Listener>();
    l->heard = &heard;
    l->tag = "l";
    e.animation->registerCallback(l);
    e.animator->sendClipEvent("animationEventHit");
    e.animator->sendClipEvent("animationEventAttack");
    e.animator->sendClipEvent("animationEventDamageActivate");
    e.animator->sendClipEvent("animationEventDamageDeActivate");
    e.animator->sendClipEvent("onCustomEvent", "Stomp");
    // The numbers skip 2 and 3: event 2 comes from animationEventDead and event 3 from leaving the
    // attack state, which other tests cover.
    EXPECT_EQ(heard, (std::vector<std::string>{"l:event0", "l:event1", "l:event4", "l:event5", "l:custom Stomp"}));
}

TEST(EnemyAnimationCommands, EachCommandSetsItsParameterByTheNameInItsField) {
    enemy_tests::EnemyWorld w;
    enemy_tests::EnemyParts e = w.spawn({0, 0, 0});
    engine::Animator* a = e.animator;
    e.animation->hit();  // only a flash (none here): no parameter
    EXPECT_FALSE(a->isTriggerSet("Hit"));
    e.animation->setSpeed(0.7f);
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 0.7f);
    struct Case {
        const char* what;
        std::function<void()> command;
        std::function<bool()> done;
    };
    // The parameter names are spelled out here rather than read from the fields, so a changed
    // default name fails the test.
    const Case cases[] = {
        {"die", [&] { e.animation->die(); }, [&] { return a->getBool("Dead"); }},
        {"bigHit", [&] { e.animation->bigHit(); }, [&] { return a->isTriggerSet("Hit"); }},
        {"attack", [&] { e.animation->attack(); }, [&] { return a->isTriggerSet("Attack"); }},
        {"triggerEndAttack", [&] { e.animation->triggerEndAttack(); }, [&] { return a->isTriggerSet("Stop Attack"); }},
        {"setCharge", [&] { e.animation->setCharge(true); }, [&] { return a->getBool("Charge"); }},
        {"triggerSurprised", [&] { e.animation->triggerSurprised(); }, [&] { return a->isTriggerSet("Surprised"); }},
        {"setHidden", [&] { e.animation->setHidden(true); }, [&] { return a->getBool("Hidden"); }},
        {"triggerInstantHide", [&] { e.animation->triggerInstantHide(); }, [&] { return a->isTriggerSet("HideInstantly"); }},
    };
    // Each parameter is checked before its command too, so a command that also set a later one's
    // parameter would be caught: "Hit" must still be unset after die(). No frame runs in between,
    // so the triggers are read as the commands left them.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.done()) << c.what;
        c.command();
        EXPECT_TRUE(c.done()) << c.what;
    }
}

TEST(EnemyAnimationCommands, HitsFlashWhiteForATenthAndABigHitForTwoTenths) {
    // 1/32 s frames: 0.1 s ends within the fourth frame, 0.2 s within the seventh.
    testing_support::TestWorld world{1, 1.0f / 32.0f};
    engine::GameObject* model = world.create("Model");
    auto* renderer = model->addComponent<engine::MeshRenderer>();
    auto own = std::make_shared<engine::Material>();
    renderer->setSharedMaterials({own});
    auto* flash = model->addComponent<game::WhiteFlash>();
    flash->meshRenderer = renderer;
    flash->whiteMaterial = std::make_shared<engine::Material>();
    auto* animation = model->addComponent<EnemyAnimation>();
    animation->flash = flash;
    world.step();
    struct Case {
        const char* what;
        void (EnemyAnimation::*command)();
        int whiteFrames;
    };
    // Three frames are 0.094 s, still white, and the fourth reaches 0.125 s, past 0.1. For the big
    // hit six frames are 0.1875 s and the seventh reaches 0.219 s, past 0.2. Each case begins
    // after the last flash has ended, so their times do not add up.
    for (const Case& c : {Case{"hit", &EnemyAnimation::hit, 3}, Case{"die", &EnemyAnimation::die, 3},
                          Case{"bigHit", &EnemyAnimation::bigHit, 6}}) {
        (animation->*c.command)();
        world.step(c.whiteFrames);
        EXPECT_TRUE(flash->isWhite()) << c.what;
        world.step();
        EXPECT_FALSE(flash->isWhite()) << c.what;
    }
}

TEST(EnemyAnimationCommands, RenamedParametersAreSetUnderTheirNewNames) {
    enemy_tests::EnemyWorld w;
    enemy_tests::EnemyParts e = w.spawn({0, 0, 0});
    engine::AnimatorController renamed;
    // The usual parameters stay next to "Strike", so "Attack" still exists and the last check
    // means that it was left alone.
    enemy_tests::fillEnemyController(renamed);
    renamed.parameters.push_back({"Strike", engine::AnimatorController::ParameterType::Trigger, {}});
    e.animator->setController(&renamed);
    e.animation->attackTrigger.paramName = "Strike";
    // Without this call attack() would go on using the hash of the old name.
    e.animation->awake();  // level data sets names; the hashes follow when the component wakes
    e.animation->attack();
    EXPECT_TRUE(e.animator->isTriggerSet("Strike"));
    EXPECT_FALSE(e.animator->isTriggerSet("Attack"));
}

TEST(EnemyAnimationDeath, WithoutABurnTheModelGoesAtOnceAfterTheDeadEvent) {
    AnimationWorld w;
    Listener* l = w.listen("l");
    engine::GameObject* model = &w.animation->gameObject();
    bool modelAliveWhenHeard = false;
    // Looks at the model from inside the report, which shows that listeners are told first and the
    // model is destroyed afterwards. The listener sits on an object of its own and so is not
    // destroyed with it.
    l->onHear = [&] { modelAliveWhenHeard = model->alive(); };
    w.animation->animationEventDead();
    EXPECT_EQ(w.heard, (std::vector<std::string>{"l:event2"}));
    EXPECT_TRUE(modelAliveWhenHeard);
    EXPECT_FALSE(model->alive());
}

TEST(EnemyAnimationDeath, WithABurnTheModelGoesWhenTheBurnEndsAndDyingTwiceChangesNothing) {
    AnimationWorld w;
    Listener* l = w.listen("l");
    // A Ref turns false once its object is destroyed, so it can still be asked after the frames in
    // which the model goes; a raw pointer could not.
    engine::Ref<engine::GameObject> model(&w.animation->gameObject());
    auto* burn = model->addComponent<game::DeathBurnAnimation>();
    burn->duration = 0.5f;
    w.animation->deathAnimation = burn;
    int finished = 0;
    burn->finishEvent.add([&] { ++finished; });
    w.animation->animationEventDead();
    // The second call comes while the burn is running: it must neither report event 2 again nor
    // make the burn finish twice.
    w.animation->animationEventDead();
    EXPECT_EQ(w.heard, (std::vector<std::string>{"l:event2"}));
    // 0.3 s is inside the burn of 0.5 s, so the model is still there; the next run brings the
    // total to 0.7 s, past its end.
    w.world.runFor(0.3);
    EXPECT_TRUE(model);
    w.world.runFor(0.4);
    EXPECT_FALSE(model);
    EXPECT_EQ(finished, 1);
    (void)l;
}

}  // namespace
