// MaterialAnimator: a dissolve driven through the renderers' shader float "_Progress".
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/foundation/material_animator.h"
#include "game/foundation/sound_player.h"
#include "tests/game/foundation/animation_test_support.h"

using animation_tests::AnimationWorld;

namespace {

struct Sound : engine::Component, game::SoundPlayer {
    int plays = 0;
    void play() override { ++plays; }
};

// One renderer with two slots and an animator on the same object. The animator's default duration
// is kept, and eight steps cover it.
struct Rig {
    AnimationWorld world;
    engine::GameObject* object = world.create("Wall");
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    engine::MeshRenderer* renderer = object->addComponent<engine::MeshRenderer>();
    game::MaterialAnimator* animator = object->addComponent<game::MaterialAnimator>();

    Rig() {
        // Both slots hold the same material, so separate copies per slot can be told apart from
        // one copy used twice.
        renderer->setSharedMaterials({shared, shared});
        // Starts hidden, so that open can be seen to show it.
        renderer->setEnabled(false);
        animator->fadingRenderers = {engine::Ref<engine::MeshRenderer>(renderer)};
        // Overshoots past t = 1, which a dissolve never asks for.
        animator->curve = engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, 5.0f}});
        world.step();
    }
    // After open, the slots hold the private copies, so this reads what the renderer uses rather
    // than the original material.
    float progress(size_t slot) const { return renderer->sharedMaterials()[slot]->getFloat("_Progress"); }
};

// Waits through the Animatable interface, not the concrete animator.
struct Waiter : engine::Component {
    bool finished = false;
    engine::Routine wait(game::Animatable& animatable) {
        co_await animatable.animationRoutine();
        finished = true;
    }
};

}  // namespace

TEST(MaterialAnimator, DissolvesPrivateCopiesThenHidesTheRenderers) {
    Rig rig;
    rig.animator->open();
    EXPECT_TRUE(rig.renderer->enabled());
    EXPECT_TRUE(rig.renderer->hasPrivateMaterial(0));
    EXPECT_NE(rig.renderer->sharedMaterials()[0], rig.renderer->sharedMaterials()[1]);  // a copy per slot
    rig.world.step(4);
    EXPECT_NEAR(rig.progress(0), 0.5f, 1e-4f);
    EXPECT_NEAR(rig.progress(1), 0.5f, 1e-4f);
    rig.world.step(4);
    EXPECT_EQ(rig.progress(0), 1.0f);  // t = 1 at most: the overshoot is never reached
    EXPECT_TRUE(rig.renderer->enabled());
    // The ninth step is the first past the end; hiding happens there, not at t = 1.
    rig.world.step();
    EXPECT_FALSE(rig.renderer->enabled());
    EXPECT_FALSE(rig.animator->startTime.has_value());
    EXPECT_EQ(rig.progress(0), 1.0f);
    // Writing to the shared material would change other renderers using it, so the property must
    // be absent there.
    EXPECT_FALSE(rig.shared->hasProperty("_Progress"));
    EXPECT_TRUE(rig.object->activeSelf());
}

TEST(MaterialAnimator, DeactivatesOrDestroysItsObjectWhenAsked) {
    Rig hide;
    hide.animator->disableOnCompletion = true;
    hide.animator->open();
    hide.world.step(9);
    EXPECT_FALSE(hide.object->activeSelf());

    Rig gone;
    // A Ref turns empty when its object is destroyed; the raw pointer in the rig would be left
    // dangling.
    engine::Ref<engine::GameObject> object(gone.object);
    gone.animator->destroyOnCompletion = true;
    gone.animator->open();
    gone.world.step(9);
    EXPECT_FALSE(object);
}

TEST(MaterialAnimator, AsAnAnimatablePlaysItsSoundAndLetsTheCallerWait) {
    Rig rig;
    auto* sound = rig.world.create("Sound")->addComponent<Sound>();
    rig.animator->playSound = sound;
    auto* waiter = rig.world.create("Cinema")->addComponent<Waiter>();
    waiter->startRoutine(waiter->wait(*rig.animator));
    // The sound plays as the routine starts, before a step has run.
    EXPECT_EQ(sound->plays, 1);
    EXPECT_TRUE(rig.animator->materialsInstanced);
    EXPECT_FALSE(rig.animator->startTime.has_value());  // a start time of its own
    rig.world.step(8);
    EXPECT_FALSE(waiter->finished);
    rig.world.step();
    EXPECT_TRUE(waiter->finished);
    EXPECT_FALSE(rig.renderer->enabled());
}

TEST(MaterialAnimator, SwitchingClocksWhileFrozenKeepsTheElapsedTime) {
    Rig rig;
    rig.animator->open();
    rig.world.step(2);
    rig.world.engine().setTimeScale(0);
    rig.world.step(4);
    EXPECT_NEAR(rig.progress(0), 0.25f, 1e-4f);
    // Two steps ran before the freeze, so t is 2/8, and one unscaled step must add 1/8 to make
    // 0.375. Counting the four frozen steps as well would give 7/8, so the elapsed time has to be
    // carried over to the new clock.
    rig.animator->setIgnoreTimeScale(true);
    EXPECT_TRUE(rig.animator->useUnscaledTime);
    rig.world.step();
    EXPECT_NEAR(rig.progress(0), 0.375f, 1e-4f);  // neither skipped ahead nor stalled
}
