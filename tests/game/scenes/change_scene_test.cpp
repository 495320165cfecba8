/*
 * Follows a scene change from the request through the handlers' answers, the covering wipe and the
 * load to the uncovering of the next scene. A test opens a scene, mostly lets its opening wipe run
 * out, asks the changer for another scene and steps frames until that one runs. The wipe's
 * progress is 0 when the screen is covered and 1 when it is clear. Handlers are registered
 * class-wide but tied to a component, so they come and go with the scenes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/player/player_dpad_movement.h"
#include "game/scenes/change_scene.h"
#include "tests/game/scenes/scene_flow_world.h"

namespace scenes_test {
namespace {

// A component that answers scene changes as it is told and counts what it was asked.
struct Gatekeeper : engine::Component {
    // Read when the handler is called, not when it is added, so it can still be changed after
    // listen().
    bool answer = true;
    std::vector<std::string> asked;
    int id = 0;
    // The handler captures this component and must not outlive it. Passing the component to add()
    // as the owner ties the two lifetimes together.
    void listen() {
        id = game::ChangeScene::onChangeScene().add(*this, [this](const std::string& name) {
            asked.push_back(name);
            return answer;
        });
    }
};

// Steps until the running scene is `name` (or the frames run out); answers the frames stepped.
int stepUntilScene(SceneFlowWorld& flow, const std::string& name, int maxFrames = 300) {
    // Counting starts at 1, so a positive answer means the scene was reached and -1 that it was
    // not. At least one frame is stepped even if the scene already runs.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        flow.world.step();
        if (flow.world.scene().name() == name) return frame;
    }
    return -1;
}

TEST(ChangeScene, TheWipeCoversBeforeTheLoadAndUncoversAfterIt) {
    SceneFlowWorld flow;
    flow.open("First");
    // The scene opens covered and uncovers: after the wipe's time the cover is gone.
    EXPECT_EQ(flow.progress(), 0.0f);
    flow.world.runFor(1.0);
    EXPECT_EQ(flow.progress(), 1.0f);
    EXPECT_FALSE(flow.wipeActive());

    flow.changer()->goToScene("Second");
    float lastProgressInFirst = 1;
    bool sawPartCover = false;
    // The frame limit ends the loop if the change never comes, and the assertion after it then
    // fails instead of the test hanging.
    while (flow.world.scene().name() == "First" && flow.world.time().frameCount < 1000) {
        // Read before each step, so after the loop it holds the progress of the old scene's last
        // frame. The first pass also shows that the wipe is active as soon as the request returns,
        // before any frame.
        lastProgressInFirst = flow.progress();
        sawPartCover |= lastProgressInFirst > 0 && lastProgressInFirst < 1;
        EXPECT_TRUE(flow.wipeActive());
        flow.world.step();
    }
    ASSERT_EQ(flow.world.scene().name(), "Second");
    EXPECT_TRUE(sawPartCover);
    EXPECT_EQ(lastProgressInFirst, 0.0f) << "the old scene is fully covered when it goes";
    // The new scene starts covered and uncovers, ending with the wipe switched off.
    EXPECT_EQ(flow.progress(), 0.0f);
    EXPECT_TRUE(flow.wipeActive());
    flow.world.runFor(1.0);
    EXPECT_EQ(flow.progress(), 1.0f);
    EXPECT_FALSE(flow.wipeActive());
    EXPECT_NE(flow.world.analytics().findDesign("Scene:Started:Second"), nullptr);
}

TEST(ChangeScene, AChangeAskedWhilePausedCoversOnTheRealClockAndTheNextSceneRunsAtScaleOne) {
    SceneFlowWorld flow;
    flow.open("First");
    flow.world.runFor(1.0);
    engine::setTimeScale(0);
    flow.changer()->goToScene("Second");
    EXPECT_GT(stepUntilScene(flow, "Second", 120), 0) << "the wipe stands still on the game clock";
    // Nothing in the test sets the scale back from 0, so the 1 comes from the scene change itself.
    EXPECT_EQ(flow.world.time().timeScale, 1.0f);
}

TEST(ChangeScene, AHandlerThatAnswersFalseStopsTheChangeAfterItWasReported) {
    SceneFlowWorld flow;
    flow.open("First");
    flow.world.runFor(1.0);
    auto* keeper = flow.world.create("Keeper")->addComponent<Gatekeeper>();
    keeper->answer = false;
    keeper->listen();
    flow.changer()->goToScene("Second");
    // Twice the time the other tests give a wipe, so a change that was only late would show up.
    flow.world.runFor(2.0);
    EXPECT_EQ(flow.world.scene().name(), "First");
    EXPECT_FALSE(flow.wipeActive()) << "no covering started";
    EXPECT_EQ(keeper->asked, std::vector<std::string>{"Second"});
    // A started event therefore says that a change was asked for, not that the scene was loaded.
    EXPECT_NE(flow.world.analytics().findDesign("Scene:Started:Second"), nullptr);
}

TEST(ChangeScene, WithSeveralHandlersTheLastAnswerCounts) {
    // Both orders are needed. If one yes were enough, the change would go through when the last
    // handler says no; if all had to agree, it would fail when the last says yes.
    for (const bool lastAnswer : {true, false}) {
        SceneFlowWorld flow;
        flow.open("First");
        auto* first = flow.world.create("First Keeper")->addComponent<Gatekeeper>();
        auto* last = flow.world.create("Last Keeper")->addComponent<Gatekeeper>();
        first->answer = !lastAnswer;
        last->answer = lastAnswer;
        first->listen();
        last->listen();
        flow.changer()->goToScene("Second");
        EXPECT_EQ(stepUntilScene(flow, "Second", 120) > 0, lastAnswer);
    }
}

// Handlers are class-wide; those of an unloaded scene's components must neither run nor pile up.
TEST(ChangeScene, HandlersOfDestroyedComponentsAreNeverCalled) {
    SceneFlowWorld flow;
    int calls = 0;
    flow.extra = [&](engine::Scene& scene) {
        auto* keeper = scene.createObject("Keeper")->addComponent<Gatekeeper>();
        game::ChangeScene::onChangeScene().add(*keeper, [&calls](const std::string&) {
            ++calls;
            return true;
        });
    };
    flow.open("First");
    EXPECT_EQ(game::ChangeScene::onChangeScene().size(), 1u);
    // A handler left over from the first scene would make the second round count two calls. The
    // size must be 1 again after each load: the old one removed, the new scene's one added.
    for (const char* next : {"Second", "First", "Second"}) {
        flow.world.runFor(1.0);
        const int before = calls;
        flow.changer()->goToScene(next);
        ASSERT_GT(stepUntilScene(flow, next), 0);
        EXPECT_EQ(calls, before + 1) << "only the live scene's handler answers";
        EXPECT_EQ(game::ChangeScene::onChangeScene().size(), 1u);
    }
}

TEST(ChangeScene, ASecondRequestWhileCoveringIsIgnored) {
    SceneFlowWorld flow;
    flow.open("First");
    flow.world.runFor(1.0);
    flow.changer()->goToScene("Second");
    // Five frames leave the wipe partly closed, with the first scene still running, when the next
    // request arrives.
    flow.world.step(5);
    flow.changer()->goToScene(game::ChangeScene::platformerLevel);
    ASSERT_GT(stepUntilScene(flow, "Second"), 0);
    flow.world.runFor(2.0);
    EXPECT_EQ(flow.world.scene().name(), "Second");
    // An ignored request is not even reported, unlike one that a handler refuses.
    EXPECT_EQ(flow.world.analytics().findDesign("Scene:Started:Platformer Level"), nullptr);
}

TEST(ChangeScene, ANameThatNamesNoSceneGoesToTheFirstLevel) {
    SceneFlowWorld flow;
    flow.open("First");
    // The name is checked during this call: the message is already in the log before any frame is
    // stepped.
    flow.changer()->goToScene("Tam's Rooom");
    EXPECT_TRUE(flow.world.log().containsPrefix("There is no scene 'Tam's Rooom': going to 'Platformer Level' instead"));
    EXPECT_GT(stepUntilScene(flow, game::ChangeScene::platformerLevel), 0);
}

TEST(ChangeScene, WithoutAWipeTheSceneLoadsAtOnceAtScaleOne) {
    SceneFlowWorld flow;
    flow.open("First");
    flow.changer()->transitionAnimation = nullptr;
    engine::setTimeScale(0.5f);
    flow.changer()->goToScene("Second");
    // Checked before stepping, so the request itself resets the scale. The load then has a single
    // frame to happen in.
    EXPECT_EQ(flow.world.time().timeScale, 1.0f);
    EXPECT_EQ(stepUntilScene(flow, "Second", 1), 1);
}

// The press movement hides its arrow when a scene change starts, through the class-wide hook.
TEST(ChangeScene, ASceneChangeHidesThePressMovementsArrow) {
    SceneFlowWorld flow;
    flow.extra = [](engine::Scene& scene) { scene.createObject("Boy")->addComponent<game::PlayerDPadMovement>(); };
    flow.open("First");
    flow.world.step();
    auto* press = flow.world.scene().findObjectOfType<game::PlayerDPadMovement>();
    ASSERT_NE(press, nullptr);
    EXPECT_FALSE(press->movementArrowHidden);
    flow.changer()->goToScene("Second");
    // No frame runs after the request, so the arrow is hidden within the call and not by a later
    // update.
    EXPECT_TRUE(press->movementArrowHidden);
}

}  // namespace
}  // namespace scenes_test
