/*
 * Checks how the title screen fades its parts in and then hands over to the game. The fixture's
 * hook adds the title while the first scene is being built, so the hook has to be set before that
 * scene is opened. Tests then start the game, let time pass, and look at the fades, the running
 * scene and the recorded events.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/scenes/splash_screen.h"
#include "tests/game/scenes/scene_flow_world.h"

namespace scenes_test {
namespace {

using engine::CapturingAnalytics;
using game::ChangeScene;

// A title screen with only its logo and start button, whose scene changer loads at once (so that
// every request it gets would be a load of its own).
struct TitleWorld {
    // The pointers below are filled in while First is built and refer to objects of that scene, so
    // the tests leave them alone once the level has loaded.
    SceneFlowWorld flow;
    game::SplashScreen* title = nullptr;
    game::UIAlphaAnimation* logo = nullptr;
    game::UIAlphaAnimation* start = nullptr;

    TitleWorld() {
        // The hook holds on to this, so the fixture must stay where it was built and not be
        // copied.
        flow.extra = [this](engine::Scene& scene) {
            // The hook also runs for the level loaded later, which must not get a title or
            // overwrite the pointers.
            if (scene.name() != "First") return;
            auto fade = [&](const char* name) {
                engine::GameObject* object = scene.createObject(name);
                object->addComponent<engine::CanvasGroup>();
                auto* animation = object->addComponent<game::UIAlphaAnimation>();
                animation->curve = engine::AnimationCurve::linear(0, 0, 1, 1);
                animation->backCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
                animation->duration = 0.5f;
                return animation;
            };
            logo = fade("Logo");
            start = fade("Start");
            ChangeScene* changer = scene.findObjectOfType<ChangeScene>();
            changer->transitionAnimation = nullptr;
            title = scene.createObject("Title")->addComponent<game::SplashScreen>();
            title->changeScene = changer;
            title->logo = logo;
            title->startButton = start;
        };
        flow.open("First");
    }
    float alpha(game::UIAlphaAnimation* animation) { return animation->gameObject().getComponent<engine::CanvasGroup>()->alpha(); }
};

TEST(SplashScreen, StartPressedTwiceLeavesOnce) {
    TitleWorld w;
    w.title->startGame();
    w.title->startGame();
    EXPECT_TRUE(w.title->isStarting);
    w.flow.world.runFor(3);
    EXPECT_EQ(w.flow.world.scene().name(), ChangeScene::platformerLevel) << "no story point: the first level";
    // The scene name cannot tell one load from two, but the number of started events can.
    EXPECT_EQ(w.flow.world.analytics().count(CapturingAnalytics::Kind::Design, "Scene:Started:Platformer Level"), 1u);
}

// The parts it lacks are skipped: the logo comes in, the start button follows, start goes away.
TEST(SplashScreen, AppearsAndGoesWithTheAnimationsItHas) {
    TitleWorld w;
    EXPECT_EQ(w.alpha(w.start), 0.0f);
    w.flow.world.runFor(1);
    EXPECT_EQ(w.alpha(w.logo), 1.0f);
    EXPECT_EQ(w.alpha(w.start), 0.0f);
    w.flow.world.runFor(5);
    EXPECT_EQ(w.alpha(w.start), 0.0f) << "four one-second waits and a two-second one come first";
    // About 8 s in, the waits (4 x 1 + 2 = 6 s) and the half-second fade are both over.
    w.flow.world.runFor(2);
    EXPECT_EQ(w.alpha(w.start), 1.0f);
    w.title->startGame();
    // 0.35 s falls inside the half-second fade, so the logo is dimmer but not yet due to be gone.
    w.flow.world.runFor(0.35);
    EXPECT_EQ(w.flow.world.scene().name(), "First") << "the title goes before the game does";
    EXPECT_LT(w.alpha(w.logo), 1.0f);
    w.flow.world.runFor(2);
    EXPECT_EQ(w.flow.world.scene().name(), ChangeScene::platformerLevel);
}

}  // namespace
}  // namespace scenes_test
