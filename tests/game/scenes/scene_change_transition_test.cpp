/*
 * Drives a scene-change wipe inside a small test world and reads back its material, its progress
 * and whether its object is switched on. A test builds a TestWorld first and a Wipe in it second,
 * because the fixture creates its objects there. Progress 0 means the cover is fully drawn and 1
 * means it is gone. Tests either let the world's clock run, or set the animation state by hand and
 * step it once.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "game/scenes/scene_change_transition.h"
#include "tests/support/test_world.h"

namespace scenes_test {
namespace {

using game::SceneChangeTransition;
using testing_support::TestWorld;

// The wipe is linear and lasts one second, so progress equals the seconds since the animation
// began. The pointers refer to objects made in the world, so the world has to outlive the fixture.
struct Wipe {
    explicit Wipe(TestWorld& world) {
        engine::GameObject* object = world.create("Wipe");
        image = world.create("Cover", object)->addComponent<engine::Image>();
        transition = object->addComponent<SceneChangeTransition>();
        transition->image = image;
        transition->duration = 1.0f;
        transition->curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        transition->awake();  // sets up the look for the image given after waking
    }
    engine::Image* image;
    SceneChangeTransition* transition;
    bool active() const { return transition->gameObject().activeSelf(); }
};

TEST(SceneChangeTransition, DrawsOnAWipeMaterialOfItsOwnWithProgressAndDirection) {
    TestWorld world;
    Wipe wipe(world);
    engine::Material* material = wipe.image->material();
    EXPECT_EQ(material->shader()->name(), SceneChangeTransition::kWipeShader);
    EXPECT_EQ(material->getFloat("_Direction"), 0.0f);
    wipe.transition->performImmediately(0);
    // Read through the pointer taken before the call, so performing has to write into the same
    // material and not put in another.
    EXPECT_EQ(material->getFloat("_Progress"), 0.0f);

    wipe.transition->useDungeonTransition();
    EXPECT_NE(wipe.image->material(), material) << "a fresh copy";
    EXPECT_EQ(wipe.image->material()->getFloat("_Direction"), static_cast<float>(SceneChangeTransition::kDungeonDirection));
    EXPECT_EQ(wipe.image->material()->getFloat("_Progress"), 0.0f) << "the cover stays where it was";
    EXPECT_EQ(wipe.transition->direction, SceneChangeTransition::kDungeonDirection);
    EXPECT_EQ(wipe.transition->dungeonTransition->getFloat("_Direction"), static_cast<float>(SceneChangeTransition::kDungeonDirection));
}

TEST(SceneChangeTransition, PerformOneUncoversAndSwitchesTheWipeOffWhilePerformZeroStaysCovering) {
    TestWorld world;
    Wipe wipe(world);
    wipe.transition->performImmediately(0);
    wipe.transition->perform(1);
    world.runFor(0.1);
    EXPECT_EQ(wipe.transition->progress(), 0.0f) << "perform starts a tenth of a second later";
    // 0.7 s in total less the 0.1 s delay leaves about 0.6 s of a one-second wipe, so progress is
    // near 0.6.
    world.runFor(0.6);
    EXPECT_GT(wipe.transition->progress(), 0.3f);
    EXPECT_LT(wipe.transition->progress(), 0.7f);
    // 1.3 s in total is past the 1.1 s that the delay and the wipe need together.
    world.runFor(0.6);
    EXPECT_EQ(wipe.transition->progress(), 1.0f);
    EXPECT_FALSE(wipe.active());

    wipe.transition->perform(0);
    // Checked before any frame runs: perform itself has to switch the object back on, since the
    // last wipe left it off.
    EXPECT_TRUE(wipe.active());
    world.runFor(1.5);
    EXPECT_EQ(wipe.transition->progress(), 0.0f);
    EXPECT_TRUE(wipe.active());
    EXPECT_FALSE(wipe.transition->state.has_value());
    // Two perform calls give two entries; the performImmediately call at the start is not counted.
    EXPECT_EQ(world.log().count("Perform"), 2u);
}

// Values at or below 1/60 show as fully covered.
TEST(SceneChangeTransition, ACurveThatDipsNearZeroShowsFullCover) {
    TestWorld world;
    Wipe wipe(world);
    wipe.transition->curve = engine::AnimationCurve({{0, 0.5f}, {0.5f, 0.01f}, {1, 1}});
    wipe.transition->performImmediately(0);
    // A start 0.5 s in the past puts the one-second animation at its midpoint, where the curve
    // gives 0.01. That is below 1/60 (about 0.0167), so progress becomes exactly 0.
    wipe.transition->state = SceneChangeTransition::State{world.time().time - 0.5, 0, 1};
    wipe.transition->stepAnimation();
    EXPECT_EQ(wipe.transition->progress(), 0.0f);
    // A quarter of the way in, the curve is still well above the threshold, so its value shows as
    // it is.
    wipe.transition->state = SceneChangeTransition::State{world.time().time - 0.25, 0, 1};
    wipe.transition->stepAnimation();
    EXPECT_GT(wipe.transition->progress(), 0.2f);
}

TEST(SceneChangeTransition, RunsOnTheGameClockOrTheRealOne) {
    struct Case {
        bool ignoreTimeScale;
        bool movesWhilePaused;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        TestWorld world;
        Wipe wipe(world);
        wipe.transition->performImmediately(1);
        wipe.transition->setIgnoreTimeScale(c.ignoreTimeScale);
        // A time scale of 0 stops the game clock but not the real one. The wipe starts at 1, so
        // reaching 0 within two seconds proves that it moved.
        engine::setTimeScale(0);
        wipe.transition->perform(0);
        world.runFor(2.0);
        EXPECT_EQ(wipe.transition->progress() == 0.0f, c.movesWhilePaused) << "ignoreTimeScale " << c.ignoreTimeScale;
    }
}

TEST(SceneChangeTransition, ADurationOfZeroReachesTheTargetAtOnce) {
    TestWorld world;
    Wipe wipe(world);
    wipe.transition->duration = 0;
    wipe.transition->performImmediately(1);
    wipe.transition->perform(0);
    // Covers the 0.1 s start delay; a zero duration needs no time beyond it.
    world.runFor(0.2);
    EXPECT_EQ(wipe.transition->progress(), 0.0f);
    EXPECT_FALSE(wipe.transition->state.has_value());
}

TEST(SceneChangeTransition, PrepareShowsTheCurvesStart) {
    TestWorld world;
    Wipe wipe(world);
    // Starts at 0.25 and not 0, so a prepare that merely set full cover would fail the last check.
    wipe.transition->curve = engine::AnimationCurve::linear(0, 0.25f, 1, 1);
    wipe.transition->perform(0);
    wipe.transition->prepare();
    EXPECT_FALSE(wipe.transition->state.has_value());
    EXPECT_EQ(wipe.transition->progress(), 0.25f);
}

}  // namespace
}  // namespace scenes_test
