/*
 * Parses a font held in memory through stb_truetype and serves its measurements scaled to ems.
 * load() reads the file and hands the bytes to fromBytes(), which checks them, takes the line
 * metrics and sizes the lookup tables. Glyphs and kerning are then computed on first request, with
 * glyph() and kerning() filling mutable caches behind a const interface.
 */
#include "engine/ui/font.h"

// libstb carries the implementation; only the declarations are wanted here.
#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

struct Font::Info {
    stbtt_fontinfo info{};
};

Font::Font() : info_(std::make_unique<Info>()) {}
// Defined here because the unique_ptr needs the complete Info type to delete it.
Font::~Font() = default;

std::shared_ptr<const Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font '" + file.generic_string() + "'";
        return nullptr;
    }
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromBytes(std::move(bytes), file.filename().string(), error);
}

std::shared_ptr<const Font> Font::fromBytes(std::vector<unsigned char> bytes, std::string name, std::string& error) {
    std::shared_ptr<Font> font(new Font());
    // stb_truetype keeps a pointer into this buffer instead of copying it, so the bytes must be in
    // their final place before the init call and stay unchanged while the font lives.
    font->bytes_ = std::move(bytes);
    font->name_ = std::move(name);
    // Empty input gets -1 and so takes the same error path as data that stb_truetype rejects.
    const int offset = font->bytes_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->bytes_.data(), offset)) {
        error = "'" + font->name_ + "' is not a TrueType font";
        return nullptr;
    }
    // Mapping one em to one pixel yields 1 / units per em. In a face of 2048 units, an ascent of
    // 1536 becomes 0.75.
    font->emScale_ = stbtt_ScaleForMappingEmToPixels(&font->info_->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->emScale_;
    font->descent_ = static_cast<float>(descent) * font->emScale_;
    font->lineGap_ = static_cast<float>(gap) * font->emScale_;
    font->latin_.resize(256);
    font->latinKnown_.assign(256, false);
    font->asciiKerning_.assign(128 * 128, NAN);
    return font;
}

Font::Glyph Font::lookUp(uint32_t codepoint) const {
    Glyph glyph;
    glyph.index = stbtt_FindGlyphIndex(&info_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->info, glyph.index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * emScale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an outline, such as a space, keeps the default box but still has its
    // advance.
    if (stbtt_GetGlyphBox(&info_->info, glyph.index, &x0, &y0, &x1, &y1) && x1 > x0 && y1 > y0) {
        glyph.box = Rect{static_cast<float>(x0) * emScale_, static_cast<float>(y0) * emScale_,
                         static_cast<float>(x1 - x0) * emScale_, static_cast<float>(y1 - y0) * emScale_};
    }
    return glyph;
}

const Font::Glyph& Font::glyph(uint32_t codepoint) const {
    if (codepoint < 256) {
        // A separate flag is needed because index 0 is a valid answer, the missing glyph. latin_
        // is never resized after loading, so returned references stay good; map elements do not
        // move on rehash either.
        if (!latinKnown_[codepoint]) {
            latin_[codepoint] = lookUp(codepoint);
            latinKnown_[codepoint] = true;
        }
        return latin_[codepoint];
    }
    auto found = others_.find(codepoint);
    if (found == others_.end()) found = others_.emplace(codepoint, lookUp(codepoint)).first;
    return found->second;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    auto compute = [&] {
        return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->info, glyph(left).index, glyph(right).index)) * emScale_;
    };
    if (left < 128 && right < 128) {
        // The order of the pair matters: 65 then 86 uses slot 65 * 128 + 86 = 8406, while the
        // reverse has its own slot.
        float& slot = asciiKerning_[left * 128 + right];
        if (std::isnan(slot)) slot = compute();
        return slot;
    }
    // Left fills the high 32 bits and right the low 32. The cast must come before the shift, which
    // would otherwise exceed the type's width.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto found = otherKerning_.find(key);
    if (found == otherKerning_.end()) found = otherKerning_.emplace(key, compute()).first;
    return found->second;
}

}  // namespace engine
