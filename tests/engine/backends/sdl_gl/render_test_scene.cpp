/*
 * Sets up a renderer for each test, fills a test world with simple objects and reads the drawn
 * result back as pixels. The add helpers only create objects in the world; nothing is drawn until
 * draw() steps the world and renders it. pixelAt() then finds a world point in that picture, and
 * near() judges its colour. The screen size is global state, which SetUp changes and TearDown puts
 * back.
 */
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

#include <algorithm>
#include <cstdlib>

#include "engine/assets/png_file.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"

namespace sdl_gl_test {

void RenderTest::SetUp() {
    std::string whyNot;
    engine::GlWindow* window = testWindow(&whyNot);
    // The skip returns from this function only and leaves the renderer null. A derived SetUp
    // therefore has to check IsSkipped() before it goes on, while TearDown still runs and copes
    // with the null pointer.
    if (!window) GTEST_SKIP() << "No offscreen GL context on this machine (install Mesa through scripts/setup): " << whyNot;
    engine::RendererOptions options;
    options.fontFile = sourceDir() + "/content/fonts/DejaVuSans.ttf";
    std::string error;
    renderer = engine::GlRenderer::create(*window, options, error);
    ASSERT_TRUE(renderer) << error;
    renderer->setDrawsToWindow(false);
    // This has to be the size draw() renders at, because pixelAt() uses screen coordinates
    // directly as picture coordinates.
    engine::Screen::setSize(kWidth, kHeight);
}

void RenderTest::TearDown() {
    renderer.reset();
    // The size is static and would otherwise carry over into later tests in the same process.
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

engine::Camera* RenderTest::addCamera(const engine::Vector3& position, const engine::Vector3& target,
                                      const engine::Color& background) {
    engine::GameObject* object = world.create("Camera");
    object->setTag(engine::Camera::kMainCameraTag);
    object->transform().setPosition(position);
    object->transform().lookAt(target);
    auto* camera = object->addComponent<engine::Camera>();
    camera->setClearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->setBackgroundColor(background);
    return camera;
}

engine::GameObject* RenderTest::addShape(engine::PrimitiveType type, const engine::Vector3& position, const engine::Color& color,
                                         const std::string& shader) {
    engine::GameObject* object = world.create("Shape");
    object->transform().setPosition(position);
    object->addComponent<engine::MeshFilter>()->setSharedMesh(engine::PrimitiveMesh::shared(type));
    // The mesh is shared between shapes of a type, but the material is made anew, so setting the
    // colour here leaves other shapes alone.
    auto material = std::make_shared<engine::Material>(shader);
    material->setColor(color);
    object->addComponent<engine::MeshRenderer>()->setSharedMaterial(material);
    return object;
}

engine::GameObject* RenderTest::addDirectionalLight(const engine::Vector3& eulerDegrees, float intensity) {
    engine::GameObject* object = world.create("Sun");
    object->transform().setEulerAngles(eulerDegrees);
    auto* light = object->addComponent<engine::Light>();
    light->setType(engine::Light::Type::Directional);
    light->setIntensity(intensity);
    return object;
}

engine::Canvas* RenderTest::addCanvas() { return world.create("Canvas")->addComponent<engine::Canvas>(); }

engine::RectTransform& RenderTest::addElement(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                                              engine::Vector2 size) {
    engine::RectTransform& rt = engine::RectTransform::of(*world.create(name, parent));
    // With pivot and anchors at zero, the position is the lower-left corner: {16, 16} with size
    // {180, 36} directly under the canvas covers x 16 to 196 and y 16 to 52, counted upwards.
    rt.setPivot({0, 0});
    rt.setLayout({0, 0}, {0, 0}, position, size);
    return rt;
}

engine::RgbaImage RenderTest::draw() {
    // Every call advances the world, so two pictures from one test are a step apart.
    world.step();
    engine::RgbaImage image = renderer->renderToImage(kWidth, kHeight);
    // KESTREL_DUMP_PICTURES=DIR keeps every picture drawn, to look at.
    if (const char* dir = std::getenv("KESTREL_DUMP_PICTURES")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string error;
        // The fixture is built afresh for each test, so numbering restarts at 1. A failed write is
        // ignored and does not affect the test.
        engine::writePng(std::string(dir) + "/" + test->name() + "_" + std::to_string(++drawn_) + ".png", image, error);
    }
    return image;
}

engine::Color32 RenderTest::pixelAt(const engine::RgbaImage& image, const engine::Camera& camera, const engine::Vector3& point) {
    const engine::Vector3 screen = camera.worldToScreenPoint(point);
    // Screen y counts up from the bottom and picture rows count down from the top, hence the flip:
    // with a height of 270, screen y 0.5 becomes row 269 and 269.5 becomes row 0.
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off the picture: " << x << ", " << y;
    // EXPECT_TRUE records the failure but carries on, so the clamp keeps the read inside the
    // picture.
    return image.at(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
}

::testing::AssertionResult near(engine::Color32 actual, engine::Color32 expected, int tolerance) {
    // Alpha is not compared. The limit is inclusive: at tolerance 3, 100 matches 103 but not 104.
    const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                    std::abs(actual.b - expected.b) <= tolerance;
    auto text = [](engine::Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    };
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << text(actual) << " is not within " << tolerance << " of " << text(expected);
}

engine::Color32 rgb(float r, float g, float b) { return engine::Color32::fromColor({r, g, b, 1.0f}); }

}  // namespace sdl_gl_test
