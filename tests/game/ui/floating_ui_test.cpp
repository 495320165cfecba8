#include "game/ui/floating_ui.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A 1920 × 1080 screen, a main camera at the origin looking along +z, an overlay canvas and one
// floating element anchored at the canvas's lower-left corner.
class FloatingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::setSize(1920, 1080);
        engine::GameObject* cameraObject = world.create("Camera");
        cameraObject->setTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->addComponent<engine::Camera>();
        canvas = world.create("Canvas")->addComponent<engine::Canvas>();
        engine::GameObject* elementObject = world.create("Bar", &canvas->gameObject());
        rect = &engine::RectTransform::of(*elementObject);
        rect->setLayout({0, 0}, {0, 0}, {0, 0}, {100, 20});
        floating = elementObject->addComponent<game::FloatingUI>();
        target = world.create("Enemy");
    }
    void TearDown() override { engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    // Where the target must stand, 10 units ahead, to show at this screen point.
    Vector3 worldAt(float screenX, float screenY) const { return camera->screenToWorldPoint({screenX, screenY, 10}); }

    testing_support::TestWorld world;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rect = nullptr;
    game::FloatingUI* floating = nullptr;
    engine::GameObject* target = nullptr;
};

void expectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

TEST_F(FloatingUITest, FollowsItsObjectWithTheOffsetAfterEveryFrame) {
    target->transform().setPosition({0, -2, 10});
    floating->attach(target, {0, 2, 0});
    world.step();
    expectNear(rect->anchoredPosition(), {960, 540});

    target->transform().setPosition(worldAt(300, 200) + Vector3{0, -2, 0});
    world.step();
    expectNear(rect->anchoredPosition(), {300, 200});

    floating->detach();
    target->transform().setPosition(worldAt(900, 900));
    world.step();
    expectNear(rect->anchoredPosition(), {300, 200});  // no longer followed
}

TEST_F(FloatingUITest, ScreenPixelsAreDividedByTheCanvasScale) {
    canvas->setScaleFactor(2);
    target->transform().setPosition(worldAt(400, 100));
    floating->attach(target, {});
    world.step();
    expectNear(floating->targetCanvasPosition(), {200, 50});
    expectNear(rect->anchoredPosition(), {200, 50});
}

TEST_F(FloatingUITest, KeepOnScreenPushesTheElementBackHorizontallyOnly) {
    struct Case {
        Vector2 screen;
        Vector2 placed;
        float left;
        float right;
    };
    const Case cases[] = {
        {{20, 500}, {50, 500}, 30, 0},        // half of a 100-wide element would hang off the left
        {{1900, 500}, {1870, 500}, 0, 30},    // and off the right
        {{960, 1200}, {960, 1200}, 0, 0},     // above the canvas: the height is not limited
        {{50, 300}, {50, 300}, 0, 0},         // just inside
    };
    floating->keepOnScreen = true;
    floating->attach(target, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        target->transform().setPosition(worldAt(c.screen.x, c.screen.y));
        world.step();
        expectNear(rect->anchoredPosition(), c.placed);
        EXPECT_NEAR(floating->outsideLeftEdge, c.left, 0.05f);
        EXPECT_NEAR(floating->outsideRightEdge, c.right, 0.05f);
    }
}

TEST_F(FloatingUITest, ATopMarginKeepsTheElementsTopThatFarUnderTheCanvasTop) {
    struct Case {
        bool keepOnScreen;
        Vector2 screen;
        Vector2 placed;
    };
    // A 20-high element centred on its point, 60 units of margin: its middle goes at most to 1010.
    const Case cases[] = {
        {true, {960, 1200}, {960, 1010}},   // above the canvas: pulled down under the margin
        {true, {960, 1015}, {960, 1010}},   // inside the canvas but into the margin
        {true, {960, 1000}, {960, 1000}},   // clear of it
        {true, {20, 1200}, {50, 1010}},     // and still pushed back from the side
        {false, {960, 1200}, {960, 1200}},  // the margin belongs to keepOnScreen
    };
    floating->topMargin = 60;
    floating->attach(target, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keepOnScreen << " " << c.screen.x << ", " << c.screen.y);
        floating->keepOnScreen = c.keepOnScreen;
        target->transform().setPosition(worldAt(c.screen.x, c.screen.y));
        world.step();
        expectNear(rect->anchoredPosition(), c.placed);
    }
}

TEST_F(FloatingUITest, AnElementAttachedToAnObjectThatGoesStopsFollowing) {
    target->transform().setPosition(worldAt(300, 200));
    floating->attach(target, {});
    world.step();
    engine::destroy(target);
    world.step();
    EXPECT_FALSE(floating->isAttached());
    expectNear(rect->anchoredPosition(), {300, 200});
}

}  // namespace
