#include "engine/backends/sdl_gl/detail/font_atlas.h"

// libstb carries the implementations; only the declarations are wanted here.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine::sdl_gl {
namespace {

struct Range {
    uint32_t first;
    int count;
};
// Printable ASCII, Latin-1, and dashes, quotes, ellipsis, euro.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 3}, {0x201C, 3}, {0x2026, 1}, {0x20AC, 1}};

}  // namespace

struct FontAtlas::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

struct FontAtlas::Baked {
    Face face;
    std::vector<std::vector<stbtt_packedchar>> ranges;  // one list per entry of kRanges
    float scale = 1.0f;                                 // font units to pixels
};

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
    if (!gl::functionsLoaded()) return;
    for (auto& [size, baked] : faces_) gl::DeleteTextures(1, &baked->face.texture);
}

bool FontAtlas::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font '" + file.string() + "'";
        return false;
    }
    auto font = std::make_unique<Font>();
    font->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
        error = "'" + file.string() + "' is not a TrueType font";
        return false;
    }
    font_ = std::move(font);
    return true;
}

bool FontAtlas::loaded() const { return font_ != nullptr; }

const FontAtlas::Face& FontAtlas::face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto found = faces_.find(pixelSize);
    if (found != faces_.end()) return found->second->face;

    auto baked = std::make_unique<Baked>();
    Face& face = baked->face;
    face.pixelSize = pixelSize;
    baked->scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * baked->scale;
    face.descent = static_cast<float>(descent) * baked->scale;
    face.lineGap = static_cast<float>(gap) * baked->scale;

    // Grow the texture until every glyph fits; two samples across each pixel keep edges smooth.
    std::vector<unsigned char> pixels;
    int width = 256, height = 128;
    for (;;) {
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        baked->ranges.assign(std::size(kRanges), {});
        std::vector<stbtt_pack_range> ranges;
        for (size_t i = 0; i < std::size(kRanges); ++i) {
            baked->ranges[i].resize(static_cast<size_t>(kRanges[i].count));
            stbtt_pack_range range{};
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
            range.num_chars = kRanges[i].count;
            range.chardata_for_range = baked->ranges[i].data();
            ranges.push_back(range);
        }
        stbtt_pack_context pack;
        stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 1, nullptr);
        stbtt_PackSetOversampling(&pack, 2, 1);
        const int ok = stbtt_PackFontRanges(&pack, font_->bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok || height >= 4096) break;
        if (width <= height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }
    face.textureWidth = width;
    face.textureHeight = height;
    gl::GenTextures(1, &face.texture);
    gl::BindTexture(GL_TEXTURE_2D, face.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const Face& result = baked->face;
    faces_.emplace(pixelSize, std::move(baked));
    return result;
}

FontAtlas::Glyph FontAtlas::glyph(const Face& face, uint32_t codepoint) {
    const Baked& baked = *faces_.at(face.pixelSize);
    const stbtt_packedchar* packed = nullptr;
    for (int attempt = 0; attempt < 2 && !packed; ++attempt) {
        for (size_t i = 0; i < std::size(kRanges); ++i) {
            if (codepoint >= kRanges[i].first && codepoint < kRanges[i].first + static_cast<uint32_t>(kRanges[i].count)) {
                packed = &baked.ranges[i][codepoint - kRanges[i].first];
            }
        }
        codepoint = '?';
    }
    Glyph glyph;
    if (!packed) return glyph;
    const float w = static_cast<float>(face.textureWidth), h = static_cast<float>(face.textureHeight);
    glyph.area = Rect{packed->xoff, -packed->yoff2, packed->xoff2 - packed->xoff, packed->yoff2 - packed->yoff};
    glyph.uv = Rect{packed->x0 / w, packed->y0 / h, (packed->x1 - packed->x0) / w, (packed->y1 - packed->y0) / h};
    glyph.advance = packed->xadvance;
    return glyph;
}

float FontAtlas::kerning(const Face& face, uint32_t left, uint32_t right) const {
    const Baked& baked = *faces_.at(face.pixelSize);
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
           baked.scale;
}

}  // namespace engine::sdl_gl
