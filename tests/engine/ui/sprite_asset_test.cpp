// Sprites named by content: a rectangle of a texture asset, counted from the picture's top-left.
#include "engine/ui/sprite_asset.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_database.h"
#include "engine/assets/check_content.h"
#include "engine/assets/png_file.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/scene_writer.h"
#include "engine/assets/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/render/texture_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Gives each test a temporary content folder with one texture asset in it, and a registry that
// knows the render and UI types. The tests add sprite and scene files as JSON text, then load them
// through a database or run the content check over the folder.
class SpriteAssetTest : public ::testing::Test {
protected:
    SpriteAssetTest() {
        registerRenderTypes(types);
        registerUiTypes(types);
        // A 64 × 32 sheet: the left half red, the right half blue, its top-right quarter white.
        RgbaImage sheet(64, 32);
        // Here y counts the picture's rows from the top, so y < 16 is the upper half.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                const Color32 c = x < 32 ? Color32{255, 0, 0, 255} : y < 16 ? Color32{255, 255, 255, 255} : Color32{0, 0, 255, 255};
                // Four bytes a pixel, row after row: pixel (40, 4) starts at (4 x 64 + 40) x 4 =
                // 1184.
                std::uint8_t* p = &sheet.pixels[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        std::filesystem::create_directories(folder / "images");
        std::string error;
        // The fatal ASSERT_ macros return from the function and so cannot be used in a
        // constructor; EXPECT_ reports the failure and goes on.
        EXPECT_TRUE(writePng((folder / "images/sheet.png").string(), sheet, error)) << error;
        folder.write("assets/textures/sheet.json", R"({"image": "images/sheet.png"})");
    }

    platform_test::TempFolder folder;
    TypeRegistry types;
};

TEST_F(SpriteAssetTest, ARectangleOfTheSheetCountedFromItsTopLeft) {
    folder.write("assets/sprites/corner.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [32, 0, 32, 16], "pivot": [0, 1]})");
    folder.write("assets/sprites/whole.json", R"({"texture": {"asset": "textures/sheet"}})");
    AssetDatabase database(folder.path(), types);
    // Turns off the logging only: errors are still collected in errors(), which is read at the
    // end.
    database.setLogErrors(false);

    const SpriteAsset* corner = database.load<SpriteAsset>("sprites/corner");
    ASSERT_NE(corner, nullptr);
    const std::shared_ptr<const Sprite> sprite = corner->sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "corner");
    EXPECT_EQ(sprite->source, corner);
    // Compares pointers: the sprite and the texture asset share one texture object.
    EXPECT_EQ(sprite->texture, database.load<TextureAsset>("textures/sheet")->texture());
    // The top-right quarter of the picture is the top-right of the texture, whose rows go up.
    EXPECT_EQ(sprite->textureRect, (Rect{32, 16, 32, 16}));
    // The y of the rectangle is turned over, 32 - 0 - 16 = 16. Divided by the sheet's 64 x 32,
    // each of the four values becomes 0.5.
    EXPECT_EQ(sprite->uvRect(), (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(sprite->pivot, (Vector2{0, 1}));
    // The cast is not checked at run time; it relies on this texture being a Texture2D.
    auto* texture = static_cast<const Texture2D*>(sprite->texture.get());
    // Row 20 from the bottom is row 31 - 20 = 11 of the picture from the top, inside the white
    // quarter.
    EXPECT_EQ(texture->getPixel(40, 20), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(corner->sprite(), sprite);  // made once, then shared

    // Without a rect the sprite covers the whole texture.
    const SpriteAsset* whole = database.load<SpriteAsset>("sprites/whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->sprite()->uvRect(), (Rect{0, 0, 1, 1}));
    EXPECT_TRUE(database.errors().empty());
}

// Found by the content check, each naming the file and the field, before anything is played.
TEST_F(SpriteAssetTest, BadRectanglesTexturesAndPicturesAreFoundByTheCheck) {
    // Valid, and so absent from the expected errors; kind.json needs it to name a sprite where a
    // texture belongs.
    folder.write("assets/sprites/good.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [0, 0, 32, 32]})");
    // 40 + 32 = 72 goes past the sheet's width of 64, while 8 + 16 = 24 still fits its height.
    folder.write("assets/sprites/outside.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [40, 8, 32, 16]})");
    folder.write("assets/sprites/above.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [0, -1, 8, 8]})");
    folder.write("assets/sprites/flat.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [0, 0, 0, 8]})");
    folder.write("assets/sprites/three.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [0, 0, 8]})");
    folder.write("assets/sprites/halfpixel.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [0.5, 0, 8, 8]})");
    folder.write("assets/sprites/kind.json", R"({"texture": {"asset": "sprites/good"}})");
    folder.write("assets/sprites/bare.json", R"({"rect": [0, 0, 8, 8]})");
    folder.write("assets/sprites/lost.json", R"({"texture": {"asset": "textures/lost"}})");
    // One fault is reported twice: at this texture, whose picture does not exist, and at the
    // sprite that uses it.
    folder.write("assets/textures/lost.json", R"({"image": "images/lost.png"})");

    const ContentCheck check = checkContent(folder.path(), types);
    // generic_string() writes forward slashes on every platform, which is the form the error texts
    // are compared in.
    auto file = [&](const std::string& name) { return (folder.path() / "assets" / name).generic_string(); };
    std::vector<std::string> texts;
    for (const ContentError& error : check.errors) texts.push_back(error.text());
    // The order matters too: the errors come sorted by file path, sprites before textures.
    // Comparing whole lists makes an extra error fail the test as well as a missing one.
    const std::vector<std::string> expected = {
        file("sprites/above.json") + ": rect: the rectangle [0, -1, 8, 8] leaves the texture textures/sheet (64 x 32 pixels)",
        file("sprites/bare.json") + ": texture: is not set, and sprites assets need it",
        file("sprites/flat.json") + ": rect: a sprite's rectangle needs a width and a height above 0, got 0 x 8",
        file("sprites/halfpixel.json") + ": rect[0]: expected a whole number, got 0.5",
        file("sprites/kind.json") + ": texture: \"sprites/good\" is the wrong kind of asset for this field (it takes textures)",
        file("sprites/lost.json") + ": texture: asset \"textures/lost\" has errors",
        file("sprites/outside.json") + ": rect: the rectangle [40, 8, 32, 16] leaves the texture textures/sheet (64 x 32 pixels)",
        file("sprites/three.json") + ": rect: a sprite's rectangle is [x, y, width, height], got 3 numbers",
        file("textures/lost.json") + ": image: no picture \"images/lost.png\" in the content folder (" +
            folder.path().generic_string() + ")",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(check.ok());
}

// An image in a scene names its sprite, and a written scene names it the same way again.
TEST_F(SpriteAssetTest, AnImageOfASceneShowsTheSpriteItNamesAndIsWrittenBackSo) {
    folder.write("assets/sprites/corner.json", R"({"texture": {"asset": "textures/sheet"}, "rect": [32, 0, 32, 16]})");
    folder.write("scenes/Icons.json", R"({"objects": [{"name": "Icon", "components": [
        {"type": "Image", "fields": {"sprite": {"asset": "sprites/corner"}}}]},
        {"name": "Blank", "components": [{"type": "Image", "fields": {"sprite": null}}]}]})");
    // Not loaded as a scene here; it is for the content check at the end, which must refuse a
    // texture in a sprite field.
    folder.write("scenes/Wrong.json", R"({"objects": [{"name": "Icon", "components": [
        {"type": "Image", "fields": {"sprite": {"asset": "textures/sheet"}}}]}]})");
    testing_support::TestWorld world;
    // The world's registry takes the place of the fixture's, so loading, writing and checking work
    // from one set of types.
    const TypeRegistry& all = world.services().types();
    AssetDatabase database(folder.path(), all);
    database.setLogErrors(false);
    SceneManager scenes(world.engine(), database);

    scenes.loadScene("Icons");
    world.step();
    // Stops the test if the scene did not load, since the lookups below use the result of find()
    // without checking it. The first load error is printed if there is one.
    ASSERT_EQ(world.scene().name(), "Icons") << (scenes.lastErrors().empty() ? "" : scenes.lastErrors()[0].text());
    const Image* icon = world.scene().find("Icon")->getComponent<Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    // Compares pointers: the image shows the very sprite that the asset shares.
    EXPECT_EQ(icon->sharedSprite(), database.load<SpriteAsset>("sprites/corner")->sprite());
    EXPECT_EQ(world.scene().find("Blank")->getComponent<Image>()->sprite(), nullptr);
    // Holding a shared pointer keeps the sprite alive when the next scene replaces this one, so
    // the comparison after the second load is with a living object. The raw icon pointer belongs
    // to the old scene and is not used after that load.
    const std::shared_ptr<const Sprite> shown = icon->sharedSprite();

    // The live scene is written out and loaded again as a second scene, to see that both the named
    // sprite and the empty one survive the round trip.
    folder.write("scenes/Written.json", writeScene(world.scene(), all));
    scenes.loadScene("Written");
    world.step();
    ASSERT_EQ(world.scene().name(), "Written") << (scenes.lastErrors().empty() ? "" : scenes.lastErrors()[0].text());
    // The same pointer as before, so the written field led back to the same asset.
    EXPECT_EQ(world.scene().find("Icon")->getComponent<Image>()->sharedSprite(), shown);
    EXPECT_EQ(world.scene().find("Blank")->getComponent<Image>()->sprite(), nullptr);

    const ContentCheck check = checkContent(folder.path(), all);
    // Icons.json and Written.json lie in the checked folder too, so exactly one error also shows
    // that the written scene passes the check. The assertion guards the access to errors[0] as
    // well.
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_EQ(check.errors[0].text(), (folder.path() / "scenes/Wrong.json").generic_string() +
                                          ": Icon [Image].sprite: \"textures/sheet\" is the wrong kind of asset for this field (it takes sprites)");
}

}  // namespace
