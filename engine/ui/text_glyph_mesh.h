#pragma once
// A label's laid-out text (Text::glyphMesh): four vertices per visible character, in text order
// (corners bottom-left, top-left, top-right, bottom-right, in the element's space), and the icons
// of its sprite tags as quads of their own. Blanks and tags make no quads. Text effects move the
// vertices and change their colours (Text::editGlyphMesh); the backend draws what is here, taking
// each character's picture from its font and each icon's from its sprite. Strokes through struck
// text (<s>) are quads of their own as well.
#include <cstdint>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Font;
struct Sprite;

struct TextGlyphMesh {
    struct Glyph {
        const Font* font = nullptr;
        uint32_t codepoint = 0;
        int index = 0;  // the glyph in the font
        Rect box;       // the part of the glyph the quad shows, ems around the pen, y up
    };

    float fontSize = 0.0f;             // canvas units per em
    std::vector<UIVertex> vertices;    // 4 per character; texture coordinates are the backend's
    std::vector<Glyph> glyphs;         // 1 per character
    std::vector<UIVertex> spriteVertices;  // 4 per icon, with the sprite's texture coordinates
    std::vector<const Sprite*> sprites;    // 1 per icon
    std::vector<UIVertex> lineVertices;    // 4 per stroke of struck-through text, drawn in plain colour

    int characterCount() const { return static_cast<int>(glyphs.size()); }
    int spriteCount() const { return static_cast<int>(sprites.size()); }
    void clear() {
        vertices.clear();
        glyphs.clear();
        spriteVertices.clear();
        sprites.clear();
        lineVertices.clear();
    }
};

}  // namespace engine
