// WorldLabel: an element that keeps showing over a world point, and its label's colour and alpha.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/world_label.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using ui_test::CanvasTest;
using ui_test::expectNear;

namespace {

// Places a WorldLabel over world points and compares where it lands with the camera's own
// projection. The set-up builds a tagged main camera above and behind the origin, then a text
// element anchored at the canvas corner. The text gets its colour before the WorldLabel is added,
// because the last test expects the label's colour to start from it. Placement is driven either by
// a world step or by calling place() directly, which also reports whether it succeeded.
class WorldLabelComponentTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* eye = world.create("Main Camera");
        eye->setTag(Camera::kMainCameraTag);
        eye->transform().setPosition({0, 10, -10});
        eye->transform().lookAt({0, 0, 0});
        camera = eye->addComponent<Camera>();
        canvas->setScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        canvas->setReferenceResolution({800, 600});  // scale factor 2.4
        GameObject* labelObject = world.create("Number", canvasObject);
        RectTransform::of(*labelObject).setLayout({0, 0}, {0, 0}, {0, 0}, {100, 40});
        text = labelObject->addComponent<Text>();
        text->setColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
        label = labelObject->addComponent<WorldLabel>();
    }
    Vector2 centreOnScreen() const {
        // Corners 0 and 2 are diagonal opposites, so their average is the centre.
        const auto corners = label->gameObject().getComponent<RectTransform>()->screenCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }

    Camera* camera = nullptr;
    Text* text = nullptr;
    WorldLabel* label = nullptr;
};

}  // namespace

TEST_F(WorldLabelComponentTest, FollowsItsWorldPointAfterEachFrame) {
    label->setWorldPoint({2, 1, 3});
    world.step();
    const Vector2 screen = camera->worldToScreenPoint({2, 1, 3}).xy();
    expectNear(centreOnScreen(), screen);
    // Anchored at the canvas's corner, its position is the screen point in canvas units.
    expectNear(label->gameObject().getComponent<RectTransform>()->anchoredPosition(), screen / 2.4f);

    // A second point catches a label that is placed once and then left alone.
    label->setWorldPoint({-3, 0, 4});
    world.step();
    expectNear(centreOnScreen(), camera->worldToScreenPoint({-3, 0, 4}).xy());
}

TEST_F(WorldLabelComponentTest, StaysPutWithoutACameraOrForAPointBehindIt) {
    label->setWorldPoint({1, 1, 1});
    // Must succeed, or the position kept below would not be a real placement to compare with.
    ASSERT_TRUE(label->place());
    const Vector2 before = centreOnScreen();

    // From the camera at (0, 10, -10) this point is offset by (0, 2, -4). Along the view direction
    // (0, -1, 1) that gives -6, hence behind.
    label->setWorldPoint({0, 12, -14});  // behind the camera
    EXPECT_FALSE(label->place());
    expectNear(centreOnScreen(), before);

    camera->setEnabled(false);  // no main camera
    // This point is in front of the camera, so a refusal here comes from the missing camera alone.
    label->setWorldPoint({2, 0, 0});
    EXPECT_FALSE(label->place());
    expectNear(centreOnScreen(), before);
}

TEST_F(WorldLabelComponentTest, ColourAndAlphaGoToTheLabel) {
    EXPECT_FLOAT_EQ(label->color().b, 0.6f);  // taken from the label it found
    label->setText("42");
    EXPECT_EQ(text->text(), "42");
    label->setColor(Color(1, 0, 0, 1));
    label->setAlpha(0.25f);
    EXPECT_FLOAT_EQ(text->color().r, 1.0f);
    EXPECT_FLOAT_EQ(text->color().a, 0.25f);
    // The alpha of 0.25 outlives the new colour and multiplies its own: 0.5 * 0.25 = 0.125 on the
    // text, while the label still reports 0.5.
    label->setColor(Color(0, 1, 0, 0.5f));
    EXPECT_FLOAT_EQ(text->color().g, 1.0f);
    EXPECT_FLOAT_EQ(text->color().a, 0.125f);
    EXPECT_FLOAT_EQ(label->color().a, 0.5f);
    // Values above 1 are clamped.
    label->setAlpha(3.0f);
    EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
}
