/*
 * Places parsed text elements as quads in three passes. The first measures each element's advance
 * and kerning, the second cuts the elements into lines, and the third walks the lines with a pen
 * and emits glyphs, icons and strokes. The passes share the scratch vectors, which are indexed
 * like the elements, so build() must not run twice at once on one object. Font measures are in ems
 * and are multiplied by the font size to give canvas units.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <array>

#include "engine/ui/font.h"
#include "engine/ui/font_library.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

constexpr float kSpriteHeight = 1.0f;    // ems
// With a height of 1 em, an icon at size 20 reaches from 4 units below the baseline to 16 above
// it.
constexpr float kSpriteDrop = 0.2f;      // ems below the baseline
constexpr float kSpriteSpacing = 0.08f;  // ems after an icon
constexpr int kTabSpaces = 4;
constexpr float kStrokeHeight = 0.3f;     // ems above the baseline, about half the height of an 'x'
constexpr float kStrokeThickness = 0.07f; // ems

// Width in ems. The texture coordinates are fractions, so they are scaled by the texture's size to
// get true proportions: a 64 x 32 pixel area gives 2 ems. An area without height counts as square.
float spriteWidth(const Sprite& sprite) {
    const Rect uv = sprite.uvRect();
    float w = uv.width, h = uv.height;
    if (sprite.texture) {
        w *= static_cast<float>(sprite.texture->width());
        h *= static_cast<float>(sprite.texture->height());
    }
    return h > 0.0f ? kSpriteHeight * w / h : kSpriteHeight;
}

}  // namespace

// Also decides where build() may break a line, which includes the no-break space 0xA0.
bool TextLayout::isWhitespace(uint32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void TextLayout::build(const std::vector<TextElement>& elements, const Settings& settings, TextGlyphMesh& out) {
    out.clear();
    out.fontSize = settings.fontSize;
    if (!settings.fonts || elements.empty()) return;
    std::array<const Font*, 4> faces{};
    for (size_t f = 0; f < faces.size(); ++f) faces[f] = settings.fonts->find(settings.family, static_cast<FontFace>(f));
    const Font* normal = faces[0];
    // Line distances come from the normal face, so without it the mesh stays empty.
    if (!normal) return;
    const float size = settings.fontSize;

    // What each element takes on its line, in canvas units.
    const size_t n = elements.size();
    advances_.resize(n);
    kerning_.resize(n);
    fonts_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const TextElement& e = elements[i];
        kerning_[i] = 0.0f;
        if (e.sprite) {
            fonts_[i] = nullptr;
            advances_[i] = (spriteWidth(*e.sprite) + kSpriteSpacing) * size;
            continue;
        }
        const Font* font = faces[static_cast<size_t>(e.face)];
        fonts_[i] = font;
        if (e.codepoint == '\n') {
            advances_[i] = 0.0f;
        } else if (e.codepoint == '\t') {
            advances_[i] = font->glyph(' ').advance * size * kTabSpaces;
        } else {
            advances_[i] = font->glyph(e.codepoint).advance * size;
            // Kerning applies between neighbours from the same face; an icon or a change of face
            // leaves it at 0.
            if (i > 0 && fonts_[i - 1] == font && !elements[i - 1].sprite) {
                kerning_[i] = font->kerning(elements[i - 1].codepoint, e.codepoint) * size;
            }
        }
    }

    // Lines of [begin, end) elements; a break at a blank drops that blank.
    lines_.clear();
    const bool wrap = settings.rect.width > 0.0f;
    // The small tolerance keeps rounding in the summed advances from wrapping a line that fits
    // exactly.
    const float limit = settings.rect.width + 1e-3f;
    size_t begin = 0;
    float width = 0.0f;
    size_t blank = SIZE_MAX;  // the last blank of the line
    float widthAtBlank = 0.0f;
    // The extra step at i == n closes the last line, so there is at least one line, and text
    // ending in a line break gets an empty one after it.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || (!elements[i].sprite && elements[i].codepoint == '\n')) {
            lines_.push_back({begin, i, width});
            begin = i + 1, width = 0.0f, blank = SIZE_MAX;
            continue;
        }
        const bool isBlank = !elements[i].sprite && isWhitespace(elements[i].codepoint);
        const float step = advances_[i] + (i > begin ? kerning_[i] : 0.0f);
        if (isBlank) {
            // Remembers the width before the blank, which is the line's width if it breaks here. A
            // blank never starts a wrap itself and may hang over the edge.
            blank = i, widthAtBlank = width;
        } else if (wrap && width + step > limit && i > begin) {
            if (blank != SIZE_MAX) {
                lines_.push_back({begin, blank, widthAtBlank});
                begin = blank + 1;
            } else {
                lines_.push_back({begin, i, width});  // one word wider than the line
                begin = i;
            }
            width = 0.0f, blank = SIZE_MAX;
            // The part of the word already passed moves to the new line and is measured again,
            // because the first element of a line takes no kerning.
            for (size_t j = begin; j < i; ++j) width += advances_[j] + (j > begin ? kerning_[j] : 0.0f);
            width += advances_[i] + (i > begin ? kerning_[i] : 0.0f);
            continue;
        }
        width += step;
    }

    const float lineHeight = (normal->ascent() - normal->descent() + normal->lineGap()) * size * settings.lineSpacing;
    const float blockHeight = (normal->ascent() - normal->descent()) * size + lineHeight * static_cast<float>(lines_.size() - 1);
    const Rect& rect = settings.rect;
    // A block of 64 in a height of 100, aligned to the middle, starts 18 below the top edge. A
    // taller block makes the difference negative and rises above the edge instead.
    const float top = rect.yMax() - (rect.height - blockHeight) * verticalFactorFromTop(settings.alignment);
    float baseline = top - normal->ascent() * size;
    out.vertices.reserve(n * 4);
    out.glyphs.reserve(n);
    // A stroke runs through struck characters of one colour, from the first one's pen to the end
    // of the last one that is not blank.
    bool stroking = false;
    float strokeStart = 0.0f, strokeEnd = 0.0f, strokeBaseline = 0.0f;
    Color32 strokeColor;
    auto endStroke = [&] {
        if (!stroking) return;
        stroking = false;
        // A run of blanks alone never moved the end, so it draws nothing.
        if (strokeEnd <= strokeStart) return;
        // At least 1 canvas unit thick: size 10 would give 0.7 and gets 1.
        const float y0 = strokeBaseline + kStrokeHeight * size, y1 = y0 + std::max(kStrokeThickness * size, 1.0f);
        out.lineVertices.insert(out.lineVertices.end(), {UIVertex{Vector3{strokeStart, y0, 0.0f}, strokeColor, Vector2{0, 0}},
                                                         UIVertex{Vector3{strokeStart, y1, 0.0f}, strokeColor, Vector2{0, 1}},
                                                         UIVertex{Vector3{strokeEnd, y1, 0.0f}, strokeColor, Vector2{1, 1}},
                                                         UIVertex{Vector3{strokeEnd, y0, 0.0f}, strokeColor, Vector2{1, 0}}});
    };
    for (const Line& line : lines_) {
        float pen = rect.x + (rect.width - line.width) * horizontalFactor(settings.alignment);
        for (size_t i = line.begin; i < line.end; ++i) {
            const TextElement& e = elements[i];
            if (i > line.begin) pen += kerning_[i];
            // The old stroke must close before the next test, which can then open one in the new
            // colour at the same pen position. When no stroke is open, the colour left from the
            // last one has no effect.
            if (!e.struck || !(e.color == strokeColor)) endStroke();
            if (e.struck && !stroking) {
                stroking = true;
                strokeStart = strokeEnd = pen, strokeBaseline = baseline, strokeColor = e.color;
            }
            if (e.sprite) {
                const float w = spriteWidth(*e.sprite) * size;
                const float x0 = pen, x1 = pen + w, y0 = baseline - kSpriteDrop * size, y1 = y0 + kSpriteHeight * size;
                const Rect uv = e.sprite->uvRect();
                // White keeps the icon's own colours; it takes just the opacity from the text.
                const Color32 tint{255, 255, 255, e.color.a};
                out.spriteVertices.insert(out.spriteVertices.end(),
                                          {UIVertex{Vector3{x0, y0, 0.0f}, tint, Vector2{uv.x, uv.y}},
                                           UIVertex{Vector3{x0, y1, 0.0f}, tint, Vector2{uv.x, uv.yMax()}},
                                           UIVertex{Vector3{x1, y1, 0.0f}, tint, Vector2{uv.xMax(), uv.yMax()}},
                                           UIVertex{Vector3{x1, y0, 0.0f}, tint, Vector2{uv.xMax(), uv.y}}});
                out.sprites.push_back(e.sprite);
            } else if (!isWhitespace(e.codepoint)) {
                const Font::Glyph& g = fonts_[i]->glyph(e.codepoint);
                // A glyph without outline still gets its (empty) quad: one per visible character.
                const float x0 = pen + g.box.x * size, x1 = pen + g.box.xMax() * size;
                const float y0 = baseline + g.box.y * size, y1 = baseline + g.box.yMax() * size;
                out.vertices.insert(out.vertices.end(), {UIVertex{Vector3{x0, y0, 0.0f}, e.color, Vector2{}},
                                                         UIVertex{Vector3{x0, y1, 0.0f}, e.color, Vector2{}},
                                                         UIVertex{Vector3{x1, y1, 0.0f}, e.color, Vector2{}},
                                                         UIVertex{Vector3{x1, y0, 0.0f}, e.color, Vector2{}}});
                out.glyphs.push_back({fonts_[i], e.codepoint, g.index, g.box});
            }
            pen += advances_[i];
            // Read after the pen has moved, so the stroke covers the whole advance. Blanks between
            // struck characters are covered once a later character moves the end.
            if (e.struck && (e.sprite || !isWhitespace(e.codepoint))) strokeEnd = pen;
        }
        // Each line has its own baseline, so a stroke can't continue into the next one.
        endStroke();
        baseline -= lineHeight;
    }
}

}  // namespace engine
