#pragma once
// Glyphs of one TrueType font (DejaVu Sans for the game), baked with stb_truetype into one
// single-channel texture per pixel size the interface asks for, so text stays sharp at every
// canvas scale. Baked: printable ASCII, Latin-1 and a few typographic marks; anything else shows
// as '?'. Private to the backend.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/detail/gl.h"
#include "engine/render/rect.h"

namespace engine::sdl_gl {

class FontAtlas {
public:
    struct Glyph {
        Rect area;     // pixels around the pen on the baseline, y up
        Rect uv;       // in the face's texture; uv.y is the top edge, uv.yMax() the bottom one
        float advance = 0.0f;
    };
    struct Face {
        int pixelSize = 0;  // the em size in pixels
        float ascent = 0.0f;   // above the baseline, pixels
        float descent = 0.0f;  // below it (negative)
        float lineGap = 0.0f;
        GLuint texture = 0;
        int textureWidth = 0;
        int textureHeight = 0;
    };

    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the font file; false with the reason in `error`.
    bool load(const std::filesystem::path& file, std::string& error);
    bool loaded() const;

    // The face baked at `pixelSize` (kept within the limits above), baked now if new.
    const Face& face(int pixelSize);
    // The glyph of a code point in a face (the '?' glyph for one not baked).
    Glyph glyph(const Face& face, uint32_t codepoint);
    // Extra advance between two code points, pixels of the face.
    float kerning(const Face& face, uint32_t left, uint32_t right) const;

private:
    struct Font;    // stb_truetype's data
    struct Baked;   // one face with its packed glyphs
    std::unique_ptr<Font> font_;
    std::map<int, std::unique_ptr<Baked>> faces_;
};

}  // namespace engine::sdl_gl
