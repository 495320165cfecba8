// The grey world as drawn: lit surfaces near the grey origin lose their colour, far ones keep it,
// and the grey area grows and shrinks with the grey distance; the noise roughens only the edge and
// the colour ramp tints the grey.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/shader.h"
#include "engine/render/texture_asset.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

// How far a pixel is from grey: the spread of its channels.
int chroma(Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

class GreyWorldPicture : public sdl_gl_test::RenderTest {
protected:
    void SetUp() override {
        Shader::clearGlobals();
        RenderTest::SetUp();
        if (IsSkipped()) return;
        camera = addCamera({0.0f, 9.0f, -7.0f}, {0.0f, 0.0f, 0.0f}, Color{0.3f, 0.45f, 0.7f, 1.0f});
        addDirectionalLight({55.0f, -30.0f, 0.0f}, 1.0f);
        // A warm orange field, 20 units across, the grey origin at its middle.
        addShape(PrimitiveType::Plane, {0, 0, 0}, {0.95f, 0.45f, 0.15f, 1.0f})->transform().setLocalScale({2, 1, 2});
    }
    void TearDown() override {
        RenderTest::TearDown();
        Shader::clearGlobals();
    }

    static void setGrey(const Vector3& origin, float distance, float fade) {
        Shader::setGlobalVector("_GreyOrigin", Vector4(origin, 0.0f));
        Shader::setGlobalFloat("_GreyDistance", distance);
        Shader::setGlobalFloat("_FadeDistance", fade);
    }

    // The pixel showing the world point (on the plane).
    Color32 at(const RgbaImage& image, const Vector3& point) const {
        return pixelAt(image, *camera, point);
    }

    static int greyPixels(const RgbaImage& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) count += chroma(image.at(x, y)) <= 6 ? 1 : 0;
        }
        return count;
    }

    Camera* camera = nullptr;
};

TEST_F(GreyWorldPicture, TheGreySpreadsFromItsOriginAndRecedes) {
    const RgbaImage coloured = draw();
    EXPECT_GT(chroma(at(coloured, {0, 0, 0})), 100);
    EXPECT_EQ(greyPixels(coloured), 0);

    setGrey({0, 0, 0}, 3.0f, 1.0f);
    const RgbaImage wide = draw();
    const Color32 centre = at(wide, {0, 0, 0});
    EXPECT_LE(chroma(centre), 2);
    EXPECT_LE(chroma(at(wide, {2.5f, 0, 0})), 2);
    // Drained, not darkened: the grey has the surface's brightness.
    const Color32 before = at(coloured, {0, 0, 0});
    EXPECT_NEAR(centre.r, 0.2126 * before.r + 0.7152 * before.g + 0.0722 * before.b, 12.0);
    // Half-way through the fade the colour is coming back; beyond it, it is whole.
    const int halfWay = chroma(at(wide, {3.5f, 0, 0}));
    EXPECT_GT(halfWay, 10);
    EXPECT_LT(halfWay, chroma(at(coloured, {3.5f, 0, 0})) - 10);
    EXPECT_NEAR(chroma(at(wide, {6, 0, 0})), chroma(at(coloured, {6, 0, 0})), 2);
    EXPECT_NEAR(chroma(at(wide, {-6, 0, 3})), chroma(at(coloured, {-6, 0, 3})), 2);

    setGrey({0, 0, 0}, 1.0f, 1.0f);
    const RgbaImage narrow = draw();
    EXPECT_LE(chroma(at(narrow, {0, 0, 0})), 2);
    EXPECT_GT(chroma(at(narrow, {2.5f, 0, 0})), 100);  // grey a moment ago, coloured again
    EXPECT_LT(greyPixels(narrow), greyPixels(wide) / 2);
    EXPECT_GT(greyPixels(narrow), 0);

    // Closed: a sphere shrunk to nothing leaves no grey, whatever the fade.
    setGrey({0, 0, 0}, -1.0f, 2.0f);
    EXPECT_EQ(greyPixels(draw()), 0);
    setGrey({0, 0, 0}, 0.0f, 0.0f);
    const RgbaImage none = draw();
    EXPECT_EQ(greyPixels(none), 0);
    EXPECT_EQ(none.pixels, coloured.pixels);
}

TEST_F(GreyWorldPicture, TheGreyFollowsItsOriginOverEverySurfaceWithinIt) {
    // A green crate in the grey and one far from it: the grey drains whatever lies within.
    addShape(PrimitiveType::Cube, {-4, 0.5f, 0}, {0.2f, 0.8f, 0.3f, 1.0f});
    addShape(PrimitiveType::Cube, {4, 0.5f, 0}, {0.2f, 0.8f, 0.3f, 1.0f});
    const RgbaImage coloured = draw();
    setGrey({-4, 0, 0}, 2.0f, 1.0f);
    const RgbaImage image = draw();
    EXPECT_LE(chroma(at(image, {-4, 1.0f, 0})), 2);   // the crate's top
    EXPECT_LE(chroma(at(image, {-5.5f, 0, 0})), 2);   // the field beside it
    EXPECT_GT(chroma(at(image, {0, 0, 0})), 100);
    EXPECT_EQ(at(image, {4, 1.0f, 0}), at(coloured, {4, 1.0f, 0}));  // the far crate as it was
    EXPECT_EQ(at(image, {6, 0, 3}), at(coloured, {6, 0, 3}));
}

TEST_F(GreyWorldPicture, NoiseRoughensOnlyTheEdgeAndTheRampTintsTheGrey) {
    setGrey({0, 0, 0}, 2.5f, 2.0f);
    const RgbaImage smooth = draw();

    TextureAsset noise;
    noise.size = 64;
    noise.cells = 4;
    Shader::setGlobalTexture("_GreyNoise", noise.texture());
    const RgbaImage rough = draw();
    EXPECT_NE(rough.pixels, smooth.pixels);
    EXPECT_LE(chroma(at(rough, {0, 0, 0})), 2);  // deep inside: grey all the same
    EXPECT_LE(chroma(at(rough, {0.8f, 0, 0.5f})), 2);
    EXPECT_NEAR(chroma(at(rough, {7, 0, 0})), chroma(at(smooth, {7, 0, 0})), 2);  // far out: coloured

    // A ramp of blues: the grey takes its colour from it.
    TextureAsset ramp;
    ramp.pattern = TextureAsset::Pattern::Ramp;
    ramp.colors = {Color{0.0f, 0.0f, 0.4f, 1.0f}, Color{0.4f, 0.6f, 1.0f, 1.0f}};
    Shader::setGlobalTexture("_ColorsTexture", ramp.texture());
    const RgbaImage tinted = draw();
    const Color32 inside = at(tinted, {0, 0, 0});
    const Color plain = at(rough, {0, 0, 0}).toColor();  // its grey level is where the ramp is read
    EXPECT_TRUE(sdl_gl_test::near(inside, Color32::fromColor(Color::lerp(ramp.colors[0], ramp.colors[1], plain.r)), 8));
    EXPECT_GT(chroma(inside), 40);
    EXPECT_NEAR(chroma(at(tinted, {7, 0, 0})), chroma(at(smooth, {7, 0, 0})), 2);
}

}  // namespace
