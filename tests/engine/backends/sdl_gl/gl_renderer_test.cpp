// What the renderer draws, read back pixel by pixel from small scenes built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/obj_mesh_loader.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_layer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/font_library.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;
using sdl_gl_test::near;
using sdl_gl_test::rgb;

namespace {

// The picture's size comes from the fixture, so the sample points below are worked out from it.
// Rows of a read-back image count down from the top, while the world and the interface count y
// upwards: kH - 20 is a row 20 pixels above the bottom edge.
constexpr int kW = sdl_gl_test::RenderTest::kWidth;
constexpr int kH = sdl_gl_test::RenderTest::kHeight;
const Color kSky{0.2f, 0.4f, 0.6f, 1.0f};

class RendererTest : public sdl_gl_test::RenderTest {
protected:
    // A camera at -z looking at the origin down +z, with +x to the right of the picture.
    Camera* frontCamera(const Color& background = kSky) { return addCamera({0, 0, -5}, {0, 0, 0}, background); }
    // The front camera looks at the origin, so whatever stands there shows at this pixel.
    Color32 centre(const RgbaImage& image) const { return image.at(kW / 2, kH / 2); }
};

}  // namespace

// Samples the pixel each cube's middle projects to, and the same pixel mirrored across the middle
// of the picture. A flipped axis would swap the two results, so the checks for sky matter as much
// as the checks for the cubes.
TEST_F(RendererTest, TheWorldsRightIsThePicturesRightAndUpIsUp) {
    frontCamera();
    addShape(PrimitiveType::Cube, {2, 0, 0}, Color::red(), "Unlit/Color");
    addShape(PrimitiveType::Cube, {0, 1.2f, 0}, Color::green(), "Unlit/Color");
    const RgbaImage image = draw();
    // At 5 units a 60° view is 5.77 units high: x = 2 is 0.35 of the half width right of centre.
    const int right = kW / 2 + static_cast<int>(2.0f / (5.0f * std::tan(mathf::deg2Rad * 30.0f) * kW / kH) * kW / 2);
    // Half the view is 5 * tan 30° = 2.89 units high at that distance, so y = 1.2 lies about 0.42
    // of the half height from the middle. It is subtracted because rows count downwards.
    const int up = kH / 2 - static_cast<int>(1.2f / (5.0f * std::tan(mathf::deg2Rad * 30.0f)) * kH / 2);
    EXPECT_TRUE(near(image.at(right, kH / 2), rgb(1, 0, 0)));
    EXPECT_TRUE(near(image.at(kW - right, kH / 2), Color32::fromColor(kSky)));
    EXPECT_TRUE(near(image.at(kW / 2, up), rgb(0, 1, 0)));
    EXPECT_TRUE(near(image.at(kW / 2, kH - up), Color32::fromColor(kSky)));
}

// One camera and one cube serve all the cases, so each case sets both the mask and the distances
// again before it draws.
TEST_F(RendererTest, CamerasDrawOnlyTheLayersTheySeeWithinTheirDistances) {
    struct Case {
        const char* what;
        uint32_t mask;
        float layerDistance;  // 0: up to the far plane
        bool drawn;
    };
    // The cube's middle is 5 units from the camera, so a layer distance of 4 hides it and one of 6
    // keeps it. The cases with distance 0 test the mask alone.
    const Case cases[] = {{"every layer", Layers::kAll, 0.0f, true},
                          {"its layer left out", Layers::kAll & ~Layers::bit(8), 0.0f, false},
                          {"only its layer", Layers::bit(8), 0.0f, true},
                          {"its layer's distance short of it", Layers::kAll, 4.0f, false},
                          {"its layer's distance beyond it", Layers::kAll, 6.0f, true}};
    Camera* camera = frontCamera();
    addShape(PrimitiveType::Cube, {0, 0, 0}, Color::red(), "Unlit/Color")->setLayer(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->setCullingMask(c.mask);
        // Starts with zero for all layers, so only layer 8 gets a limit and nothing carries over
        // from the case before.
        std::array<float, kLayerCount> distances{};
        distances[8] = c.layerDistance;
        camera->setLayerCullDistances(distances);
        EXPECT_TRUE(near(centre(draw()), c.drawn ? rgb(1, 0, 0) : Color32::fromColor(kSky)));
    }
}

// No shape is added, so the colours seen come from the cameras' clears alone. The first camera
// fills the picture with red and the second is confined to the right half, which is why the left
// half must stay red in each case.
TEST_F(RendererTest, CamerasDrawInDepthOrderAndClearAsTheirFlagsSay) {
    struct Case {
        const char* what;
        float depth;
        Camera::ClearFlags flags;
        Color32 left, right;
    };
    const Color32 red = rgb(1, 0, 0), green = rgb(0, 1, 0);
    // At depth 1 the second camera draws last: a solid clear puts green over the red, while the
    // other two flags leave the red beneath it. At depth -1 it draws first, and the full camera's
    // red clear then covers its green.
    const Case cases[] = {{"over, clearing to its colour", 1.0f, Camera::ClearFlags::SolidColor, red, green},
                          {"over, clearing depth only", 1.0f, Camera::ClearFlags::Depth, red, red},
                          {"over, clearing nothing", 1.0f, Camera::ClearFlags::Nothing, red, red},
                          {"under the full camera", -1.0f, Camera::ClearFlags::SolidColor, red, red}};
    frontCamera(Color::red());
    Camera* second = addCamera({0, 0, -5}, {0, 0, 0}, Color::green());
    // The tag is replaced so that the first camera remains the main one.
    second->gameObject().setTag("Untagged");
    second->setRect({0.5f, 0.0f, 0.5f, 1.0f});  // the right half
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        second->setDepth(c.depth);
        second->setClearFlags(c.flags);
        // The two samples are the middles of the left and right halves, well away from the border
        // between the cameras.
        const RgbaImage image = draw();
        EXPECT_TRUE(near(image.at(kW / 4, kH / 2), c.left));
        EXPECT_TRUE(near(image.at(kW * 3 / 4, kH / 2), c.right));
    }
}

TEST_F(RendererTest, ACameraDrawsIntoItsTextureAndARawImageShowsIt) {
    frontCamera(Color::black());
    auto texture = std::make_shared<RenderTexture>(64, 64);
    Camera* mirror = addCamera({0, 0, -5}, {0, 0, 0}, Color::blue());
    mirror->gameObject().setTag("Untagged");
    mirror->setTargetTexture(texture);
    // Puts this camera ahead of the main one, so the texture is already filled when the interface
    // shows it in the same frame.
    mirror->setDepth(-1);
    addShape(PrimitiveType::Cube, {0, 0, 0}, Color::yellow(), "Unlit/Color")->setLayer(9);
    // Only this camera sees the cube's layer, and the main camera's mask is empty. Yellow or blue
    // on the screen can therefore have come only by way of the texture.
    mirror->setCullingMask(Layers::bit(9));
    Camera::main()->setCullingMask(0);  // the main camera shows only its background and the interface

    Canvas* canvas = addCanvas();
    // The picture covers 200 by 200 pixels from the bottom-left corner of the screen. Its middle
    // is thus 100 right and 100 up, and x = 300 lies outside it.
    addElement(&canvas->gameObject(), "Picture", {0, 0}, {200, 200}).gameObject().addComponent<RawImage>()->setTexture(texture);
    const RgbaImage image = draw();
    EXPECT_TRUE(near(image.at(10, kH - 10), rgb(0, 0, 1)));                       // the texture's background
    EXPECT_TRUE(near(image.at(100, kH - 100), Color32::fromColor(Color::yellow())));  // the cube in its middle
    EXPECT_TRUE(near(image.at(300, kH - 100), rgb(0, 0, 0)));                      // the screen outside the picture
    EXPECT_TRUE(texture->isCreated());
}

// Draws a plain background and compares its centre and corner after grading: exposure and
// saturation must change both alike, the vignette only the corner. The frame's statistics tell
// whether the grading step ran at all, which the pixels alone cannot show for a neutral grade.
TEST_F(RendererTest, TheMainCamerasColourGradeChangesThePicture) {
    struct Case {
        const char* what;
        bool layer;
        float exposure, saturation, vignette;
        Color32 centre, corner;
        bool graded;  // a grade that changes nothing is skipped
    };
    const Color32 orange = rgb(0.8f, 0.4f, 0.2f);
    // Exposure counts in stops, so one stop doubles each channel: 0.8, 0.4, 0.2 becomes 1.6, 0.8,
    // 0.4, and the red is cut off at 1. The first case asks for the same exposure but has its
    // layer switched off, so the orange must come through untouched.
    const Case cases[] = {{"without a post-processing layer", false, 1.0f, 1.0f, 0.0f, orange, orange, false},
                          {"one stop brighter", true, 1.0f, 1.0f, 0.0f, rgb(1.0f, 0.8f, 0.4f), rgb(1.0f, 0.8f, 0.4f), true},
                          {"no saturation", true, 0.0f, 0.0f, 0.0f, rgb(0.4862f, 0.4862f, 0.4862f), rgb(0.4862f, 0.4862f, 0.4862f), true},
                          {"a full vignette", true, 0.0f, 1.0f, 1.0f, orange, rgb(0, 0, 0), true},
                          {"a neutral grade", true, 0.0f, 1.0f, 0.0f, orange, orange, false}};
    Camera* camera = frontCamera({0.8f, 0.4f, 0.2f, 1.0f});
    auto* layer = camera->gameObject().addComponent<PostProcessLayer>();
    auto* volume = world.create("Volume")->addComponent<PostProcessVolume>();
    volume->setIsGlobal(true);
    PostProcessProfile& profile = volume->profile();
    // Both effects stay enabled through all the cases. The neutral case therefore shows that the
    // grade is skipped because of its values (exposure 0, saturation 1, vignette 0), not because
    // the effects are off.
    profile.colorGrading.enabled = true;
    profile.vignette.enabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->setEnabled(c.layer);
        profile.colorGrading.exposure.set(c.exposure);
        profile.colorGrading.saturation.set(c.saturation);
        profile.vignette.intensity.set(c.vignette);
        const RgbaImage image = draw();
        EXPECT_EQ(renderer->lastFrameStats().colorGraded, c.graded);
        EXPECT_TRUE(near(centre(image), c.centre, 4));
        EXPECT_TRUE(near(image.at(0, 0), c.corner, 4));
    }
}

// Builds up in three draws on one wall: a lamp in reach, the same lamp masked off, then fog over
// everything. Each step keeps the settings of the one before, so their order matters.
TEST_F(RendererTest, LitSurfacesTakeTheirLightsAmbientAndFog) {
    frontCamera(Color::black());
    auto& look = RenderSettings::current();
    // A flat ambient light gives unlit parts a known colour: 0.1 on a white wall reads back as
    // about 26 in each channel.
    look.setAmbientMode(RenderSettings::AmbientMode::Flat);
    look.setAmbientLight({0.1f, 0.1f, 0.1f, 1.0f});
    // A wall facing the camera, lit from the left by a point light that reaches only its left half.
    GameObject* wall = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    wall->transform().setLocalScale({8, 5, 1});
    GameObject* lamp = world.create("Lamp");
    lamp->transform().setPosition({-2.5f, 0, -0.5f});
    auto* light = lamp->addComponent<Light>();
    light->setType(Light::Type::Point);
    // The lamp hangs 0.5 in front of the wall, so a range of 2.5 reaches sqrt(2.5² - 0.5²) = 2.45
    // along it. From x = -2.5 that ends at about -0.05, just short of the middle.
    light->setRange(2.5f);
    light->setColor(Color::red());

    RgbaImage image = draw();
    const Color32 lit = image.at(kW / 2 - 120, kH / 2), unlit = image.at(kW / 2 + 120, kH / 2);
    EXPECT_GT(lit.r, 120);
    // The lamp is pure red and adds nothing to green, which stays near the ambient 26. A higher
    // value would mean the light's colour was lost.
    EXPECT_LT(lit.g, 40);
    EXPECT_TRUE(near(unlit, rgb(0.1f, 0.1f, 0.1f), 3));  // only the ambient light

    light->setCullingMask(~Layers::bit(0));  // the wall is on layer 0
    image = draw();
    EXPECT_TRUE(near(image.at(kW / 2 - 120, kH / 2), rgb(0.1f, 0.1f, 0.1f), 3));

    // Linear fog that is complete before the wall: the wall shows the fog's colour.
    look.setFog(true);
    look.setFogMode(RenderSettings::FogMode::Linear);
    // With the end at 4 and the wall 5 away, the fog has already reached full strength there and
    // neither the wall's colour nor its light may show through.
    look.setFogStartDistance(1.0f);
    look.setFogEndDistance(4.0f);
    look.setFogColor(Color::magenta());
    image = draw();
    EXPECT_TRUE(near(centre(image), rgb(1, 0, 1), 3));
}

// A material that shows back faces lights each side from its own side: the back of a quad, turned
// away from the camera, is bright under a sun behind the camera and dark under one behind the quad.
TEST_F(RendererTest, TwoSidedSurfacesAreLitOnTheSideTheLightFalls) {
    frontCamera(Color::black());
    auto& look = RenderSettings::current();
    look.setAmbientMode(RenderSettings::AmbientMode::Flat);
    look.setAmbientLight({0.1f, 0.1f, 0.1f, 1.0f});
    GameObject* sheet = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    sheet->transform().setLocalScale({3, 3, 1});
    sheet->transform().setEulerAngles({0, 180, 0});  // its back towards the camera
    // Zero turns culling off. With back faces culled the sheet would vanish from this side, and
    // the centre would show the black background.
    sheet->getComponent<MeshRenderer>()->sharedMaterialAt(0)->setFloat("_Cull", 0.0f);
    GameObject* sun = addDirectionalLight({0, 0, 0});  // shining along +z, from the camera's side
    // The sheet's front normal points away from this sun. Shading by that normal alone would leave
    // the visible side with ambient light only, so a bright centre proves the normal is turned for
    // back faces.
    EXPECT_GT(centre(draw()).r, 200);
    sun->transform().setEulerAngles({0, 180, 0});  // from behind the sheet, onto its front
    // The light now falls on the far side and must not leak through: the side in view keeps only
    // the ambient 0.1.
    EXPECT_TRUE(near(centre(draw()), rgb(0.1f, 0.1f, 0.1f), 3));
}

// Draws each light alone, then several mixes, and expects each mix to equal the sum of its lights
// drawn alone. The check needs no lighting formula of its own, only that light adds up until a
// channel is full.
TEST_F(RendererTest, EveryMixOfLightKindsAddsUpToItsLightsAlone) {
    frontCamera(Color::black());
    auto& look = RenderSettings::current();
    look.setAmbientMode(RenderSettings::AmbientMode::Flat);
    // Ambient light has to be black here. It would be part of each picture drawn alone, so a sum
    // over three lights would count it three times while the mix holds it once.
    look.setAmbientLight(Color::black());
    GameObject* wall = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    wall->transform().setLocalScale({8, 5, 1});
    // Each light its own colour, so a light taking another's slot shows as a wrong colour.
    auto lamp = [&](const char* name, Light::Type type, const Vector3& at, const Vector3& euler, const Color& color) {
        GameObject* object = world.create(name);
        object->transform().setPosition(at);
        object->transform().setEulerAngles(euler);
        auto* light = object->addComponent<Light>();
        light->setType(type);
        light->setColor(color);
        // Intensity, range and cone are the same for all the lamps, so the calls below differ only
        // in kind, place, direction and colour.
        light->setIntensity(1.5f);
        light->setRange(5.0f);
        light->setSpotAngle(60.0f);
        return light;
    };
    Light* const point = lamp("Point", Light::Type::Point, {-1, 0, -1}, {0, 0, 0}, {1, 0, 0, 1});
    Light* const spot = lamp("Spot", Light::Type::Spot, {1, 0, -2}, {0, 0, 0}, {0, 1, 0, 1});
    Light* const sun = lamp("Sun", Light::Type::Directional, {0, 0, 0}, {0, 0, 0}, {0, 0, 0.25f, 1});
    // Turned 40° so that it meets the wall at a slant, unlike the other sun. Its weak grey touches
    // all three channels, and leaves room before they are full.
    Light* const lowSun = lamp("Low Sun", Light::Type::Directional, {0, 0, 0}, {0, 40, 0}, {0.15f, 0.15f, 0.15f, 1});
    const std::vector<Light*> all = {point, spot, sun, lowSun};
    // One sample on each side of the middle and one in it, so lights that fall unevenly on the
    // wall are compared at more than one strength.
    const std::array<std::pair<int, int>, 3> pixels = {{{kW / 2 - 60, kH / 2}, {kW / 2, kH / 2}, {kW / 2 + 60, kH / 2}}};
    using Samples = std::array<Color32, 3>;
    auto drawWith = [&](const std::vector<Light*>& on) {
        // Switches each light on or off on every call, so a draw never depends on which mix came
        // before. The order of the lights within a mix does not matter here.
        for (Light* light : all) light->setEnabled(std::find(on.begin(), on.end(), light) != on.end());
        const RgbaImage image = draw();
        Samples samples;
        for (size_t i = 0; i < pixels.size(); ++i) samples[i] = image.at(pixels[i].first, pixels[i].second);
        return samples;
    };
    std::map<const Light*, Samples> alone;
    for (Light* light : all) {
        alone[light] = drawWith({light});
        const Color32 c = alone[light][1];
        // A light that failed to draw would add zero to both sides of the later comparison and go
        // unnoticed. This makes sure each one is really seen.
        EXPECT_GT(std::max({c.r, c.g, c.b}), 25) << light->gameObject().name() << " lights the wall";
    }
    EXPECT_GT(alone[point][0].r, alone[point][2].r);  // the point light is left of the middle
    EXPECT_GT(alone[spot][2].g, alone[spot][0].g);    // the spot right of it

    // The mixes vary how many lights of each kind are on together, from one point light with one
    // spot up to all four lights.
    const std::vector<std::vector<Light*>> mixes = {
        {point, spot}, {sun, point}, {sun, spot}, {sun, point, spot}, {point, spot, sun, lowSun}, {lowSun, spot, sun}};
    for (const std::vector<Light*>& mix : mixes) {
        std::string names;
        for (const Light* light : mix) names += light->gameObject().name() + " ";
        SCOPED_TRACE(names);
        const Samples together = drawWith(mix);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Summed as int because the total can pass 255: 200 + 100 must become 255, as a full
            // channel does in the picture, whereas a byte would wrap to 44.
            int r = 0, g = 0, b = 0;
            for (const Light* light : mix) {
                r += alone[light][i].r;
                g += alone[light][i].g;
                b += alone[light][i].b;
            }
            // Each picture drawn alone was rounded to whole bytes. With up to four of them in a
            // sum, the small errors add up, which the tolerance of 4 allows for.
            EXPECT_TRUE(near(together[i], Color32{static_cast<uint8_t>(std::min(r, 255)), static_cast<uint8_t>(std::min(g, 255)),
                                                  static_cast<uint8_t>(std::min(b, 255))},
                             4))
                << "at pixel " << pixels[i].first;
        }
    }
}

// A white surface seen through black fog reads back as exactly the share of it that is still
// visible, so each channel can be compared with the curve's value directly.
TEST_F(RendererTest, FogHidesSurfacesByItsModesCurve) {
    struct Case {
        const char* what;
        RenderSettings::FogMode mode;
        float visible;  // of a surface 5 away: start 1, end 9, density 0.15
        const char* shader;
    };
    // Linear fog leaves (9 - 5) / (9 - 1) = 0.5. The exponential modes use density times distance,
    // 0.15 * 5 = 0.75: exp(-0.75) is about 0.47, and exp(-0.75²) about 0.57.
    const Case cases[] = {
        {"linear, lit", RenderSettings::FogMode::Linear, 0.5f, Material::kDefaultShader},
        {"linear, unlit", RenderSettings::FogMode::Linear, 0.5f, "Unlit/Color"},
        {"exponential", RenderSettings::FogMode::Exponential, std::exp(-0.75f), "Unlit/Color"},
        {"exponential squared", RenderSettings::FogMode::ExponentialSquared, std::exp(-0.75f * 0.75f), "Unlit/Color"},
    };
    frontCamera(Color::black());
    auto& look = RenderSettings::current();
    look.setAmbientMode(RenderSettings::AmbientMode::Flat);
    // Full ambient light makes the lit wall as white as the unlit ones without any lamp, so the
    // same expected values hold for both shaders.
    look.setAmbientLight(Color::white());
    look.setFog(true);
    look.setFogStartDistance(1.0f);
    look.setFogEndDistance(9.0f);
    look.setFogDensity(0.15f);
    look.setFogColor(Color::black());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look.setFogMode(c.mode);
        GameObject* wall = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white(), c.shader);
        wall->transform().setLocalScale({8, 5, 1});
        EXPECT_TRUE(near(centre(draw()), rgb(c.visible, c.visible, c.visible), 3));
        // Each case adds its own wall in the same place. The used one is hidden so that it does
        // not draw over or under the next.
        wall->setActive(false);
    }
}

TEST_F(RendererTest, TransparentMaterialsBlendOverWhatIsBehind) {
    frontCamera(Color::black());
    addShape(PrimitiveType::Cube, {0, 0, 1}, Color::blue(), "Unlit/Color")->transform().setLocalScale({3, 3, 1});
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    // Half of the white pane plus half of the blue behind it: red and green become 0.5 * 1 + 0.5 *
    // 0 = 0.5, and blue stays 0.5 + 0.5 = 1.
    glass->setColor({1.0f, 1.0f, 1.0f, 0.5f});
    // The transparent queue draws after the opaque cube. Drawn before it, the pane would have only
    // the black background to blend with.
    glass->setRenderQueue(Shader::kTransparentQueue);
    GameObject* pane = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    pane->getComponent<MeshRenderer>()->setSharedMaterial(glass);
    EXPECT_TRUE(near(centre(draw()), rgb(0.5f, 0.5f, 1.0f), 3));
}

TEST_F(RendererTest, TexturesShowTheirRowsFromTheBottom) {
    frontCamera(Color::black());
    auto texture = std::make_shared<Texture2D>(2, 2);
    const Color32 red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    ASSERT_TRUE(texture->setPixels({red, green, blue, white}));  // bottom row first
    // Point filtering keeps the four texels as plain squares. Smoothing a 2 by 2 texture would mix
    // the colours across the board.
    texture->setFilterMode(Texture::FilterMode::Point);
    GameObject* board = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white(), "Unlit/Texture");
    board->getComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(texture);
    board->transform().setLocalScale({2, 2, 1});
    const RgbaImage image = draw();
    // The board reaches 1 unit from its middle, about 0.35 of the half height of the view. Half of
    // that, taken in both directions, lands in the middle of each texel.
    const int half = static_cast<int>(1.0f / (5.0f * std::tan(mathf::deg2Rad * 30.0f)) * kH / 2) / 2;  // a quarter of the board
    EXPECT_TRUE(near(image.at(kW / 2 - half, kH / 2 + half), red));    // bottom-left
    EXPECT_TRUE(near(image.at(kW / 2 + half, kH / 2 + half), green));  // bottom-right
    EXPECT_TRUE(near(image.at(kW / 2 - half, kH / 2 - half), blue));   // top-left
    EXPECT_TRUE(near(image.at(kW / 2 + half, kH / 2 - half), white));  // top-right
}

TEST_F(RendererTest, ParticlesShowAsCameraFacingSpots) {
    frontCamera(Color::black());
    GameObject* emitter = world.create("Sparks");
    auto* sparks = emitter->addComponent<ParticleSystem>();
    // The system must not start by itself: only the three particles emitted by hand may exist when
    // they are counted.
    sparks->setPlayOnAwake(false);
    sparks->setStartSpeed(0.0f);
    // With no speed and no radius all three particles stay on the emitter, which is at the origin
    // and so in the middle of the picture.
    sparks->setShapeRadius(0.0f);
    sparks->setStartSize(1.5f);
    sparks->setStartColor(Color::cyan());
    sparks->emit(3);
    const RgbaImage image = draw();
    EXPECT_EQ(renderer->lastFrameStats().particles, 3);
    EXPECT_TRUE(near(centre(image), rgb(0, 1, 1), 6));
    // A spot 1.5 wide reaches 0.75 from the middle, about 0.13 of the picture's height, so 100
    // pixels to the side is still background.
    EXPECT_TRUE(near(image.at(kW / 2 + 100, kH / 2), rgb(0, 0, 0)));
}

TEST_F(RendererTest, MeshesLoadedFromFilesDraw) {
    frontCamera(Color::black());
    const MeshLoad crystal = ObjMeshLoader::load(sdl_gl_test::sourceDir() + "/content/meshes/crystal.obj");
    // Stops the test here when the file cannot be read, since the mesh is used below.
    ASSERT_TRUE(crystal.ok()) << crystal.error;
    GameObject* object = addShape(PrimitiveType::Cube, {0, -1, 0}, Color::white());
    // Swaps the mesh of a ready-made shape, which keeps the cube's renderer and white material for
    // the loaded one.
    object->getComponent<MeshFilter>()->setSharedMesh(crystal.mesh);
    object->transform().setLocalScale({2, 2, 2});
    addDirectionalLight({30, 20, 0});
    const RgbaImage image = draw();
    const Color32 middle = centre(image);
    // The brightness depends on how the faces lie to the light, so only a loose lower bound on the
    // three channels together is checked.
    EXPECT_GT(middle.r + middle.g + middle.b, 150);  // lit faces, not the black background
    EXPECT_TRUE(near(image.at(kW / 2 + 150, kH / 2), rgb(0, 0, 0)));
}

TEST_F(RendererTest, TheSkyShowsItsColoursAboveAndBelowTheHorizon) {
    Camera* camera = frontCamera();
    // No shape is added, so the whole picture is sky. The camera looks level, which puts the
    // horizon on the middle row.
    camera->setClearFlags(Camera::ClearFlags::Skybox);
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->setColor("_SkyColor", Color::blue());
    sky->setColor("_HorizonColor", Color::white());
    sky->setColor("_GroundColor", Color::green());
    RenderSettings::current().setSkybox(sky);
    const RgbaImage image = draw();
    // A 60° view reaches only about 30° above the horizon at its top edge, where white may still
    // be mixed into the blue. Hence the far wider tolerance than for the ground and the horizon.
    EXPECT_TRUE(near(image.at(kW / 2, 2), rgb(0, 0, 1), 40));
    EXPECT_TRUE(near(image.at(kW / 2, kH - 2), rgb(0, 1, 0), 3));
    EXPECT_TRUE(near(image.at(kW / 2, kH / 2), rgb(1, 1, 1), 3));
}

// Lays four elements out in separate parts of the screen, so that one draw can check a plain, a
// half-transparent and a partly filled image as well as a text.
TEST_F(RendererTest, InterfaceImagesAndLabelsDrawOverTheScene) {
    frontCamera(Color::black());
    // Large enough to fill the whole view, so wherever the interface leaves the scene open the
    // picture is red.
    addShape(PrimitiveType::Cube, {0, 0, 0}, Color::red(), "Unlit/Color")->transform().setLocalScale({20, 20, 1});
    Canvas* canvas = addCanvas();
    auto* panel = addElement(&canvas->gameObject(), "Panel", {0, 0}, {kW / 2.0f, kH / 2.0f}).gameObject().addComponent<Image>();
    panel->setColor(Color::green());
    auto* faded = addElement(&canvas->gameObject(), "Faded", {kW / 2.0f, 0}, {kW / 2.0f, kH / 2.0f}).gameObject().addComponent<Image>();
    faded->setColor({1, 1, 1, 0.5f});
    // A radial fill, half way round clockwise from the bottom: the left half of its box.
    auto* dial = addElement(&canvas->gameObject(), "Dial", {0, kH - 100.0f}, {100, 100}).gameObject().addComponent<Image>();
    dial->setColor(Color::blue());
    dial->setType(Image::Type::Filled);
    dial->setFillMethod(Image::FillMethod::Radial360);
    dial->setFillAmount(0.5f);
    auto* label = addElement(&canvas->gameObject(), "Label", {kW - 200.0f, kH - 60.0f}, {200, 60}).gameObject().addComponent<Text>();
    label->setText("ABC");
    label->setFontSize(40);
    label->setAlignment(TextAnchor::MiddleCenter);

    const RgbaImage image = draw();
    EXPECT_TRUE(near(image.at(20, kH - 20), rgb(0, 1, 0)));                  // the panel, bottom-left
    EXPECT_TRUE(near(image.at(kW - 20, kH - 20), rgb(1, 0.5f, 0.5f), 3));    // white at half over the red cube
    EXPECT_TRUE(near(image.at(25, 50), rgb(0, 0, 1)));                       // the dial's left half
    EXPECT_TRUE(near(image.at(75, 50), rgb(1, 0, 0)));                       // its right half is not filled
    // The label is the only text in the scene, so the count is just its three letters.
    EXPECT_EQ(renderer->lastFrameStats().glyphs, 3);
    int whiteInLabel = 0, whiteOutside = 0;
    for (int y = 0; y < 60; ++y) {
        // Looks at green because the red scene has none: a pixel above 200 can only belong to the
        // white letters. The label's box is the top 60 rows of the last 200 columns.
        for (int x = kW - 200; x < kW; ++x) whiteInLabel += image.at(x, y).g > 200;
    }
    for (int y = 60; y < 120; ++y) {
        // The 60 rows just below the box must hold no part of the text. Should the faded panel
        // reach into them, its green of about 128 stays under the limit and is not counted.
        for (int x = kW - 200; x < kW; ++x) whiteOutside += image.at(x, y).g > 200;
    }
    EXPECT_GT(whiteInLabel, 300);
    EXPECT_EQ(whiteOutside, 0);
}

// Drives the renderer as a system of the engine, through whole frames, where the other tests here
// call draw() themselves.
TEST_F(RendererTest, TheFrameStepDrawsAndCapturesTheRequestedFrame) {
    frontCamera(Color::red());
    world.engine().addSystem(renderer.get());
    world.step();
    EXPECT_TRUE(renderer->capturedImage().empty());  // nothing asked for
    // The request has to come before the step that is to be captured, and it gives the picture a
    // size of its own, apart from the window's.
    renderer->captureNextFrame(64, 32);
    world.step();
    const RgbaImage& picture = renderer->capturedImage();
    // The size is asserted first because the pixel read below is only inside a picture of at least
    // this size.
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 32);
    EXPECT_TRUE(near(picture.at(32, 16), rgb(1, 0, 0)));
    // The engine was handed a bare pointer, so the renderer is taken out again before the fixture
    // can destroy it.
    world.engine().removeSystem(renderer.get());
}

// Without fonts from the wiring (this world has no content folder) the renderer reads its own and
// installs them while it lives; fonts the wiring gave are left as they are.
TEST_F(RendererTest, TheRendererBringsFontsOnlyWhenTheWiringGaveNone) {
    const FontLibrary* own = FontLibrary::shared();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->find(FontLibrary::kDefaultFamily, FontFace::BoldItalic), nullptr);
    // Destroying the renderer takes its fonts away with it, so the pointer held in own must not be
    // used after this.
    renderer.reset();
    ASSERT_NE(FontLibrary::shared(), nullptr);
    EXPECT_TRUE(FontLibrary::shared()->empty());  // the wiring's empty library is back

    FontLibrary given;
    std::string error;
    ASSERT_TRUE(given.loadContentFonts(sdl_gl_test::sourceDir() + "/content/fonts", error)) << error;
    // Declared after the library it installs, so it is destroyed first and the shared slot is
    // restored before the library goes.
    ScopedService<const FontLibrary> installed(FontLibrary::sharedSlot(), given);
    RendererOptions options;
    options.fontFile = "/no/such/font.ttf";  // never read: the wiring's fonts are there
    renderer = GlRenderer::create(*sdl_gl_test::testWindow(nullptr), options, error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_EQ(FontLibrary::shared(), &given);
    // The renderer belongs to the fixture and would outlive this test's local library. It is
    // destroyed here, while the fonts it found are still installed.
    renderer.reset();
}

// The scene wipe: an image whose material has the "UI/SceneWipe" shader covers its rectangle by the
// material's "_Progress" (0 all, 1 none) along the look "_Direction" names.
TEST_F(RendererTest, TheSceneWipeCoversByItsProgressAndDirection) {
    // Points of the screen as fractions from its bottom-left, and whether the cover hides each.
    struct Point {
        float x, y;
        bool covered;
    };
    struct Case {
        float progress;
        float direction;
        std::vector<Point> points;
    };
    // The half-way cases sample on both sides of the wipe's edge but not on it: at 0.3 and 0.7 the
    // answer is clear, while at 0.5 a soft edge could give either.
    const Case cases[] = {
        {0.0f, 0, {{0.1f, 0.5f, true}, {0.5f, 0.5f, true}, {0.9f, 0.9f, true}}},
        {1.0f, 0, {{0.1f, 0.5f, false}, {0.5f, 0.5f, false}, {0.9f, 0.9f, false}}},
        // From the left: the left third is open, the right third covered.
        {0.5f, 0, {{0.1f, 0.5f, false}, {0.3f, 0.5f, false}, {0.7f, 0.5f, true}, {0.9f, 0.5f, true}}},
        // From the right.
        {0.5f, 1, {{0.1f, 0.5f, true}, {0.3f, 0.5f, true}, {0.7f, 0.5f, false}, {0.9f, 0.5f, false}}},
        // A ring opening from the centre.
        {0.5f, 4, {{0.5f, 0.5f, false}, {0.05f, 0.05f, true}, {0.95f, 0.95f, true}}},
    };
    frontCamera(Color::black());
    // Fills the view with red, so each point is either the green cover or the red scene.
    addShape(PrimitiveType::Cube, {0, 0, 0}, Color::red(), "Unlit/Color")->transform().setLocalScale({20, 20, 1});
    Canvas* canvas = addCanvas();
    auto* cover = addElement(&canvas->gameObject(), "Cover", {0, 0}, {static_cast<float>(kW), static_cast<float>(kH)})
                      .gameObject()
                      .addComponent<Image>();
    cover->setColor(Color::green());
    auto wipe = std::make_shared<Material>("UI/SceneWipe");
    cover->setMaterial(wipe);
    for (const Case& c : cases) {
        // The image was given this same material once, before the loop. Changing its values is
        // enough for the next draw to show them.
        wipe->setFloat("_Progress", c.progress);
        wipe->setFloat("_Direction", c.direction);
        const RgbaImage image = draw();
        for (const Point& p : c.points) {
            // The points count y from the bottom and the image's rows from the top, so y is turned
            // over: 0.9 up the screen is row 0.1 * kH.
            const Color32 seen = image.at(static_cast<int>(p.x * kW), static_cast<int>((1 - p.y) * kH));
            EXPECT_TRUE(near(seen, p.covered ? rgb(0, 1, 0) : rgb(1, 0, 0)))
                << "progress " << c.progress << " direction " << c.direction << " at " << p.x << ", " << p.y;
        }
    }
}
