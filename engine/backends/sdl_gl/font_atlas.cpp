/*
 * Keeps one single-channel texture of glyph pictures for each font and clamped pixel size, and
 * fills it as glyphs are asked for. A request first finds or makes the face, then looks the glyph
 * up by index; a new glyph is rasterised with stb_truetype, uploaded to the next free place on a
 * shelf and remembered. Callers then turn em coordinates into texture coordinates with the face
 * and the picture together. The calls that make a face or a picture use the GL, so its functions
 * must be loaded and the context current.
 */
#include "engine/backends/sdl_gl/detail/font_atlas.h"

// libstb carries the implementation; only the declarations are wanted here.
#include <stb_truetype.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace engine::sdl_gl {

// Shelves fill left to right, then downwards, starting at 1 so a clear pixel stays along the left
// and top edges.
struct FontAtlas::Baked {
    Face face;
    stbtt_fontinfo info{};
    float scale = 1.0f;  // font units to pixels
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
    bool full = false;
    std::unordered_map<int, Picture> pictures;
};

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
    // Without loaded functions the delete call would go through a null pointer.
    if (!gl::functionsLoaded()) return;
    for (auto& [key, baked] : faces_) gl::DeleteTextures(1, &baked->face.texture);
}

// Fonts are told apart by address. The size is clamped before the lookup, so all sizes beyond a
// limit share one face.
FontAtlas::Baked& FontAtlas::baked(const Font& font, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto found = faces_.find({&font, pixelSize});
    if (found != faces_.end()) return *found->second;
    auto made = std::make_unique<Baked>();
    // stb keeps a pointer to the font data, not a copy, so the bytes must stay in place while
    // glyphs are still being made.
    stbtt_InitFont(&made->info, font.bytes().data(), stbtt_GetFontOffsetForIndex(font.bytes().data(), 0));
    made->scale = stbtt_ScaleForMappingEmToPixels(&made->info, static_cast<float>(pixelSize));
    Face& face = made->face;
    // The texture is square, its side the first power of two above twenty times the size: 32
    // pixels gives 640, hence 1024.
    face.pixelSize = pixelSize;
    // Room for a few hundred glyphs at this size.
    face.width = face.height = std::clamp(1 << (32 - __builtin_clz(static_cast<unsigned>(pixelSize * 20))), 256, 4096);
    // Zeros are uploaded because a texture made without data has undefined contents, which would
    // show in the gaps between glyphs.
    const std::vector<unsigned char> empty(static_cast<size_t>(face.width) * static_cast<size_t>(face.height), 0);
    gl::GenTextures(1, &face.texture);
    gl::BindTexture(GL_TEXTURE_2D, face.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.width, face.height, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    // The default minifying filter expects mipmaps, and this texture has none.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Baked& result = *made;
    faces_.emplace(std::make_pair(&font, pixelSize), std::move(made));
    return result;
}

const FontAtlas::Face& FontAtlas::face(const Font& font, int pixelSize) { return baked(font, pixelSize).face; }

const FontAtlas::Picture& FontAtlas::picture(const Font& font, int pixelSize, int index) {
    Baked& b = baked(font, pixelSize);
    auto found = b.pictures.find(index);
    if (found != b.pictures.end()) return found->second;
    // Stored before the checks below, so a blank glyph or one that finds no room is remembered as
    // undrawn and not tried again. References into the map survive later insertions.
    Picture& p = b.pictures[index];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in pixels from the glyph's origin with y downwards, so top is negative for a
    // glyph that rises above the baseline.
    stbtt_GetGlyphBitmapBox(&b.info, index, b.scale, b.scale, &x0, &y0, &x1, &y1);
    p.left = x0, p.top = y0;
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return p;  // nothing to draw; drawn stays false and the quad shows nothing
    // Shelves from the top-left, a pixel of space around each glyph so filtering never bleeds.
    if (b.shelfX + w + 1 > b.face.width) b.shelfX = 1, b.shelfY += b.shelfHeight + 1, b.shelfHeight = 0;
    // Only this glyph is given up: a lower one may still fit later. The warning is logged once for
    // each face.
    if (b.shelfY + h + 1 > b.face.height) {
        if (!b.full) log::warning("The glyph atlas of " + font.name() + " at " + std::to_string(b.face.pixelSize) + " pixels is full");
        b.full = true;
        return p;
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&b.info, bitmap.data(), w, h, w, b.scale, b.scale, index);
    gl::BindTexture(GL_TEXTURE_2D, b.face.texture);
    // Rows are packed to w bytes. With the default alignment of 4, a glyph 5 wide would be read as
    // if its rows were 8 bytes long.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, b.shelfX, b.shelfY, w, h, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
    p.x = b.shelfX, p.y = b.shelfY, p.drawn = true;
    b.shelfX += w + 1;
    b.shelfHeight = std::max(b.shelfHeight, h);
    return p;
}

// Em coordinates have y upwards and the texture has it downwards, hence the minus. At size 32 with
// left 2 and top -24, the em point (0.5, 0.5) lies 14 pixels right and 8 down in the picture; with
// the picture at (1, 1) in a 1024 texture that gives (15/1024, 9/1024).
Vector2 FontAtlas::uvOf(const Face& face, const Picture& picture, float emX, float emY) {
    const float size = static_cast<float>(face.pixelSize);
    const float px = emX * size - static_cast<float>(picture.left), py = -emY * size - static_cast<float>(picture.top);
    return {(static_cast<float>(picture.x) + px) / static_cast<float>(face.width),
            (static_cast<float>(picture.y) + py) / static_cast<float>(face.height)};
}

}  // namespace engine::sdl_gl
