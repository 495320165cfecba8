#pragma once
// Pictures of the glyphs labels show, drawn with stb_truetype from the engine's fonts into one
// single-channel texture per font and pixel size, glyph by glyph as they are first shown, so text
// stays sharp at every canvas scale. The engine lays text out in ems; the atlas only answers
// where in its texture the part of a glyph a quad shows lies. Private to the backend.
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/render/rect.h"

namespace engine {
class Font;
}

namespace engine::sdl_gl {

class FontAtlas {
public:
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    struct Picture {
        bool drawn = false;  // false when the face's texture is full
        int left = 0, top = 0;  // the bitmap's corner in pixels around the pen, y down
        int x = 0, y = 0;       // where it lies in the texture
    };
    struct Face {
        int pixelSize = 0;
        GLuint texture = 0;
        int width = 0, height = 0;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The face of `font` at `pixelSize` (kept within the limits above), made now if new.
    const Face& face(const Font& font, int pixelSize);
    // Where glyph `index` of that face lies, drawn now if new.
    const Picture& picture(const Font& font, int pixelSize, int index);
    // Texture coordinates of a point of a glyph, in ems around its pen (y up).
    static Vector2 uvOf(const Face& face, const Picture& picture, float emX, float emY);

private:
    struct Baked;
    Baked& baked(const Font& font, int pixelSize);
    std::map<std::pair<const Font*, int>, std::unique_ptr<Baked>> faces_;
};

}  // namespace engine::sdl_gl
