/*
 * Checks how a click reaches the callbacks on a button's onClick event. Each test creates its own
 * world and button, adds lambdas that write to local variables, clicks and reads the variables
 * back. click() returns whether the button reacted; the event runs its level-data actions first
 * and its listeners after them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

TEST(Button, ListenersAddedAtRunTimeRunInOrder) {
    TestWorld world;
    auto* button = world.create("Play")->addComponent<Button>();
    std::vector<std::string> calls;
    button->onClick().actions().add(button, "Play.levelData", [&] { calls.push_back("level data"); });
    button->onClick().addListener([&] { calls.push_back("first"); });
    button->onClick().addListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(button->click());
    EXPECT_EQ(calls, (std::vector<std::string>{"level data", "first", "second"}));

    calls.clear();
    button->onClick().removeAllListeners();
    EXPECT_EQ(button->onClick().listenerCount(), 0u);
    button->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"level data"}));  // level-data actions stay
}

TEST(Button, ChangesDuringAClick) {
    TestWorld world;
    auto* button = world.create("Menu")->addComponent<Button>();
    int late = 0, skipped = 0;
    // Each click adds one more inner listener. The one from the first click raises late on the
    // second, while the one the second click adds has to wait, so late is 1 and not 2.
    button->onClick().addListener([&] { button->onClick().addListener([&] { ++late; }); });
    button->click();
    EXPECT_EQ(late, 0);  // added during the click: first runs on the next
    button->click();
    EXPECT_EQ(late, 1);

    button->onClick().removeAllListeners();
    // This listener empties the list it is being run from, itself included, and the next one must
    // then be passed over within the same click.
    button->onClick().addListener([&] { button->onClick().removeAllListeners(); });
    button->onClick().addListener([&] { ++skipped; });
    button->click();
    EXPECT_EQ(skipped, 0);
}

TEST(Button, OnlyAnInteractableButtonRunsItsListeners) {
    TestWorld world;
    GameObject* panel = world.create("Panel");
    auto* button = world.create("Buy", panel)->addComponent<Button>();
    int clicks = 0;
    button->onClick().addListener([&] { ++clicks; });
    button->setInteractable(false);
    EXPECT_FALSE(button->click());
    button->setInteractable(true);
    panel->addComponent<CanvasGroup>()->setInteractable(false);
    EXPECT_FALSE(button->click());
    panel->getComponent<CanvasGroup>()->setInteractable(true);
    button->setEnabled(false);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    button->onClick().invoke();  // invoking the event directly ignores the button's state
    EXPECT_EQ(clicks, 1);
}

TEST(Button, AListenerThatThrowsStopsOnlyItself) {
    TestWorld world;
    auto* button = world.create("Broken")->addComponent<Button>();
    int after = 0;
    button->onClick().addListener([] { throw std::runtime_error("missing reference"); });
    button->onClick().addListener([&] { ++after; });
    button->click();
    EXPECT_EQ(after, 1);
    // back() on an empty vector is undefined, so the test stops here if nothing was logged. The
    // message's context is the name of the button's object.
    ASSERT_FALSE(world.log().messages().empty());
    EXPECT_EQ(world.log().messages().back().context, "Broken");
}
