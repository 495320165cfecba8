// A label lays its text out itself: four vertices per visible character in text order, icons as
// quads of their own, lines that wrap inside the rectangle and sit at the alignment, and a layout
// that is made again only when something it depends on changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/service_slot.h"
#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

// Fixture that puts the game's content fonts in the shared font slot and builds labels on the
// canvas of CanvasTest. The labels get a sheet with one icon, "gem" at index 0, so any other index
// or name in a test's text is an unknown icon.
class TextLayoutTest : public ui_test::CanvasTest {
protected:
    void SetUp() override {
        // The base has to run first: it sets the screen size and creates canvasObject, which
        // label() uses as the parent.
        CanvasTest::SetUp();
        std::string error;
        // The library is already in the shared slot at this point, installed empty when the
        // fixture was constructed. It has to be filled before a test makes its first label.
        ASSERT_TRUE(fonts.loadContentFonts(testing_support::sourceContentFolder() / "fonts", error)) << error;
        auto gem = std::make_shared<Sprite>();
        gem->name = "gem";
        sheet = SpriteSheet::of({gem});
    }

    // A label of `size` units in the middle of the canvas, pivot in its centre.
    Text* label(const std::string& text, Vector2 size = {400, 200}) {
        // Both anchors are the same point, so the rectangle doesn't stretch with the canvas and
        // its size is exactly `size`. A further call adds another label and leaves the earlier
        // ones in place, so a test can hold several at once.
        RectTransform& rt = ui_test::element(world, "Label", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text* made = rt.gameObject().addComponent<Text>();
        made->setText(text);
        made->setFontSize(20);
        // The label gets a plain pointer; the fixture's shared_ptr keeps the sheet alive during
        // the test.
        made->setSpriteSheet(sheet.get());
        return made;
    }

    // The pens' baseline of each character, from its quad and its glyph's box.
    static std::vector<float> baselines(const TextGlyphMesh& mesh) {
        std::vector<float> out;
        for (int i = 0; i < mesh.characterCount(); ++i) {
            // Vertex 0 of a character is its bottom-left corner, and the box is measured from the
            // pen in font sizes. A "g" whose box starts at -0.2, drawn at size 20 with its lowest
            // corner at y = 6, gives 6 - (-0.2 * 20) = 10, the same baseline as its neighbours
            // without a tail.
            out.push_back(mesh.vertices[static_cast<size_t>(i) * 4].position.y - mesh.glyphs[static_cast<size_t>(i)].box.y * mesh.fontSize);
        }
        return out;
    }
    static int lineCount(const TextGlyphMesh& mesh) {
        std::set<long> rows;
        // Rounding to tenths of a unit keeps float noise from splitting a row: 12.31 and 12.34
        // both become 123. A line without visible characters has no baseline here and is not
        // counted.
        for (float b : baselines(mesh)) rows.insert(std::lround(b * 10.0f));
        return static_cast<int>(rows.size());
    }

    // Has to be declared before `installed`. Members are destroyed in reverse order, so the slot
    // entry goes first and doesn't outlive the library it refers to.
    FontLibrary fonts;
    ScopedService<const FontLibrary> installed{FontLibrary::sharedSlot(), fonts};
    std::shared_ptr<SpriteSheet> sheet;
};

TEST_F(TextLayoutTest, FourVerticesPerVisibleCharacterTagsAndBlanksExcluded) {
    struct Case {
        const char* text;
        int characters;
        int icons;
    };
    // Blanks and accepted tags are not counted: "Hello world" has 11 characters, one of them a
    // blank, so 10 remain. The sheet has no icon 5, so "<sprite=5>" shows as its 10 characters,
    // and with "a", "<" and "b" that makes 13.
    const Case cases[] = {
        {"Hello world", 10, 0},
        {"Sword<color=#E18600> Lvl 2</color>", 9, 0},
        {"<i>Sharp.</i>\n<color=white>3-5 Attack</color>", 15, 0},
        {"<color=#FF8000>11</color><sprite name=gem>", 2, 1},
        {"Need <sprite=0> 10", 6, 1},
        {"a < b <sprite=5>", 13, 0},
        {"  \t\n ", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const TextGlyphMesh& mesh = label(c.text)->glyphMesh();
        EXPECT_EQ(mesh.characterCount(), c.characters) << c.text;
        EXPECT_EQ(mesh.vertices.size(), static_cast<size_t>(c.characters) * 4) << c.text;
        EXPECT_EQ(mesh.spriteCount(), c.icons) << c.text;
        EXPECT_EQ(mesh.spriteVertices.size(), static_cast<size_t>(c.icons) * 4) << c.text;
    }
}

TEST_F(TextLayoutTest, CharactersCarryTheirColourFaceAndOrder) {
    Text* text = label("<color=#E18600>L</color>v<b>B</b><i>I</i>");
    text->setColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    const TextGlyphMesh& mesh = text->glyphMesh();
    ASSERT_EQ(mesh.characterCount(), 4);
    // The label's blue reaches the three characters outside the colour tag, while "L" keeps the
    // colour of its tag. The bold and italic tags change the face and leave the colour alone.
    const Color32 expected[] = {{0xE1, 0x86, 0x00, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    const char* faces[] = {"DejaVuSans.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"};
    const uint32_t codepoints[] = {'L', 'v', 'B', 'I'};
    for (size_t i = 0; i < 4; ++i) {
        // Character i owns the vertices i * 4 to i * 4 + 3, and all four carry the same colour.
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(mesh.vertices[i * 4 + k].color, expected[i]) << i;
        // Bold and oblique letters come from font files of their own, so the font's name tells
        // which face was used.
        EXPECT_EQ(mesh.glyphs[i].font->name(), faces[i]);
        EXPECT_EQ(mesh.glyphs[i].codepoint, codepoints[i]);
        if (i > 0) {
            EXPECT_GT(mesh.vertices[i * 4].position.x, mesh.vertices[(i - 1) * 4].position.x);  // left to right
        }
    }
    // Corners bottom-left, top-left, top-right, bottom-right.
    const UIVertex* v = mesh.vertices.data();
    EXPECT_LT(v[0].position.y, v[1].position.y);
    EXPECT_EQ(v[1].position.y, v[2].position.y);
    EXPECT_LT(v[1].position.x, v[2].position.x);
    EXPECT_EQ(v[0].position.y, v[3].position.y);
}

TEST_F(TextLayoutTest, AnIconTakesItsPlaceInTheLine) {
    const TextGlyphMesh& mesh = label("12<sprite name=gem>3")->glyphMesh();
    ASSERT_EQ(mesh.characterCount(), 3);
    ASSERT_EQ(mesh.spriteCount(), 1);
    EXPECT_EQ(mesh.sprites[0], sheet->find("gem"));
    // Icon quads have the same corner order as characters: vertex 0 is on the left edge and vertex
    // 2 on the right.
    const float iconLeft = mesh.spriteVertices[0].position.x, iconRight = mesh.spriteVertices[2].position.x;
    EXPECT_NEAR(iconRight - iconLeft, 20.0f, 1e-3f);  // a square icon one font size across
    // Icons are left out of the character vertices, so "3" is character 2 although it is the
    // fourth thing in the line. Index 1 * 4 + 2 is the top-right corner of "2".
    EXPECT_GE(iconLeft, mesh.vertices[1 * 4 + 2].position.x - 1e-3f);  // after "2"
    EXPECT_GT(mesh.vertices[2 * 4].position.x, iconRight);              // before "3"
}

TEST_F(TextLayoutTest, StruckTextGetsAStrokePerLineAndColourAndNoCharacters) {
    // The visible characters are a, b, c, d, e and f with the indices 0 to 5; the checks below
    // pick their vertices and glyphs by these numbers.
    const TextGlyphMesh& mesh = label("a <s>bc <color=red>d</color></s> e\n<s>f </s>")->glyphMesh();
    EXPECT_EQ(mesh.characterCount(), 6);
    ASSERT_EQ(mesh.lineVertices.size(), 3u * 4u);  // "bc " in white, "d" in red, "f" on the next line
    const UIVertex* bc = &mesh.lineVertices[0];
    // Taking the box's left offset off the quad's left edge gives the pen position. The stroke
    // starts at the pen, not at the ink of the letter.
    EXPECT_NEAR(bc[0].position.x, mesh.vertices[1 * 4].position.x - mesh.glyphs[1].box.x * 20.0f, 1e-3f);  // from b's pen
    EXPECT_GT(bc[2].position.x, mesh.vertices[2 * 4 + 2].position.x - 1.0f);  // past c
    EXPECT_LT(bc[2].position.x, mesh.vertices[3 * 4].position.x);               // not past d
    // A stroke takes four vertices in the characters' corner order, so 4 is the first corner of
    // the stroke under "d" and 8 that of the stroke on the second line.
    EXPECT_EQ(mesh.lineVertices[4].color, Color32(255, 0, 0, 255));
    const float baseline = baselines(mesh)[1];
    EXPECT_GT(bc[0].position.y, baseline);  // through the letters, above the baseline
    // Corner 1 is the stroke's upper edge. At size 20 it has to stay less than 11 units above the
    // baseline.
    EXPECT_LT(bc[1].position.y, baseline + 20.0f * 0.55f);
    EXPECT_LT(mesh.lineVertices[8].position.y, bc[0].position.y);  // the next line's stroke
    // The stroke ends with the last letter: a struck blank at the end adds nothing.
    EXPECT_NEAR(mesh.lineVertices[10].position.x, mesh.vertices[5 * 4].position.x - mesh.glyphs[5].box.x * 20.0f +
                                                       fonts.find("Default", FontFace::Normal)->glyph('f').advance * 20.0f, 1e-3f);
}

TEST_F(TextLayoutTest, LinesBreakAtLineBreaksAndWrapInsideTheRectangle) {
    const TextGlyphMesh& broken = label("one\ntwo\n\nfour")->glyphMesh();
    // Line breaks add no entries, so "one" has the rows 0 to 2, "two" 3 to 5 and "four" starts at
    // 6. The empty line has no entry either, which is why three lines are counted while "two" and
    // "four" are two line heights apart.
    const std::vector<float> rows = baselines(broken);
    EXPECT_EQ(lineCount(broken), 3);
    const float lineHeight = rows[0] - rows[3];  // "one" to "two"
    EXPECT_GT(lineHeight, 20.0f);
    EXPECT_NEAR(rows[3] - rows[6], 2.0f * lineHeight, 1e-3f);  // the empty line still takes its place

    Text* narrow = label("the quick brown fox jumps over the lazy dog", {120, 200});
    const TextGlyphMesh& wrapped = narrow->glyphMesh();
    // A lower bound, as the exact number of lines depends on the advances of the font.
    EXPECT_GE(lineCount(wrapped), 3);
    const Rect rect = narrow->rectTransform().rect();
    for (const UIVertex& v : wrapped.vertices) {
        // One unit of slack, because the ink of a glyph can reach a little past its pen positions
        // while wrapping goes by the line's width.
        EXPECT_GE(v.position.x, rect.x - 1.0f);
        EXPECT_LE(v.position.x, rect.xMax() + 1.0f);
    }
    // A word wider than the whole line breaks between its characters rather than leaving the rectangle.
    Text* word = label("Supercalifragilistic", {60, 200});
    EXPECT_GE(lineCount(word->glyphMesh()), 3);
    for (const UIVertex& v : word->glyphMesh().vertices) EXPECT_LE(v.position.x, word->rectTransform().rect().xMax() + 1.0f);
    // No width: no wrapping.
    EXPECT_EQ(lineCount(label("the quick brown fox jumps over the lazy dog", {0, 200})->glyphMesh()), 1);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenLines) {
    Text* text = label("a\nb");
    // baselines() returns numbers of its own, so `single` keeps the values of the first layout
    // after the new line spacing has replaced the mesh.
    const std::vector<float> single = baselines(text->glyphMesh());
    text->setLineSpacing(2.0f);
    const std::vector<float> twice = baselines(text->glyphMesh());
    EXPECT_NEAR(twice[0] - twice[1], 2.0f * (single[0] - single[1]), 1e-3f);
}

TEST_F(TextLayoutTest, TheBlockSitsAtItsAlignment) {
    const Font& font = *fonts.find(FontLibrary::kDefaultFamily, FontFace::Normal);
    struct Case {
        TextAnchor anchor;
        float horizontal;  // 0 left, 0.5 centre, 1 right
        float vertical;    // 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 0.5f, 0}, {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::MiddleRight, 1, 0.5f}, {TextAnchor::LowerLeft, 0, 1}, {TextAnchor::LowerCenter, 0.5f, 1},
                          {TextAnchor::LowerRight, 1, 1}};
    for (const Case& c : cases) {
        Text* text = label("HH");
        text->setAlignment(c.anchor);
        const TextGlyphMesh& mesh = text->glyphMesh();
        const Rect rect = text->rectTransform().rect();
        // The pen starts where the line's width leaves it.
        const float width = 2.0f * font.glyph('H').advance * 20.0f + font.kerning('H', 'H') * 20.0f;
        const float penStart = mesh.vertices[0].position.x - mesh.glyphs[0].box.x * 20.0f;
        EXPECT_NEAR(penStart, rect.x + (rect.width - width) * c.horizontal, 1e-2f) << static_cast<int>(c.anchor);
        // The descent counts downwards as a negative number, so subtracting it adds the part below
        // the baseline.
        const float blockHeight = (font.ascent() - font.descent()) * 20.0f;
        // The same sharing from the top down: with a rectangle 200 high and a block 24 high, the
        // middle alignment puts the block's top 88 units below the rectangle's. The first baseline
        // is one ascent further down.
        const float top = rect.yMax() - (rect.height - blockHeight) * c.vertical;
        EXPECT_NEAR(baselines(mesh)[0], top - font.ascent() * 20.0f, 1e-2f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, TheLayoutIsMadeAgainOnlyWhenSomethingItDependsOnChanges) {
    Text* text = label("<i>Flavour</i>");
    // The first call makes the layout and the second reuses it, so the count is 1.
    text->glyphMesh();
    text->glyphMesh();
    EXPECT_EQ(text->layoutCount(), 1);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other on one label, so each entry has to set a value that differs
    // from the one the label has by then. The sheet still counts as a change although rich text
    // was switched off two entries before.
    const Change changes[] = {
        {"text", [&] { text->setText("Other"); }},
        {"size", [&] { text->setFontSize(30); }},
        {"style", [&] { text->setFontStyle(Text::FontStyle::Bold); }},
        {"alignment", [&] { text->setAlignment(TextAnchor::LowerRight); }},
        {"spacing", [&] { text->setLineSpacing(1.5f); }},
        {"colour", [&] { text->setColor(Color(1, 0, 0, 1)); }},
        {"rich text", [&] { text->setRichText(false); }},
        {"rectangle", [&] { text->rectTransform().setSizeDelta({300, 100}); }},
        {"sheet", [&] { text->setSpriteSheet(nullptr); }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.apply();
        text->glyphMesh();
        text->glyphMesh();
        // Two reads follow a change but the count grows by one: the first read lays the text out
        // again, the second finds nothing new.
        EXPECT_EQ(text->layoutCount(), ++expected) << change.what;
    }
}

TEST_F(TextLayoutTest, EffectsChangeTheMeshUntilItIsMadeAgain) {
    Text* text = label("ab");
    const float x = text->glyphMesh().vertices[0].position.x;
    // Edits go straight into the label's own mesh. Reading it again through glyphMesh() doesn't
    // undo them, as nothing the layout depends on has changed.
    TextGlyphMesh& mesh = text->editGlyphMesh();
    for (UIVertex& v : mesh.vertices) {
        v.position.y -= 30.0f;
        v.color.a = 0;
    }
    EXPECT_EQ(text->glyphMesh().vertices[0].color.a, 0);  // what the backend will draw
    // Lays the text out afresh although no property changed, which drops the edits: alpha and
    // position return to what they were.
    text->regenerateGlyphMesh();
    EXPECT_EQ(text->glyphMesh().vertices[0].color.a, 255);
    EXPECT_EQ(text->glyphMesh().vertices[0].position.x, x);

    // A modifier runs again after each layout, also one a change of text made.
    text->setGlyphMeshModifier([](TextGlyphMesh& m) {
        for (UIVertex& v : m.vertices) v.position.x += 100.0f;
    });
    text->regenerateGlyphMesh();
    EXPECT_NEAR(text->glyphMesh().vertices[0].position.x, x + 100.0f, 1e-3f);
    text->setText("abc");
    // Still 100 and not 200: the modifier gets a newly made mesh, so its shift doesn't add up over
    // layouts. The comparison with x also needs a line that starts at the left, where a third
    // letter doesn't move the first.
    EXPECT_NEAR(text->glyphMesh().vertices[0].position.x, x + 100.0f, 1e-3f);
    EXPECT_EQ(text->glyphMesh().characterCount(), 3);
}

TEST_F(TextLayoutTest, WithoutFontsOrAnUnknownFamilyTheDefaultOrNothingIsShown) {
    Text* text = label("abc");
    // The unknown name is no error: the label falls back to the default family and shows all three
    // letters.
    text->setFont("NoSuchFamily");
    EXPECT_EQ(text->glyphMesh().characterCount(), 3);
    EXPECT_EQ(text->glyphMesh().glyphs[0].font->name(), "DejaVuSans.ttf");
    FontLibrary none;
    // Puts an empty library in the slot for the rest of the test. It is declared after `none` so
    // that it is destroyed before it.
    ScopedService<const FontLibrary> empty(FontLibrary::sharedSlot(), none);
    // Nothing on the label was changed since the last read, yet the text is gone: the installed
    // library is one of the things a layout depends on.
    EXPECT_EQ(text->glyphMesh().characterCount(), 0);
}

}  // namespace
