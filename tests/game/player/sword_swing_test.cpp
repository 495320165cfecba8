// The sword's visible swing: each combo step sweeps the pivot, the first right to left, the second
// back, the third round once, and it comes to rest where it was placed.
#include "game/player/sword_swing.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/player/player_animation.h"
#include "tests/support/test_world.h"

namespace {

TEST(SwordSwing, EachStepSweepsThePivotAndItComesBackToRest) {
    struct Case {
        int step;
        float startYaw;  // just after the step began
        float midYaw;    // halfway
    };
    const Case cases[] = {{1, 70, 0}, {2, -70, 0}, {3, 0, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        testing_support::TestWorld world;
        engine::GameObject* boy = world.create("Boy");
        auto* animation = boy->addComponent<game::PlayerAnimation>();
        engine::GameObject* pivot = world.create("Sword Pivot", boy);
        const engine::Quaternion rest = engine::Quaternion::euler({0, 10, 0});
        pivot->transform().setLocalRotation(rest);
        auto* swing = pivot->addComponent<game::SwordSwing>();
        swing->animation = animation;
        swing->swingTime = 0.2f;
        swing->thirdSwingTime = 0.4f;
        world.step();

        animation->setInComboState(c.step);
        world.step();
        EXPECT_NEAR(swing->yaw(), c.startYaw, 16.0f);  // one frame in
        world.runFor(c.step == 3 ? 0.2 - 1.0 / 60 : 0.1 - 1.0 / 60);
        EXPECT_NEAR(swing->yaw(), c.midYaw, 12.0f);
        world.runFor(0.3);
        EXPECT_EQ(swing->yaw(), 0.0f);
        EXPECT_LT(engine::Quaternion::angle(pivot->transform().localRotation(), rest), 0.01f);
        // The combo ending does not cut a sweep short or start one.
        animation->setInComboState(0);
        world.step();
        EXPECT_EQ(swing->yaw(), 0.0f);
    }
}

}  // namespace
