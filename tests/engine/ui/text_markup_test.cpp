// What a label's rich text shows: each tag's effect on the characters after it, and tags that are
// broken or unknown showing as they are written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite_sheet.h"
#include "engine/ui/text_markup.h"

using namespace engine;

namespace {

// Short names for the expected strings; the regular face takes the default branch and reads "n".
const char* faceName(FontFace face) {
    switch (face) {
        case FontFace::Bold: return "b";
        case FontFace::Italic: return "i";
        case FontFace::BoldItalic: return "bi";
        default: return "n";
    }
}

// Runs of one colour and face, "RRGGBBAA/face:text" (face+s when struck), joined by '|'; an icon reads {name}, a
// line break \n, anything outside ASCII U+XXXX.
std::string describe(const std::vector<TextElement>& elements) {
    std::string out;
    const TextElement* last = nullptr;
    for (const TextElement& e : elements) {
        // A new run starts at the first element and wherever colour, face or strike differs from
        // the element before. Icons and line breaks take part like letters, so their style is
        // checked as well.
        if (!last || !(last->color == e.color) || last->face != e.face || last->struck != e.struck) {
            if (last) out += '|';
            // toHex() begins with '#', which substr(1) drops: "#FF8000FF" in the regular face
            // becomes "FF8000FF/n:".
            out += e.color.toHex().substr(1) + "/" + faceName(e.face) + (e.struck ? "+s" : "") + ":";
        }
        if (e.sprite) {
            out += "{" + e.sprite->name + "}";
        } else if (e.codepoint == '\n') {
            out += "\\n";
        } else if (e.codepoint < 128) {
            out += static_cast<char>(e.codepoint);
        } else {
            // Large enough for any 32-bit value: "U+", up to eight hex digits and the terminator
            // take 11 bytes.
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", e.codepoint);
            out += hex;
        }
        // Points into the caller's vector, which doesn't change during the loop, so the pointer
        // stays valid for the next round.
        last = &e;
    }
    return out;
}

std::shared_ptr<const Sprite> named(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

class TextMarkupTest : public ::testing::Test {
protected:
    // Parses with a white, opaque label colour and the fixture's sheet. Options and elements are
    // new in each call, so an unclosed tag in one case can't colour the next.
    std::string read(const std::string& text, bool rich = true) {
        TextMarkup::Options options;
        options.richText = rich;
        options.color = Color32(255, 255, 255, 255);
        options.sprites = sheet.get();
        std::vector<TextElement> elements;
        TextMarkup::parse(text, options, elements);
        return describe(elements);
    }

    // The order gives the indices: "imagination" is icon 0 and "gem" icon 1, so 2 is the first
    // index out of range.
    std::shared_ptr<SpriteSheet> sheet = SpriteSheet::of({named("imagination"), named("gem")});
};

struct Case {
    const char* text;
    const char* shows;
};

TEST_F(TextMarkupTest, EachTagChangesWhatFollowsIt) {
    // Closing a colour returns to the one around it, so "c" after the blue "b" is red again, and a
    // tag left open lasts to the end. In "#f80" each digit is doubled to FF8800. Colour names
    // ignore case, and quotes around a value are optional. A line break has the style in force
    // where it stands: after "</i>" it joins the regular run.
    const Case cases[] = {
        {"Plain", "FFFFFFFF/n:Plain"},
        {"Sword<color=#E18600> Lvl 2</color>", "FFFFFFFF/n:Sword|E18600FF/n: Lvl 2"},
        {"<color=#FF8000>11</color><sprite name=gem>", "FF8000FF/n:11|FFFFFFFF/n:{gem}"},
        {"<color=#f80>a</color>", "FF8800FF/n:a"},
        {"<color=#11223380>a</color>", "11223380/n:a"},
        {"<color=white>1-2 Attack</color>", "FFFFFFFF/n:1-2 Attack"},
        {"<color=orange>o</color><color=Black>k</color>", "FF8000FF/n:o|000000FF/n:k"},
        {"<color=\"#00FF00\">q</color>", "00FF00FF/n:q"},
        {"<color=red>a<color=blue>b</color>c</color>d", "FF0000FF/n:a|0000FFFF/n:b|FF0000FF/n:c|FFFFFFFF/n:d"},
        {"<b>B</b><i>I</i><b><i>X</i></b>n", "FFFFFFFF/b:B|FFFFFFFF/i:I|FFFFFFFF/bi:X|FFFFFFFF/n:n"},
        {"<i>Sharp.</i>\n<color=white>3-5</color>", "FFFFFFFF/i:Sharp.|FFFFFFFF/n:\\n3-5"},
        {"Need <sprite=0> 10", "FFFFFFFF/n:Need {imagination} 10"},
        {"<sprite=1><sprite name=gem><sprite name=\"imagination\"><sprite  name=gem>", "FFFFFFFF/n:{gem}{gem}{imagination}{gem}"},
        {"<color=#E18600>open to the end", "E18600FF/n:open to the end"},
        {"<sprite name=gem> <s>Old Sword</s>\nNew", "FFFFFFFF/n:{gem} |FFFFFFFF/n+s:Old Sword|FFFFFFFF/n:\\nNew"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.shows) << c.text;
}

TEST_F(TextMarkupTest, BrokenAndUnknownTagsShowAsWritten) {
    // A '<' that opens no valid tag is shown and reading goes on right behind it, so "<<b>x" still
    // gives a bold "x". A closing tag with nothing open is text too, as is the capital "<S>". The
    // bytes C3 A9 decode to U+00E9; a byte that belongs to no complete UTF-8 sequence becomes
    // U+FFFD, so the cut-off E2 82 gives two.
    const Case cases[] = {
        {"a < b > c", "FFFFFFFF/n:a < b > c"},
        {"<", "FFFFFFFF/n:<"},
        {"x<b", "FFFFFFFF/n:x<b"},
        {"<<b>x", "FFFFFFFF/n:<|FFFFFFFF/b:x"},
        {"<colour=red>x", "FFFFFFFF/n:<colour=red>x"},
        {"<color=#12345>x", "FFFFFFFF/n:<color=#12345>x"},
        {"<color=#GG0000>x", "FFFFFFFF/n:<color=#GG0000>x"},
        {"<color=mauve>x", "FFFFFFFF/n:<color=mauve>x"},
        {"<color=>x", "FFFFFFFF/n:<color=>x"},
        {"<color=\"red>x", "FFFFFFFF/n:<color=\"red>x"},
        {"</color></b></i>x", "FFFFFFFF/n:</color></b></i>x"},
        {"<b>x</b></b>", "FFFFFFFF/b:x|FFFFFFFF/n:</b>"},
        {"<sprite=2>", "FFFFFFFF/n:<sprite=2>"},
        {"<sprite=-1>", "FFFFFFFF/n:<sprite=-1>"},
        {"<sprite=99999999999>", "FFFFFFFF/n:<sprite=99999999999>"},
        {"<sprite=>", "FFFFFFFF/n:<sprite=>"},
        {"<sprite name=mystery_box>", "FFFFFFFF/n:<sprite name=mystery_box>"},
        {"<sprite name=>", "FFFFFFFF/n:<sprite name=>"},
        {"<sprite name=\"gem>", "FFFFFFFF/n:<sprite name=\"gem>"},
        {"<spritename=gem>", "FFFFFFFF/n:<spritename=gem>"},
        {"</s><S>", "FFFFFFFF/n:</s><S>"},
        {"<b\n>x", "FFFFFFFF/n:<b\\n>x"},
        {"caf\xC3\xA9 \xFF!", "FFFFFFFF/n:cafU+00E9 U+FFFD!"},
        {"\xE2\x82", "FFFFFFFF/n:U+FFFDU+FFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.shows) << c.text;
}

TEST_F(TextMarkupTest, PlainTextShowsTagsAsText) {
    EXPECT_EQ(read("<color=red>a</color><sprite=0>", false), "FFFFFFFF/n:<color=red>a</color><sprite=0>");
}

TEST_F(TextMarkupTest, WithoutASheetSpriteTagsShowAsWritten) {
    // read() now passes a null sheet, and then both forms of the sprite tag stay text.
    sheet.reset();
    EXPECT_EQ(read("<sprite=0><sprite name=gem>"), "FFFFFFFF/n:<sprite=0><sprite name=gem>");
}

TEST_F(TextMarkupTest, TheLabelsAlphaFadesTagColoursAndFaceAddsToTheLabelsStyle) {
    TextMarkup::Options options;
    options.color = Color32(10, 20, 30, 128);
    options.face = FontFace::Italic;
    std::vector<TextElement> elements;
    TextMarkup::parse("a<color=#FF000080>b</color><b>c</b>", options, elements);
    // The tag's alpha is multiplied by the label's: 0x80 is 128, and 128 * 128 / 255 is about 64,
    // or 0x40. The label's own colour keeps 0x80. Bold inside an italic label gives bold italic.
    EXPECT_EQ(describe(elements), "0A141E80/i:a|FF000040/i:b|0A141E80/bi:c");
}

// A tag longer than the limit, a colour stack deeper than its limit and a text far longer than a
// label shows: all end, show what is left as text, and stop at the element limit.
TEST_F(TextMarkupTest, HugeAndHostileInputEndsBounded) {
    const std::string longTag = "<color=" + std::string(TextMarkup::kMaximumTagLength, 'x') + ">";
    EXPECT_EQ(read(longTag), "FFFFFFFF/n:" + longTag);

    std::string deep;
    // One opening tag more than the stack holds, so the last one is refused.
    for (size_t i = 0; i < TextMarkup::kMaximumColorDepth + 1; ++i) deep += "<color=red>";
    deep += "x";
    // The tag past the limit shows as its 11 characters, in the colour the stack holds.
    EXPECT_EQ(read(deep), "FF0000FF/n:<color=red>x");
    TextMarkup::Options options;
    std::vector<TextElement> elements;

    // About a million characters, each a possible start of a tag.
    const std::string flood(1 << 20, '<');
    TextMarkup::parse(flood, options, elements);
    EXPECT_EQ(elements.size(), TextMarkup::kMaximumElements);
    std::string tags;
    // No sheet is set and no "<i>" was opened, so the sprite tag and the closing tag are text in
    // each round, while "<b>" is opened again and again without being closed. The vector still
    // holds the flood's elements when this parse starts, and its size has to end at the limit all
    // the same.
    for (int i = 0; i < 100000; ++i) tags += "<b><sprite=7></i>";
    TextMarkup::parse(tags, options, elements);
    EXPECT_EQ(elements.size(), TextMarkup::kMaximumElements);
}

}  // namespace
