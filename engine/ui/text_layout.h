#pragma once
// Lays text out into a TextGlyphMesh inside a rectangle: lines break at '\n' and, when the
// rectangle has a width, between words (a word wider than the whole line breaks between its
// characters); the block of lines sits at the alignment, and may overflow above and below.
// Lines are (ascent - descent + line gap) × font size × lineSpacing apart, measured on the
// family's normal face. Icons are one font size high, as wide as their sprite's proportions say,
// sitting a little below the baseline. Struck-through text gets one stroke per line and colour.
#include <string>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_glyph_mesh.h"
#include "engine/ui/text_markup.h"

namespace engine {

class FontLibrary;

class TextLayout {
public:
    struct Settings {
        const FontLibrary* fonts = nullptr;  // none: nothing is laid out
        std::string family = FontLibrary::kDefaultFamily;
        float fontSize = 14.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1.0f;
        Rect rect;
    };

    // Whether a code point is a blank: it moves the pen but has no quad.
    static bool isWhitespace(uint32_t codepoint);

    // Replaces `out` with the layout of `elements`.
    void build(const std::vector<TextElement>& elements, const Settings& settings, TextGlyphMesh& out);

private:
    struct Line {
        size_t begin, end;
        float width;
    };
    // Scratch kept between builds so a label re-laid out each frame allocates nothing.
    std::vector<float> advances_;
    std::vector<float> kerning_;  // before each element, towards the one before it
    std::vector<const Font*> fonts_;
    std::vector<Line> lines_;
};

}  // namespace engine
