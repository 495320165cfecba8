/*
 * Drives a game canvas inside a small HUD and checks what it shows, hides and passes on. The
 * fixture gives the canvas two fades and two fake screens; a test changes a flag, a reference or
 * the time scale, lets 0.3 s of frames run, and reads the result from the fades' objects, because
 * a fade switches its object off after running backwards. The callback and inventory tests call
 * the canvas directly and look at the result without running frames. The time scale is global, so
 * the fixture sets it back to 1 after each test.
 */
#include "game/ui/game_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/foundation/animation_behaviour_extensions.h"
#include "game/foundation/ui_alpha_animation.h"
#include "game/player/death_screen_ui.h"
#include "game/state/resource_list.h"
#include "game/ui/showing_screen.h"
#include "game/ui/small_speech_bubble_view.h"
#include "tests/game/ui/hud_world.h"

namespace {

using hud_test::HudWorld;

// A test flips `showing` by hand, and the canvas sees the new answer the next time it asks.
struct FakeScreen : engine::Component, game::ShowingScreen {
    bool showing = false;
    bool isShowing() const override { return showing; }
};

// `hide` may be null, and then the canvas is handed a null animation; the small-bubble test ends
// with that case.
struct FakeBubble : engine::Component, game::SmallSpeechBubbleView {
    engine::Ref<game::AnimationBehaviour> hide;
    game::AnimationBehaviour* stepAsideAnimation() override { return hide.get(); }
};

// `heard` must point at a list before the canvas calls in, since both methods write through it
// unchecked. The listeners of a test share one list, so its order is the order of the calls.
struct Listener : engine::Component, game::GameCanvas::Callback {
    std::vector<std::string>* heard = nullptr;
    std::string name;
    void shouldReturnToVillage() override { heard->push_back(name + " village"); }
    void shouldReload() override { heard->push_back(name + " reload"); }
};

// A fade that hides its object at the end of a backward run, as the canvas's fades do.
game::UIAlphaAnimation* fadeOn(HudWorld& hud, const std::string& name) {
    engine::GameObject* object = hud.world.create(name, &hud.canvas->gameObject());
    object->addComponent<engine::CanvasGroup>();
    auto* fade = object->addComponent<game::UIAlphaAnimation>();
    // At 0.1 s the fade ends well within the 0.3 s of settle(), and on the real clock it also runs
    // while a test holds the time scale at 0.
    hud_test::linear(*fade, 0.1f);
    fade->onBackCompletion = game::AnimationBehaviour::CompletionAction::disable;
    return fade;
}

class GameCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        pauseButton = fadeOn(hud, "Pause Button");
        questLog = fadeOn(hud, "Quest Log");
        hud.gameCanvas->pauseButtonFade = pauseButton;
        hud.gameCanvas->questLogFade = questLog;
        pauseScreen = hud.world.create("Pause Screen")->addComponent<FakeScreen>();
        conversation = hud.world.create("Speech Bubble")->addComponent<FakeScreen>();
        hud.gameCanvas->pauseScreen = static_cast<game::ShowingScreen*>(pauseScreen);
        hud.gameCanvas->speechBubble = static_cast<game::ShowingScreen*>(conversation);
        // The new objects go through one frame after the wiring, before a test body looks at them.
        hud.world.step();
    }
    // HudWorld restores the screen size but not the time scale, so a test ending at 0 would leave
    // the next one with a stopped game clock.
    void TearDown() override { engine::setTimeScale(1); }

    // Steps until any fade has run its course.
    void settle() { hud.world.runFor(0.3); }

    HudWorld hud;
    game::UIAlphaAnimation* pauseButton = nullptr;
    game::UIAlphaAnimation* questLog = nullptr;
    FakeScreen* pauseScreen = nullptr;
    FakeScreen* conversation = nullptr;
};

TEST_F(GameCanvasTest, ThePauseButtonShowsWhileTheGameRunsOrThePauseScreenShows) {
    struct Case {
        float timeScale;
        bool allowed;
        bool pauseScreenShowing;
        bool shown;
    };
    // The rows follow one rule: shown if the pause screen shows, or if the button is allowed and
    // the time scale is above 0. So {0, true, true} is shown although time stands still, and {1,
    // false, true} although the button is not allowed.
    const Case cases[] = {{1, true, false, true}, {0, true, false, false}, {0, true, true, true},
                          {1, false, false, false}, {1, false, true, true}, {0.5f, true, false, true}};
    // The rows share one world, so each starts from the state the last one left; the first five
    // alternate between shown and hidden, which makes the fade run both ways.
    for (const Case& c : cases) {
        engine::setTimeScale(c.timeScale);
        hud.gameCanvas->setPauseButtonVisible(c.allowed);
        pauseScreen->showing = c.pauseScreenShowing;
        settle();
        EXPECT_EQ(pauseButton->gameObject().activeSelf(), c.shown)
            << "time scale " << c.timeScale << ", allowed " << c.allowed << ", pause screen " << c.pauseScreenShowing;
        EXPECT_FLOAT_EQ(pauseButton->canvasGroup->alpha(), c.shown ? 1.0f : 0.0f);
    }
}

TEST_F(GameCanvasTest, TheQuestLogStepsAsideForAConversationAndTheDeathScreen) {
    engine::GameObject* deathObject = hud.world.create("Death Screen", &hud.canvas->gameObject());
    auto* death = deathObject->addComponent<game::DeathScreenUI>();
    // The screen exists but is switched off, so the quest log must stay visible: a death screen
    // that is merely assigned does not count.
    deathObject->setActive(false);
    hud.gameCanvas->deathScreen = death;
    settle();
    EXPECT_TRUE(game::isObjectActive(*questLog));
    conversation->showing = true;
    settle();
    EXPECT_FALSE(questLog->gameObject().activeSelf());
    conversation->showing = false;
    settle();
    EXPECT_TRUE(questLog->gameObject().activeSelf());
    // The conversation has already ended here, so only the death screen can be what hides the log.
    deathObject->setActive(true);
    settle();
    EXPECT_FALSE(questLog->gameObject().activeSelf());
}

TEST_F(GameCanvasTest, SmallBubblesHideDuringAConversationAndGoneOnesLeaveTheList) {
    std::vector<FakeBubble*> bubbles;
    for (const char* name : {"Bubble A", "Bubble B", "Bubble C"}) {
        auto* bubble = hud.world.create(name)->addComponent<FakeBubble>();
        // The fade sits on its own object under the canvas, not under the bubble, so destroying a
        // bubble does not destroy its fade.
        bubble->hide = fadeOn(hud, std::string(name) + " Fade");
        hud.gameCanvas->addSpeechBubble(bubble);
        bubbles.push_back(bubble);
    }
    // A null bubble is not stored: the list stays at 3.
    hud.gameCanvas->addSpeechBubble(nullptr);
    EXPECT_EQ(hud.gameCanvas->speechBubbles.size(), 3u);
    // The two destroyed bubbles are neighbours on purpose. A loop that erases entry 0 and then
    // moves on to index 1 would step over the second one and leave 2 entries instead of 1.
    engine::destroy(&bubbles[0]->gameObject());
    engine::destroy(&bubbles[1]->gameObject());
    conversation->showing = true;
    settle();
    EXPECT_EQ(hud.gameCanvas->speechBubbles.size(), 1u) << "two gone bubbles next to each other are both dropped";
    EXPECT_FALSE(bubbles[2]->hide->gameObject().activeSelf());
    conversation->showing = false;
    settle();
    EXPECT_TRUE(bubbles[2]->hide->gameObject().activeSelf());
    bubbles[2]->hide = nullptr;  // a bubble without a fade is passed over
    settle();
    EXPECT_EQ(hud.gameCanvas->speechBubbles.size(), 1u);
}

TEST_F(GameCanvasTest, MissingScreensReadAsNotShowing) {
    hud.gameCanvas->pauseScreen = nullptr;
    hud.gameCanvas->speechBubble = nullptr;
    hud.gameCanvas->questLogFade = nullptr;
    // With time stopped only a showing pause screen could keep the button up, so hiding it proves
    // that the null screen reads as not showing.
    engine::setTimeScale(0);
    settle();
    EXPECT_FALSE(pauseButton->gameObject().activeSelf());
    hud.gameCanvas->pauseButtonFade = nullptr;
    // A running game would normally bring the button back; with its reference cleared it stays as
    // the fade left it.
    engine::setTimeScale(1);
    settle();
    EXPECT_FALSE(pauseButton->gameObject().activeSelf()) << "a canvas without the button leaves it alone";
}

TEST_F(GameCanvasTest, CallbacksHearTheRequestsInRegistrationOrderWhileTheyLive) {
    std::vector<std::string> heard;
    std::vector<Listener*> listeners;
    for (const char* name : {"first", "second", "third"}) {
        auto* listener = hud.world.create(name)->addComponent<Listener>();
        listener->heard = &heard;
        listener->name = name;
        hud.gameCanvas->registerCallback(listener);
        listeners.push_back(listener);
    }
    hud.gameCanvas->shouldReturnToVillage();
    hud.gameCanvas->shouldReload();
    EXPECT_EQ(heard, (std::vector<std::string>{"first village", "second village", "third village", "first reload",
                                               "second reload", "third reload"}));
    heard.clear();
    // No frame runs between the destruction and the next request, so the canvas must pass over the
    // dead listener at once and still reach the third.
    engine::destroy(&listeners[1]->gameObject());
    hud.gameCanvas->shouldReload();
    EXPECT_EQ(heard, (std::vector<std::string>{"first reload", "third reload"}));
}

TEST_F(GameCanvasTest, TheInventoryShowsItsResourcesAndFlightsThroughTheCanvas) {
    EXPECT_EQ(game::GameCanvas::in(hud.world.scene()), hud.gameCanvas);
    EXPECT_EQ(hud.gameCanvas->healthBarDisplay(), hud.hearts);
    EXPECT_EQ(hud.gameCanvas->inventoryDisplay(), hud.gameCanvas);
    game::InventoryDisplay& display = *hud.gameCanvas;
    EXPECT_TRUE(display.hasPickupAnimation());

    game::ResourceList list;
    list.addResource(&hud.gem, 2);
    display.showItems(list);
    ASSERT_NE(hud.items->getItemCountPanel(&hud.gem), nullptr);
    // The label shows the amount alone, 50, not the total of 200.
    display.showImagination(50, 200);
    EXPECT_EQ(hud.imagination->amount, 50);
    EXPECT_EQ(hud.imaginationLabel->text(), "50");

    // Imagination flies to the meter, offset in the meter's own space; others to their counter.
    display.animatePickup(&hud.gem, engine::Vector3(0, 0, 10), game::InventoryDisplay::FlightTarget::imaginationMeter,
                          engine::Vector2(32, -32), false);
    ASSERT_EQ(hud.liveFlights().size(), 1u);
    // The meter's own transform works out the expected point, so the check holds wherever the
    // layout places the meter.
    const engine::Vector3 meterPoint =
        hud.imagination->transform().transformPoint(engine::Vector3(32, -32, 0));
    EXPECT_NEAR(hud.liveFlights()[0]->toPoint.x, meterPoint.x, 0.5f);
    EXPECT_NEAR(hud.liveFlights()[0]->toPoint.y, meterPoint.y, 0.5f);

    // Without the flights layer a pickup request is dropped. The count stays at 1 because no time
    // has passed and the first flight is still in the air.
    hud.items->pickupAnimation = nullptr;
    EXPECT_FALSE(display.hasPickupAnimation());
    display.animatePickup(&hud.gem, engine::Vector3(0, 0, 10), game::InventoryDisplay::FlightTarget::itemPanel,
                          engine::Vector2(0, 0), false);
    EXPECT_EQ(hud.liveFlights().size(), 1u);
}

}  // namespace
