// One label with every rich-text tag, drawn: colours, italic, bold, strike-through, both sprite
// tags with the game's own icons, a line break and wrapping. Each tag is checked where the label's own layout
// puts it, and the whole picture against a committed reference.
//
// To make a new reference after a deliberate change: run with KESTREL_UPDATE_PICTURES=1, look at
// the picture, and commit it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_database.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text.h"
#include "tests/engine/backends/sdl_gl/gl_test_window.h"
#include "tests/engine/backends/sdl_gl/picture_compare.h"
#include "tests/engine/backends/sdl_gl/render_test_scene.h"

using namespace engine;

namespace {

constexpr int kW = sdl_gl_test::RenderTest::kWidth;
constexpr int kH = sdl_gl_test::RenderTest::kHeight;
constexpr Vector2 kOrigin{20, 20};  // the label's lower-left corner, canvas units = pixels

class RichTextPictureTest : public sdl_gl_test::RenderTest {
protected:
    // Whether any pixel in the part of the picture a quad covers is within `tolerance` of `colour`.
    static bool quadShows(const RgbaImage& image, const UIVertex* corners, Color32 colour, int tolerance) {
        return anyPixel(image, corners, [&](Color32 c) { return static_cast<bool>(sdl_gl_test::near(c, colour, tolerance)); });
    }
    template <typename Test>
    static bool anyPixel(const RgbaImage& image, const UIVertex* corners, Test test) {
        const int x0 = static_cast<int>(kOrigin.x + corners[0].position.x), x1 = static_cast<int>(kOrigin.x + corners[2].position.x);
        const int top = kH - static_cast<int>(kOrigin.y + corners[1].position.y);
        const int bottom = kH - static_cast<int>(kOrigin.y + corners[0].position.y);
        for (int y = std::max(top, 0); y <= std::min(bottom, kH - 1); ++y) {
            for (int x = std::max(x0, 0); x <= std::min(x1, kW - 1); ++x) {
                if (test(image.at(x, y))) return true;
            }
        }
        return false;
    }
};

TEST_F(RichTextPictureTest, EveryTagDrawsWhatItSays) {
    SDL_GL_TEST_WINDOW_OR_SKIP(window);
    AssetDatabase content(sdl_gl_test::sourceDir() + "/content", world.services().types());
    const SpriteSheet* sheet = content.load<SpriteSheet>(SpriteSheet::kDefaultPath);
    ASSERT_NE(sheet, nullptr);
    ScopedService<const SpriteSheet> icons(SpriteSheet::defaultSlot(), *sheet);

    addCamera({0, 0, -5}, {0, 0, 0}, Color{0.08f, 0.08f, 0.1f, 1.0f});
    Canvas* canvas = addCanvas();
    auto* label = addElement(&canvas->gameObject(), "Label", kOrigin, {440, 230}).gameObject().addComponent<Text>();
    label->setFontSize(26);
    label->setColor({0.85f, 0.85f, 0.85f, 1.0f});
    label->setText("<color=#E18600>Orange</color> <color=#3CF>cyan</color> <i>italic</i> <b>bold</b>\n"
                   "<color=#FF000080><b><i>faded</i></b></color> <sprite name=gem> 12 <sprite=0> 7 "
                   "<s>old</s> and a long line that wraps <color=white>in white</color>");

    const RgbaImage image = draw();
    const TextGlyphMesh& mesh = label->glyphMesh();
    ASSERT_EQ(mesh.spriteCount(), 2);
    const Color32 orange{0xE1, 0x86, 0x00}, cyan{0x33, 0xCC, 0xFF}, grey = Color32::fromColor(label->color());
    // "Orange" is characters 0..5, "cyan" 6..9, "italic" 10..15, "bold" 16..19.
    EXPECT_TRUE(quadShows(image, &mesh.vertices[0 * 4], orange, 12));
    EXPECT_FALSE(quadShows(image, &mesh.vertices[0 * 4], cyan, 40));
    EXPECT_TRUE(quadShows(image, &mesh.vertices[6 * 4], cyan, 12));
    EXPECT_TRUE(quadShows(image, &mesh.vertices[10 * 4], grey, 12));
    EXPECT_TRUE(quadShows(image, &mesh.vertices[16 * 4], grey, 12));
    EXPECT_EQ(mesh.glyphs[10].font->name(), "DejaVuSans-Oblique.ttf");
    EXPECT_EQ(mesh.glyphs[16].font->name(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(mesh.glyphs[20].font->name(), "DejaVuSans-BoldOblique.ttf");
    // Half-transparent red over the dark background: a dark red, never full red.
    EXPECT_TRUE(quadShows(image, &mesh.vertices[20 * 4], Color32{134, 20, 25}, 30));
    EXPECT_FALSE(quadShows(image, &mesh.vertices[20 * 4], Color32{255, 0, 0}, 40));
    // The icons show their own pictures: the gem's gold, not the label's grey.
    EXPECT_EQ(mesh.sprites[0], sheet->find("gem"));
    EXPECT_EQ(mesh.sprites[1], sheet->at(0));
    auto gold = [](Color32 c) { return c.r > 150 && c.g > 80 && c.b < 60; };
    EXPECT_TRUE(anyPixel(image, &mesh.spriteVertices[0], gold));
    auto coloured = [](Color32 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60; };
    EXPECT_TRUE(anyPixel(image, &mesh.spriteVertices[4], coloured));  // the imagination spark, not grey text
    // The stroke through "old" is drawn whole, in the label's colour.
    ASSERT_EQ(mesh.lineVertices.size(), 4u);
    const UIVertex* stroke = mesh.lineVertices.data();
    const int strokeY = kH - static_cast<int>(kOrigin.y + (stroke[0].position.y + stroke[1].position.y) * 0.5f);
    for (float t : {0.1f, 0.5f, 0.9f}) {
        const float x = stroke[0].position.x + (stroke[2].position.x - stroke[0].position.x) * t;
        EXPECT_TRUE(sdl_gl_test::near(image.at(static_cast<int>(kOrigin.x + x), strokeY), grey, 30)) << t;
    }
    // The line break and the wrapping give at least three lines.
    const float firstBaseline = mesh.vertices[0].position.y - mesh.glyphs[0].box.y * mesh.fontSize;
    const size_t last = static_cast<size_t>(mesh.characterCount() - 1);
    const float lastBaseline = mesh.vertices[last * 4].position.y - mesh.glyphs[last].box.y * mesh.fontSize;
    EXPECT_GT(firstBaseline - lastBaseline, 2.0f * 26.0f);
    EXPECT_EQ(renderer->lastFrameStats().glyphs, mesh.characterCount());

    const sdl_gl_test::ReferenceCheck check = sdl_gl_test::checkAgainstReference(image, "rich_text");
    if (check.updated) GTEST_SKIP() << "wrote the reference rich_text.png; look at it before committing";
    EXPECT_TRUE(check.result);
}

}  // namespace
