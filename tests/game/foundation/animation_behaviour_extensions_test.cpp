// Showing and hiding objects through their animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/animation_behaviour_extensions.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;
using animation_tests::RecordingAnimation;
using animation_tests::RecordingListener;
using Action = game::AnimationBehaviour::CompletionAction;
namespace Extensions = game::AnimationBehaviourExtensions;

namespace {

// Checks that objects are shown and hidden through their animation: hiding plays it backwards and
// leaves the switching off to its completion action, showing plays it forwards, and the unanimated
// form poses at once. Panel supplies the active object, its animation and a listener whose `own`
// list tells which starts and ends were reported. Its constructor steps the world once, so a test
// begins with a started, idle animation. A run of 0.25 s over steps of 0.125 s takes three steps:
// half way, exactly the end, then past it.
struct Panel {
    AnimationWorld world;
    engine::GameObject* object = world.create("Panel");
    RecordingAnimation* animation = object->addComponent<RecordingAnimation>();
    RecordingListener* listener = world.create("Listener")->addComponent<RecordingListener>();

    Panel() {
        animation->duration = 0.25f;
        animation->onBackCompletion = Action::disable;
        animation->registerCallback(listener);
        world.step();
    }
};

}  // namespace

TEST(AnimationBehaviourExtensions, HidingAnimatedWaitsForTheRunAndIgnoresASecondCall) {
    Panel panel;
    EXPECT_TRUE(Extensions::isObjectActive(*panel.animation));

    Extensions::setObjectActive(*panel.animation, false, true);
    EXPECT_TRUE(panel.object->activeSelf());  // stays up while it hides
    EXPECT_FALSE(Extensions::isObjectActive(*panel.animation));
    panel.world.step();
    Extensions::setObjectActive(*panel.animation, false, true);  // already hiding: nothing
    EXPECT_EQ(panel.listener->own, std::vector<std::string>{"start back"});

    // These are the second and third steps of the run; its end is handled only in the step after
    // progress 1.
    panel.world.step(2);
    EXPECT_FALSE(panel.object->activeSelf());  // onBackCompletion = disable
    EXPECT_EQ(panel.animation->pose, 0.0f);
    EXPECT_EQ(panel.listener->own, (std::vector<std::string>{"start back", "done back"}));
}

TEST(AnimationBehaviourExtensions, HidingAnimatedWithoutDisableLeavesTheObjectActive) {
    Panel panel;
    // With no action on the way back nothing switches the object off. Hiding counts only while the
    // backward run is on, so isObjectActive turns true again once it ends.
    panel.animation->onBackCompletion = Action::none;
    Extensions::setObjectActive(*panel.animation, false, true);
    panel.world.step(3);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_TRUE(Extensions::isObjectActive(*panel.animation));  // the run is over: no longer hiding
}

TEST(AnimationBehaviourExtensions, ShowingAnimatedRunsForwardsOnlyWhenHiddenOrHiding) {
    Panel panel;
    Extensions::setObjectActive(*panel.animation, true, true);  // shown and not hiding: left alone
    EXPECT_EQ(panel.animation->begins, 0);

    panel.object->setActive(false);
    Extensions::setObjectActive(*panel.animation, true, true);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_TRUE(panel.animation->isAnimating());
    EXPECT_FALSE(panel.animation->isPlayingBack());
    EXPECT_EQ(panel.animation->begins, 1);  // activating it added no second run

    panel.world.step(3);
    Extensions::setObjectActive(*panel.animation, false, true);
    panel.world.step();
    Extensions::setObjectActive(*panel.animation, true, true);  // hiding: turns round
    EXPECT_FALSE(panel.animation->isPlayingBack());
    // There is no "done back": turning round half way starts a new run and drops the old one
    // without reporting its end.
    EXPECT_EQ(panel.listener->own, (std::vector<std::string>{"start fwd", "done fwd", "start back", "start fwd"}));
}

TEST(AnimationBehaviourExtensions, WithoutAnimationPosesAtOnceAndTellsNoListener) {
    Panel panel;
    panel.animation->beginAnimation();
    // Deactivating an object mid-run normally ends the run and reports it, so the forward run has
    // to be dropped before the object goes off; the listener check at the end would otherwise find
    // a "done fwd".
    Extensions::setObjectActive(*panel.animation, false, false);
    EXPECT_FALSE(panel.object->activeSelf());
    EXPECT_FALSE(panel.animation->isAnimating());
    EXPECT_EQ(panel.animation->pose, 0.0f);  // the hidden start state

    Extensions::setObjectActive(*panel.animation, true, false);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_EQ(panel.animation->pose, 1.0f);  // the shown end state
    EXPECT_FALSE(panel.animation->isAnimating());
    EXPECT_EQ(panel.listener->own, std::vector<std::string>{"start fwd"});
}

// Showing at once in the middle of hiding cancels the hiding run for good: its end (which would
// deactivate the object) never comes and no listener hears about it.
TEST(AnimationBehaviourExtensions, ShowingAtOnceWhileHidingCancelsTheHidingRun) {
    Panel panel;
    Extensions::setObjectActive(*panel.animation, false, true);
    panel.world.step();
    Extensions::setObjectActive(*panel.animation, true, false);
    EXPECT_FALSE(panel.animation->isAnimating());
    EXPECT_FALSE(panel.animation->playingBack());
    EXPECT_EQ(panel.animation->pose, 1.0f);
    EXPECT_TRUE(Extensions::isObjectActive(*panel.animation));

    // The cancelled run had two steps left, so four steps would bring out its end if any of it
    // survived.
    panel.world.step(4);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_EQ(panel.animation->pose, 1.0f);
    EXPECT_EQ(panel.listener->own, std::vector<std::string>{"start back"});
}

// A hide asked for while the object is already hiding changes nothing, animated or not: the run
// goes on and its completion decides.
TEST(AnimationBehaviourExtensions, HidingWhileHidingLeavesTheRunToFinish) {
    for (bool animated : {true, false}) {
        Panel panel;
        Extensions::setObjectActive(*panel.animation, false, true);
        panel.world.step();
        // Taken before the second hide, so that an unanimated hide which finished the run early
        // would show up as one more end.
        const int dones = panel.animation->dones;
        Extensions::setObjectActive(*panel.animation, false, animated);
        EXPECT_TRUE(panel.object->activeSelf()) << animated;
        EXPECT_TRUE(panel.animation->isAnimating()) << animated;
        EXPECT_EQ(panel.animation->dones, dones) << animated;

        panel.world.step(2);
        EXPECT_FALSE(panel.object->activeSelf()) << animated;
        EXPECT_EQ(panel.listener->own, (std::vector<std::string>{"start back", "done back"})) << animated;
    }
}

TEST(AnimationBehaviourExtensions, AnObjectCountsAsActiveUnlessItIsOffOrHiding) {
    struct Case {
        const char* what;
        bool objectActive;
        int run;  // 0 none, 1 forwards, -1 backwards
        bool expected;
    };
    // No row pairs an object that is off with a run, since deactivating an object mid-run ends
    // that run.
    const Case cases[] = {
        {"shown, idle", true, 0, true},
        {"shown, showing", true, 1, true},
        {"shown, hiding", true, -1, false},
        {"off, idle", false, 0, false},
    };
    for (const Case& c : cases) {
        Panel panel;
        // Long enough that the run is still on when it is asked about.
        panel.animation->duration = 10.0f;
        if (c.run > 0) panel.animation->beginAnimation();
        if (c.run < 0) panel.animation->beginAnimationBack();
        // Comes after the run has begun; for the rows with a run it sets the state the object
        // already has.
        panel.object->setActive(c.objectActive);
        EXPECT_EQ(Extensions::isObjectActive(*panel.animation), c.expected) << c.what;
    }
}
