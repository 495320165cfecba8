// The whole drawing path against a committed reference picture: a lit cube on a plane under a
// coloured sky, with an interface image and a text label over it. The comparison allows small
// rasterisation changes (a new Mesa), not a wrong colour or a moved object.
//
// To make a new reference after a deliberate change: run with KESTREL_UPDATE_PICTURES=1, look at
// the picture, and commit it.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"
#include "tests/engine/backends/sdl_gl/picture_compare.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

class PictureTest : public sdl_gl_test::RenderTest {};

}  // namespace

TEST_F(PictureTest, ATinySceneMatchesItsReferencePicture) {
    addCamera({0.0f, 2.5f, -5.0f}, {0.0f, 0.4f, 0.0f}, Color{0.38f, 0.56f, 0.80f, 1.0f});
    addDirectionalLight({50.0f, -30.0f, 0.0f}, 1.1f)->getComponent<Light>()->setColor({1.0f, 0.96f, 0.88f, 1.0f});
    addShape(PrimitiveType::Plane, {0, 0, 0}, {0.45f, 0.62f, 0.38f, 1.0f})->transform().setLocalScale({0.6f, 1.0f, 0.6f});
    GameObject* cube = addShape(PrimitiveType::Cube, {0.0f, 0.5f, 0.0f}, {0.85f, 0.32f, 0.22f, 1.0f});
    cube->transform().setEulerAngles({0.0f, 35.0f, 0.0f});

    Canvas* canvas = addCanvas();
    auto* banner = addElement(&canvas->gameObject(), "Banner", {16, 16}, {180, 36}).gameObject().addComponent<Image>();
    banner->setColor({0.12f, 0.12f, 0.16f, 0.75f});
    auto* label = addElement(&canvas->gameObject(), "Label", {24, 16}, {170, 36}).gameObject().addComponent<Text>();
    label->setText("Kestrel");
    label->setFontSize(26);
    label->setAlignment(TextAnchor::MiddleLeft);
    label->setColor({1.0f, 0.86f, 0.35f, 1.0f});

    const sdl_gl_test::ReferenceCheck check = sdl_gl_test::checkAgainstReference(draw(), "tiny_scene");
    if (check.updated) GTEST_SKIP() << "wrote the reference tiny_scene.png; look at it before committing";
    EXPECT_TRUE(check.result);
}
