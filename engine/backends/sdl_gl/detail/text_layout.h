#pragma once
// Lays a label's text out as glyph quads in its element's space: lines break at '\n' and, when
// the rectangle is too narrow, between words; the block sits in the rectangle at the label's
// alignment (it may overflow above and below). Private to the backend.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/backends/sdl_gl/detail/font_atlas.h"
#include "engine/math/color32.h"
#include "engine/render/rect.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_mesh.h"

namespace engine::sdl_gl {

struct TextStyle {
    int fontSize = 14;            // canvas units
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color32 color{255, 255, 255, 255};
};

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

// Appends the quads to `out` and answers the face they sample. `pixelsPerUnit` is how many
// screen pixels one canvas unit covers (the canvas's scale factor), so the face is baked at the
// size the text shows at.
const FontAtlas::Face& layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                                  FontAtlas& atlas, UIMesh& out);

}  // namespace engine::sdl_gl
