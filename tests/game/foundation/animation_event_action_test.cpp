// AnimationEventAction: named clip events into level-data actions.
#include <gtest/gtest.h>

#include "game/foundation/animation_event_action.h"
#include "tests/support/test_world.h"

TEST(AnimationEventAction, RunsOnlyForItsExactName) {
    testing_support::TestWorld world;
    auto* action = world.create("Chest")->addComponent<game::AnimationEventAction>();
    action->animationName = "LidOpen";
    int runs = 0;
    action->onEvent.add([&] { ++runs; });

    // Both near misses must leave the count at 0: one differs only in case, the other only by a
    // trailing space, so names must be compared without folding or trimming.
    action->animationEventAction("lidopen");
    action->animationEventAction("LidOpen ");
    EXPECT_EQ(runs, 0);
    action->animationEventAction("LidOpen");
    EXPECT_EQ(runs, 1);
}
