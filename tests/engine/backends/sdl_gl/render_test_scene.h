#pragma once
// A test world with an offscreen renderer and helpers that build small scenes in code: cameras,
// lights, primitive shapes and interface elements. Pictures are read back at kWidth × kHeight;
// pixel coordinates in the tests count from the top-left, as image viewers show them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/sdl_gl/gl_renderer.h"
#include "engine/assets/rgba_image.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace sdl_gl_test {

class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

protected:
    void SetUp() override;
    void TearDown() override;

    // A perspective camera tagged as the main one, clearing to `background`.
    engine::Camera* addCamera(const engine::Vector3& position, const engine::Vector3& target, const engine::Color& background);
    // A primitive shape with its own material.
    engine::GameObject* addShape(engine::PrimitiveType type, const engine::Vector3& position, const engine::Color& color,
                                 const std::string& shader = engine::Material::kDefaultShader);
    engine::GameObject* addDirectionalLight(const engine::Vector3& eulerDegrees, float intensity = 1.0f);
    // A screen-overlay canvas with one unit per pixel.
    engine::Canvas* addCanvas();
    // An element under `parent`, anchored at the bottom-left with its pivot there.
    engine::RectTransform& addElement(engine::GameObject* parent, const std::string& name, engine::Vector2 position,
                                      engine::Vector2 size);

    // Steps one frame (starts run, canvases lay out) and reads the picture back.
    engine::RgbaImage draw();
    // The pixel of `image` showing a world point through `camera` (a failure when it is off the picture).
    static engine::Color32 pixelAt(const engine::RgbaImage& image, const engine::Camera& camera, const engine::Vector3& point);

    testing_support::TestWorld world;
    std::unique_ptr<engine::GlRenderer> renderer;

private:
    int drawn_ = 0;
};

// Whether two colours are within `tolerance` (0..255) on each of red, green and blue.
::testing::AssertionResult near(engine::Color32 actual, engine::Color32 expected, int tolerance = 3);
engine::Color32 rgb(float r, float g, float b);

}  // namespace sdl_gl_test
