/*
 * Checks which graphics lie under a screen point and how touches and the mouse turn into button
 * clicks. Tests put images, labels and buttons on a canvas, then either ask the event system
 * directly or script input by time and let the world run. A press counts when it starts and ends
 * on the button and no other raycast target lies on top. Canvas positions here are pixel offsets
 * from the middle of the screen, (960, 540).
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using ui_test::CanvasTest;

namespace {

class EventSystemTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        events = world.create("EventSystem")->addComponent<EventSystem>();
        // A 200 × 100 panel in the middle of the screen, inside a group.
        panelObject = world.create("Panel", canvasObject);
        group = panelObject->addComponent<CanvasGroup>();
        panel = panelObject->addComponent<Image>();
        panel->rectTransform().setSizeDelta({200, 100});
    }

    // A button of its own image, centred at `position` (canvas units from the centre).
    Button* makeButton(const std::string& name, Vector2 position, int& clicks) {
        // The listener keeps a reference to clicks, so the counter must outlive the button's last
        // click. The image gives the raycast a graphic of 100 x 50 to hit.
        GameObject* object = world.create(name, canvasObject);
        object->addComponent<Image>()->rectTransform().setLayout({0.5f, 0.5f}, {0.5f, 0.5f}, position, {100, 50});
        auto* button = object->addComponent<Button>();
        button->onClick().addListener([&clicks] { ++clicks; });
        return button;
    }

    EventSystem* events = nullptr;
    GameObject* panelObject = nullptr;
    CanvasGroup* group = nullptr;
    Image* panel = nullptr;
};

}  // namespace

TEST(EventSystem, PointerOverTheInterface) {
    // Each case builds the scene afresh: a panel of 200 x 100 in the middle of the screen.
    struct Setup {
        testing_support::TestWorld world;
        GameObject* canvasObject;
        Canvas* canvas;
        EventSystem* events;
        GameObject* panelObject;
        CanvasGroup* group;
        Image* panel;
        Setup() {
            // This test does not use the fixture, so it sets the screen size that its points are
            // based on.
            Screen::setSize(1920, 1080);
            canvasObject = world.create("Canvas");
            canvas = canvasObject->addComponent<Canvas>();
            events = world.create("EventSystem")->addComponent<EventSystem>();
            panelObject = world.create("Panel", canvasObject);
            group = panelObject->addComponent<CanvasGroup>();
            panel = panelObject->addComponent<Image>();
            panel->rectTransform().setSizeDelta({200, 100});
        }
    };
    struct Case {
        const char* name;
        std::function<void(Setup&)> change;
        Vector2 point;
        bool over;
    };
    // The panel spans x 860 to 1060 and y 490 to 590, so (1060, 590) is its upper-right corner:
    // the border counts as inside. From the fourth case on, the scene is changed and the point
    // stays at the centre.
    const Case cases[] = {
        {"on the panel", [](Setup&) {}, {960, 540}, true},
        {"on its edge", [](Setup&) {}, {1060, 590}, true},
        {"beside it", [](Setup&) {}, {1100, 540}, false},
        {"canvas object inactive", [](Setup& s) { s.canvasObject->setActive(false); }, {960, 540}, false},
        {"canvas disabled", [](Setup& s) { s.canvas->setEnabled(false); }, {960, 540}, false},
        {"not a raycast target", [](Setup& s) { s.panel->setRaycastTarget(false); }, {960, 540}, false},
        {"image disabled", [](Setup& s) { s.panel->setEnabled(false); }, {960, 540}, false},
        {"group does not block", [](Setup& s) { s.group->setBlocksRaycasts(false); }, {960, 540}, false},
        {"invisible but blocking", [](Setup& s) { s.group->setAlpha(0.0f); }, {960, 540}, true},
        {"a label counts too",
         [](Setup& s) {
             // With the panel's image out of the raycast only the label is left to be hit, so the
             // answer must come from the text.
             s.panel->setRaycastTarget(false);
             s.world.create("Label", s.panelObject)->addComponent<Text>()->setText("Hello");
         },
         {960, 540}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Setup setup;
        c.change(setup);
        EXPECT_EQ(setup.events->isPointerOverUIElement(c.point), c.over);
    }
}

TEST_F(EventSystemTest, CurrentEventSystemAndTouchQueries) {
    EXPECT_EQ(EventSystem::current(), events);
    // One touch is on the panel and one near the screen's corner. The step takes them in before
    // they are asked for by id.
    world.script().touchDown(0.0, 3, {960, 540}).touchDown(0.0, 4, {10, 10});
    world.step();
    EXPECT_TRUE(events->isPointerOverUIElement(3));
    EXPECT_FALSE(events->isPointerOverUIElement(4));
    EXPECT_FALSE(events->isPointerOverUIElement(5));  // no such touch
    events->setEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(EventSystemTest, TopmostGraphicsComeFirst) {
    GameObject* cover = world.create("Cover", canvasObject);  // a later sibling draws on top
    // Cover, dialog and panel are all centred, so (960, 540) is inside each of them and the
    // drawing order alone decides the result.
    cover->addComponent<Image>()->rectTransform().setSizeDelta({50, 50});
    GameObject* popupObject = world.create("Popup");
    auto* popup = popupObject->addComponent<Canvas>();
    auto* dialog = world.create("Dialog", popupObject)->addComponent<Image>();
    dialog->rectTransform().setSizeDelta({20, 20});

    std::vector<Graphic*> hits = EventSystem::raycastAll({960, 540});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], dialog);  // equal orders: the later canvas first
    EXPECT_EQ(hits[1]->gameObject().name(), "Cover");
    EXPECT_EQ(hits[2], panel);

    // A lower order than the first canvas puts the dialog behind both of that canvas's graphics.
    popup->setSortingOrder(-1);
    hits = EventSystem::raycastAll({960, 540});
    EXPECT_EQ(hits.back(), dialog);
}

TEST_F(EventSystemTest, TouchesPressButtons) {
    int play = 0, quit = 0;
    makeButton("Play", {-400, 0}, play);  // screen x 560
    Button* quitButton = makeButton("Quit", {400, 0}, quit);  // screen x 1360
    // Only the first touch starts and ends on one button. The other three each lack half of a
    // press on Quit: the release on it, a release at all, or the start on it.
    world.script()
        .tap(0.1, {560, 540})                                                    // a press
        .touchDown(0.2, 0, {1360, 540}).touchUp(0.3, 0, {960, 900})              // lifted elsewhere
        .touchDown(0.4, 1, {1360, 540}).touchCancel(0.5, 1, {1360, 540})         // taken away
        .touchDown(0.6, 2, {700, 700}).touchUp(0.7, 2, {1360, 540});             // came down elsewhere
    world.runFor(1.0);
    EXPECT_EQ(play, 1);  // once, although the touch also drives the mouse
    EXPECT_EQ(quit, 0);

    quitButton->setInteractable(false);
    // Script times count from the start of the world, not from this call. The clock stands at 1.0,
    // so 1.2 falls into the run up to 1.5 and the tap at 1.6 into the run up to 2.0.
    world.script().tap(1.2, {1360, 540});
    world.runFor(0.5);
    EXPECT_EQ(quit, 0);
    quitButton->setInteractable(true);
    world.script().tap(1.6, {1360, 540});
    world.runFor(0.5);
    EXPECT_EQ(quit, 1);
}

TEST_F(EventSystemTest, AGraphicOnTopTakesTheTouch) {
    int clicks = 0;
    makeButton("Play", {0, 0}, clicks);
    world.script().tap(0.1, {960, 540});
    world.runFor(0.5);
    EXPECT_EQ(clicks, 1);

    GameObject* cover = world.create("Cover", canvasObject);  // drawn over the button
    // The cover has no button, yet it takes the touch away from the one below it.
    cover->addComponent<Image>()->rectTransform().setSizeDelta({300, 300});
    world.script().tap(0.7, {960, 540});
    world.runFor(0.5);
    EXPECT_EQ(clicks, 1);
    cover->getComponent<Image>()->setRaycastTarget(false);  // now it lets touches through
    world.script().tap(1.2, {960, 540});
    world.runFor(0.5);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, TheMousePressesButtonsWithoutTouches) {
    int clicks = 0;
    makeButton("Play", {0, 0}, clicks);
    // Pressed and released at different points, both inside the button (x 910 to 1010, y 515 to
    // 565), which still makes one click.
    world.script().mouseDown(0.1, 0, {960, 540}).mouseUp(0.2, 0, {970, 545});
    world.runFor(0.5);
    EXPECT_EQ(clicks, 1);
}
