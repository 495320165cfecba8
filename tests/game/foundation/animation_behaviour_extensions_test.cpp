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

namespace {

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
    EXPECT_TRUE(game::isObjectActive(*panel.animation));

    game::setObjectActive(*panel.animation, false, true);
    EXPECT_TRUE(panel.object->activeSelf());  // stays up while it hides
    EXPECT_FALSE(game::isObjectActive(*panel.animation));
    panel.world.step();
    game::setObjectActive(*panel.animation, false, true);  // already hiding: nothing
    EXPECT_EQ(panel.listener->own, std::vector<std::string>{"start back"});

    panel.world.step(2);
    EXPECT_FALSE(panel.object->activeSelf());  // onBackCompletion = disable
    EXPECT_EQ(panel.animation->pose, 0.0f);
    EXPECT_EQ(panel.listener->own, (std::vector<std::string>{"start back", "done back"}));
}

TEST(AnimationBehaviourExtensions, HidingAnimatedWithoutDisableLeavesTheObjectActive) {
    Panel panel;
    panel.animation->onBackCompletion = Action::none;
    game::setObjectActive(*panel.animation, false, true);
    panel.world.step(3);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_TRUE(game::isObjectActive(*panel.animation));  // the run is over: no longer hiding
}

TEST(AnimationBehaviourExtensions, ShowingAnimatedRunsForwardsOnlyWhenHiddenOrHiding) {
    Panel panel;
    game::setObjectActive(*panel.animation, true, true);  // shown and not hiding: left alone
    EXPECT_EQ(panel.animation->begins, 0);

    panel.object->setActive(false);
    game::setObjectActive(*panel.animation, true, true);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_TRUE(panel.animation->isAnimating());
    EXPECT_FALSE(panel.animation->isPlayingBack());
    EXPECT_EQ(panel.animation->begins, 1);  // activating it added no second run

    panel.world.step(3);
    game::setObjectActive(*panel.animation, false, true);
    panel.world.step();
    game::setObjectActive(*panel.animation, true, true);  // hiding: turns round
    EXPECT_FALSE(panel.animation->isPlayingBack());
    EXPECT_EQ(panel.listener->own, (std::vector<std::string>{"start fwd", "done fwd", "start back", "start fwd"}));
}

TEST(AnimationBehaviourExtensions, WithoutAnimationPosesAtOnceAndTellsNoListener) {
    Panel panel;
    panel.animation->beginAnimation();
    game::setObjectActive(*panel.animation, false, false);
    EXPECT_FALSE(panel.object->activeSelf());
    EXPECT_FALSE(panel.animation->isAnimating());
    EXPECT_EQ(panel.animation->pose, 0.0f);  // the hidden start state

    game::setObjectActive(*panel.animation, true, false);
    EXPECT_TRUE(panel.object->activeSelf());
    EXPECT_EQ(panel.animation->pose, 1.0f);  // the shown end state
    EXPECT_FALSE(panel.animation->isAnimating());
    EXPECT_EQ(panel.listener->own, std::vector<std::string>{"start fwd"});
}
