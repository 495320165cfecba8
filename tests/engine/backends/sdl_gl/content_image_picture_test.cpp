// Pictures of the content folder reach the screen: a texture asset read from a PNG and the sprites
// cut from it draw their own pixels, not white.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/blueprint.h"
#include "engine/assets/content_file.h"
#include "engine/assets/png_file.h"
#include "engine/core/transform.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_asset.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"
#include "tests/engine/platform/temp_folder.h"

using namespace engine;
using sdl_gl_test::near;
using sdl_gl_test::rgb;

namespace {

constexpr int kW = sdl_gl_test::RenderTest::kWidth;
constexpr int kH = sdl_gl_test::RenderTest::kHeight;

class ContentImagePictureTest : public sdl_gl_test::RenderTest {
protected:
    // A 4 × 2 sheet of two 2 × 2 cells: orange on the left, teal on the right.
    void SetUp() override {
        RenderTest::SetUp();
        RgbaImage sheet(4, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const std::uint8_t cell[2][4] = {{255, 128, 0, 255}, {0, 160, 160, 255}};
                std::copy(cell[x / 2], cell[x / 2] + 4, &sheet.pixels[(static_cast<size_t>(y) * 4 + static_cast<size_t>(x)) * 4]);
            }
        }
        std::filesystem::create_directories(folder / "images");
        std::string error;
        ASSERT_TRUE(writePng((folder / "images/cells.png").string(), sheet, error)) << error;
        folder.write("assets/textures/cells.json", R"({"image": "images/cells.png", "filter": "Point"})");
        folder.write("assets/sprites/orange.json", R"({"texture": {"asset": "textures/cells"}, "rect": [0, 0, 2, 2]})");
        folder.write("assets/sprites/teal.json", R"({"texture": {"asset": "textures/cells"}, "rect": [2, 0, 2, 2]})");
    }

    platform_test::TempFolder folder;
};

TEST_F(ContentImagePictureTest, ContentSpritesInImagesAndAContentTextureOnAQuadDrawTheirPixels) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    AssetDatabase content(folder.path(), world.services().types());
    const SpriteAsset* orange = content.load<SpriteAsset>("sprites/orange");
    const SpriteAsset* teal = content.load<SpriteAsset>("sprites/teal");
    const TextureAsset* cells = content.load<TextureAsset>("textures/cells");
    ASSERT_TRUE(orange && teal && cells);

    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    // The whole sheet on a quad in the middle of the picture: orange left, teal right.
    GameObject* board = addShape(PrimitiveType::Quad, {0, 0, 0}, Color::white(), "Unlit/Texture");
    board->getComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(cells->texture());
    board->transform().setLocalScale({2, 1, 1});
    Canvas* canvas = addCanvas();
    auto* left = addElement(&canvas->gameObject(), "Orange", {0, 0}, {80, 80}).gameObject().addComponent<Image>();
    left->setSprite(orange->sprite());
    auto* right = addElement(&canvas->gameObject(), "Teal", {kW - 80.0f, 0}, {80, 80}).gameObject().addComponent<Image>();
    right->setSprite(teal->sprite());

    const RgbaImage image = draw();
    const Color32 orangeColour{255, 128, 0, 255}, tealColour{0, 160, 160, 255};
    EXPECT_TRUE(near(image.at(40, kH - 40), orangeColour));      // each image shows its own cell only
    EXPECT_TRUE(near(image.at(kW - 40, kH - 40), tealColour));
    EXPECT_TRUE(near(image.at(kW / 2 - 20, kH / 2), orangeColour));  // and the quad the whole sheet
    EXPECT_TRUE(near(image.at(kW / 2 + 20, kH / 2), tealColour));
    EXPECT_TRUE(near(image.at(kW / 2, 10), rgb(0, 0, 0)));
}

// A material that content names, with a tint and a texture of the content folder, draws both on
// a quad of a scene file: the picture's cells, each tinted, not white and not the bare colour.
TEST_F(ContentImagePictureTest, AContentMaterialDrawsItsTextureTintedByItsColour) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    folder.write("assets/materials/cells.json", R"({"shader": "Unlit/Texture", "colors": {"_Color": [1, 0.5, 1, 1]},
        "textures": {"_MainTex": {"asset": "textures/cells"}}})");
    AssetDatabase content(folder.path(), world.services().types());
    const ContentFile file = parseContent(R"({"objects": [{"name": "Board", "scale": [2, 1, 1], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Quad"}},
        {"type": "MeshRenderer", "fields": {"materials": [{"asset": "materials/cells"}]}}]}]})");
    ASSERT_TRUE(file.ok()) << file.error;
    ContentErrors errors;
    auto blueprint = compileBlueprint(content, file.root, BlueprintKind::Scene, "board.json", file.document, errors);
    for (const ContentError& error : errors) ADD_FAILURE() << error.text();
    ASSERT_NE(blueprint, nullptr);
    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    world.engine().beginActivationBatch();
    buildBlueprint(*blueprint, world.scene(), nullptr, content);
    world.engine().endActivationBatch();
    const MeshRenderer* board = world.scene().find("Board")->getComponent<MeshRenderer>();
    ASSERT_EQ(board->sharedMaterial(), content.load<MaterialAsset>("materials/cells")->material().get());

    const RgbaImage image = draw();
    EXPECT_TRUE(near(image.at(kW / 2 - 20, kH / 2), rgb(1.0f, 64.0f / 255.0f, 0.0f), 4));       // orange, green halved
    EXPECT_TRUE(near(image.at(kW / 2 + 20, kH / 2), rgb(0.0f, 80.0f / 255.0f, 160.0f / 255.0f), 4));  // teal, green halved
    EXPECT_TRUE(near(image.at(kW / 2, 10), rgb(0, 0, 0)));
}

// The game's own gem icon, from the committed sheet, draws gold in an interface image.
TEST_F(ContentImagePictureTest, TheGemIconOfTheGameDrawsItsGold) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    const SpriteAsset* gem = content.load<SpriteAsset>("sprites/gem");
    ASSERT_NE(gem, nullptr);
    addCamera({0, 0, -5}, {0, 0, 0}, Color::black());
    Canvas* canvas = addCanvas();
    auto* icon = addElement(&canvas->gameObject(), "Gem", {kW / 2.0f - 64, kH / 2.0f - 64}, {128, 128}).gameObject().addComponent<Image>();
    icon->setSprite(gem->sprite());

    const RgbaImage image = draw();
    const Color32 middle = image.at(kW / 2, kH / 2 + 8);  // the gem's lower facets
    EXPECT_GT(middle.r, 150);
    EXPECT_GT(middle.g, 80);
    EXPECT_LT(middle.b, 60);  // gold, not the white of a texture that never arrived
    EXPECT_TRUE(near(image.at(kW / 2 - 60, kH / 2 - 60), rgb(0, 0, 0)));  // the clear corner of its cell
}

}  // namespace
