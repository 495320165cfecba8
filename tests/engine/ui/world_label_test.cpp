// Labels over world points (damage numbers, floating interface): the camera's screen position of
// the point, turned into the canvas's units, becomes the label's anchored position.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using ui_test::CanvasTest;
using ui_test::expectNear;

namespace {

// Checks the arithmetic behind world labels without a component to do it: project a world point to
// pixels, convert to canvas units, and set the result as an element's position. The first test
// does the conversion by hand for a label anchored at the canvas corner. The second leaves it to
// setScreenPosition, with a nested parent, a camera-drawn canvas and an element outside any
// canvas. Both measure the result as the label's centre in pixels.
class WorldLabelTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* cameraObject = world.create("Main Camera");
        cameraObject->setTag(Camera::kMainCameraTag);
        cameraObject->transform().setPosition({0, 10, -10});
        cameraObject->transform().lookAt({0, 0, 0});
        camera = cameraObject->addComponent<Camera>();
        canvas->setScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        canvas->setReferenceResolution({800, 600});  // scale factor 2.4 on this screen
    }

    Vector2 labelCentreOnScreen(const RectTransform& label) {
        const auto corners = label.screenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    Camera* camera = nullptr;
};

}  // namespace

TEST_F(WorldLabelTest, ALabelAnchoredAtTheCanvasCornerShowsOverTheWorldPoint) {
    const Vector3 hit{2, 1, 3};
    // Camera::main() finds the camera by the tag given in the set-up.
    const Vector2 screen = Camera::main()->worldToScreenPoint(hit).xy();
    ASSERT_GT(screen.x, 0.0f);
    ASSERT_LT(screen.y, 1080.0f);

    GameObject* labelObject = world.create("Damage Number", canvasObject);
    auto* text = labelObject->addComponent<Text>();
    text->setText("42");
    RectTransform& label = text->rectTransform();
    // Both anchors sit at the canvas corner, so the converted point can be used as the anchored
    // position with no further offset.
    label.setLayout({0, 0}, {0, 0}, canvas->screenToCanvasPoint(screen), {100, 40});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.4f);
    expectNear(label.anchoredPosition(), screen / canvas->scaleFactor());
    expectNear(labelCentreOnScreen(label), screen);
    // Half the width of 100 units is 120 pixels, so 110 falls inside the right edge and 130
    // outside it.
    EXPECT_TRUE(label.containsScreenPoint(screen + Vector2{110, 0}));  // 50 units at 2.4 pixels each
    EXPECT_FALSE(label.containsScreenPoint(screen + Vector2{130, 0}));

    // The next frame the point has moved; the label follows.
    const Vector3 moved = hit + Vector3{-3, 0, 1};
    const Vector2 next = camera->worldToScreenPoint(moved).xy();
    // Nothing here tracks the point: the caller has to convert and set the position again each
    // time it moves.
    label.setAnchoredPosition(canvas->screenToCanvasPoint(next));
    world.step();
    expectNear(labelCentreOnScreen(label), next);
}

TEST_F(WorldLabelTest, SetScreenPositionWorksWhateverTheAnchorsAndCanvas) {
    // The panel spans the middle half of the canvas with an offset, and the label hangs from its
    // upper right corner. Dividing the screen point by the scale factor would therefore put the
    // label in the wrong place.
    RectTransform& panel = ui_test::element(world, "Panel", canvasObject, {0.25f, 0.25f}, {0.75f, 0.75f}, {30, -20}, {0, 0});
    RectTransform& label = ui_test::element(world, "Label", &panel.gameObject(), {1, 1}, {1, 1}, {0, 0}, {60, 20});
    const Vector2 screen = camera->worldToScreenPoint({-1, 0, 2}).xy();
    ASSERT_TRUE(label.setScreenPosition(screen));
    expectNear(labelCentreOnScreen(label), screen);

    // The same on a canvas drawn by the camera.
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(camera);
    // The canvas now lies on a plane 5 units in front of the camera, so a screen point has to be
    // carried onto that plane.
    canvas->setPlaneDistance(5.0f);
    ASSERT_TRUE(label.setScreenPosition(screen));
    // The tolerance of 0.01 leaves room for rounding on the way through the camera's projection.
    expectNear(labelCentreOnScreen(label), screen, 1e-2f);

    RectTransform& loose = ui_test::element(world, "Loose", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    EXPECT_FALSE(loose.setScreenPosition(screen));  // not inside an interface
}
