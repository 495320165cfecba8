#pragma once
// Reads a label's text into the characters and icons it shows, each with its colour and face.
// Rich text understands:
//   <color=#RGB> <color=#RRGGBB> <color=#RRGGBBAA> <color=white> ... </color>   (a stack)
//   <b> </b>  <i> </i>  <s> </s> (struck through)                             (nest)
//   <sprite=N>  <sprite name=ID>  <sprite name="ID">                           (from the sheet)
// Anything else that looks like a tag shows as it is written: an unknown tag or colour name, a
// bad colour, a sprite the sheet has not, a closer with nothing open, a '<' without a '>' soon
// after it. A tag is at most kMaximumTagLength bytes, so reading is linear in the text's length.
// Broken UTF-8 shows as U+FFFD. Line breaks stay in the output as '\n' for the layout.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/ui/font_library.h"

namespace engine {

struct Sprite;
class SpriteSheet;

struct TextElement {
    uint32_t codepoint = 0;  // 0 for an icon
    Color32 color;
    FontFace face = FontFace::Normal;
    const Sprite* sprite = nullptr;  // the icon, or nullptr for a character
    bool struck = false;             // inside <s>

    bool isSprite() const { return sprite != nullptr; }
};

class TextMarkup {
public:
    static constexpr size_t kMaximumTagLength = 64;
    static constexpr size_t kMaximumColorDepth = 32;
    // Characters past this many are not shown: a label is for a few lines, not a book.
    static constexpr size_t kMaximumElements = 16384;

    struct Options {
        bool richText = true;
        Color32 color{255, 255, 255, 255};  // outside colour tags
        FontFace face = FontFace::Normal;   // <b> and <i> add to it
        const SpriteSheet* sprites = nullptr;
    };

    // Replaces `out` with the elements of `text`.
    static void parse(std::string_view text, const Options& options, std::vector<TextElement>& out);

    // A colour as a colour tag writes it: "#RGB", "#RRGGBB", "#RRGGBBAA" or a name (white,
    // black, red, green, blue, yellow, orange, purple, cyan, magenta, grey, gray, lightblue).
    static bool parseColor(std::string_view value, Color32& color);
};

// The code point at `text[i]` (U+FFFD for a broken sequence) and the bytes it took (at least 1).
uint32_t decodeUtf8At(std::string_view text, size_t i, size_t& length);

}  // namespace engine
