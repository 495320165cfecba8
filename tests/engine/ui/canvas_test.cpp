/*
 * Checks how a canvas turns the screen size into canvas units and where its elements end up. The
 * fixture supplies a world and a canvas; a test changes the scale, the screen size or the render
 * mode and then reads sizes and corners back. The canvas size is the screen size divided by the
 * scale factor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using ui_test::CanvasTest;
using ui_test::expectNear;

TEST_F(CanvasTest, ConstantScaleFactor) {
    canvas->setScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    expectNear(canvas->size(), {960, 540});
    RectTransform& corner = ui_test::element(world, "Corner", canvasObject, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    // With its pivot in the upper-right corner the element ends exactly at the screen's corner.
    // Its 100 units are 200 pixels at scale 2, so the lower-left corner is at 1920 - 200 = 1720
    // and 1080 - 200 = 880.
    corner.setPivot({1, 1});
    // Overlay canvases: world space is screen pixels.
    const auto corners = corner.worldCorners();
    expectNear(corners[2].xy(), {1920, 1080});
    expectNear(corners[0].xy(), {1720, 880});
    expectNear(canvas->screenToCanvasPoint({960, 540}), {480, 270});
}

TEST_F(CanvasTest, ScaleWithScreenSize) {
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // Against 800 x 600, a 1600 x 600 screen has a width ratio of 2 and a height ratio of 1. Match
    // 0 takes the width, match 1 the height, and 0.5 gives the geometric mean, not the average
    // 1.5. At 400 x 300 both ratios are 0.5, so the match makes no difference.
    const Case cases[] = {
        {1600, 1200, 0.0f, 2.0f},
        {1600, 600, 0.0f, 2.0f},
        {1600, 600, 1.0f, 1.0f},
        {1600, 600, 0.5f, std::sqrt(2.0f)},
        {400, 300, 0.3f, 0.5f},
    };
    canvas->setScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->setReferenceResolution({800, 600});
    for (const Case& c : cases) {
        Screen::setSize(c.width, c.height);
        canvas->setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
        expectNear(canvas->size(), Vector2{static_cast<float>(c.width), static_cast<float>(c.height)} / c.expected);
    }
}

TEST_F(CanvasTest, ANewScreenSizeReLaysTheElements) {
    RectTransform& full = ui_test::element(world, "Full", canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // A child of the stretched element, so the new size has to pass through two levels: 1280 - 10
    // = 1270.
    RectTransform& pinned = ui_test::element(world, "Pinned", &full.gameObject(), {1, 0}, {1, 0}, {-10, 10}, {20, 20});
    world.step();
    Screen::setSize(1280, 720);
    world.step();  // the canvas notices in its lateUpdate
    EXPECT_FLOAT_EQ(full.rect().width, 1280.0f);
    expectNear(pinned.transform().position().xy(), {1270, 10});
    expectNear(full.worldCorners()[2].xy(), {1280, 720});
}

TEST_F(CanvasTest, CameraCanvasFillsTheCameraView) {
    GameObject* cameraObject = world.create("Camera");
    cameraObject->transform().setPosition({3, 2, -20});
    cameraObject->transform().setEulerAngles({0, 30, 0});
    Camera* camera = cameraObject->addComponent<Camera>();
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    canvas->setPlaneDistance(10.0f);
    canvas->setScaleFactor(1.5f);
    RectTransform& full = ui_test::element(world, "Full", canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    const auto screen = full.screenCorners();
    expectNear(screen[0], {0, 0}, 1e-2f);
    expectNear(screen[1], {0, 1080}, 1e-2f);
    expectNear(screen[2], {1920, 1080}, 1e-2f);
    expectNear(screen[3], {1920, 0}, 1e-2f);
    EXPECT_NEAR(camera->worldToScreenPoint(full.worldCorners()[0]).z, 10.0f, 1e-3f);
    EXPECT_EQ(full.canvasCamera(), camera);

    // The centre lies at 960 + 100 x 1.5 = 1110 and half the width is 60 pixels, so the button
    // spans 1050 to 1170 and the middle of the screen is outside it.
    RectTransform& button = ui_test::element(world, "Button", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {80, 40});
    EXPECT_TRUE(button.containsScreenPoint({960 + 150, 540}));  // 100 canvas units at 1.5 pixels each
    EXPECT_FALSE(button.containsScreenPoint({960, 540}));
}

TEST_F(CanvasTest, NestedCanvasesBelongToTheirRoot) {
    GameObject* inner = world.create("Inner", canvasObject);
    Canvas* nested = inner->addComponent<Canvas>();
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    // Set on the root only; the nested canvas reports its root's factor.
    canvas->setScaleFactor(3.0f);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 3.0f);
    EXPECT_EQ(Canvas::allCanvases(), (std::vector<Canvas*>{canvas, nested}));
}
