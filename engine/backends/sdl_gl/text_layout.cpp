/*
 * Turns UTF-8 text into textured quads placed inside a rectangle whose y axis points up. The text
 * is decoded, split into measured lines, and then placed line by line according to the alignment.
 * Measuring and placing both add up the same advances and kerning, and they have to stay in step
 * or centred and right-aligned lines would shift. The returned face is the one whose atlas the
 * quads' coordinates refer to.
 */
#include "engine/backends/sdl_gl/detail/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl_gl {

// Each lead byte tells how many continuation bytes follow, and each of those adds six bits: E2 82
// AC gives 0x2, then 0x82, then 0x20AC. A malformed sequence yields U+FFFD and skips just one
// byte, so decoding picks up again at the next valid lead.
std::vector<uint32_t> decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1Fu, extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0Fu, extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07u, extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Checks that the last byte of the sequence exists before the loop reads it, so text cut
        // off in the middle of a character is not read past its end.
        bool broken = i + static_cast<size_t>(extra) >= text.size();
        for (int k = 1; k <= extra && !broken; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                broken = true;
            } else {
                cp = (cp << 6) | (next & 0x3Fu);
            }
        }
        if (broken) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

const FontAtlas::Face& layoutText(std::string_view text, const TextStyle& style, const Rect& rect, float pixelsPerUnit,
                                  FontAtlas& atlas, UIMesh& out) {
    // Glyphs are made at their on-screen pixel size and scaled back to units by k. Font size 20 at
    // 1.5 pixels per unit asks for 30 pixels; if the face has that size, k is 20 / 30.
    const float pixels = static_cast<float>(style.fontSize) * std::max(pixelsPerUnit, 1e-3f);
    const FontAtlas::Face& face = atlas.face(static_cast<int>(std::lround(pixels)));
    const float k = static_cast<float>(style.fontSize) / static_cast<float>(face.pixelSize);  // face pixels to units

    const std::vector<uint32_t> codepoints = decodeUtf8(text);
    auto advanceOf = [&](uint32_t cp, uint32_t previous) {
        float a = atlas.glyph(face, cp).advance;
        if (previous) a += atlas.kerning(face, previous, cp);
        return a * k;
    };

    // Break into lines of [begin, end) code point ranges.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const bool wrap = rect.width > 0.0f;
    size_t lineStart = 0;
    float width = 0.0f;
    size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0.0f;
    // Runs one step past the end so that the last line is closed like the others. Even empty text
    // yields one line, which keeps lines.size() - 1 below from wrapping around.
    for (size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0.0f;
            lastSpace = std::string_view::npos;
            continue;
        }
        const uint32_t cp = codepoints[i];
        const float a = advanceOf(cp, i > lineStart ? codepoints[i - 1] : 0);
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // Breaks at the last space, which belongs to neither line, and measures the carried-over
        // part again. With characters 10 wide and a limit of 45, the second b of "aa bb" would
        // reach 50, so "aa" is closed at width 20 and the new line starts at 10 before that b is
        // added. A word with no space before it on its line is left to overflow.
        if (wrap && cp != ' ' && width + a > rect.width + 1e-3f && lastSpace != std::string_view::npos) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0.0f;
            for (size_t j = lineStart; j < i; ++j) width += advanceOf(codepoints[j], j > lineStart ? codepoints[j - 1] : 0);
            lastSpace = std::string_view::npos;
        }
        width += a;
    }

    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k * style.lineSpacing;
    // The line height counts only between baselines, so three lines take one ascent-to-descent
    // span plus two line heights.
    const float blockHeight = (face.ascent - face.descent) * k + lineHeight * static_cast<float>(lines.size() - 1);
    // A factor of 0 puts the block's top at the top of the rectangle, and 1 puts its bottom at the
    // rectangle's bottom.
    const float top = rect.yMax() - (rect.height - blockHeight) * verticalFactorFromTop(style.alignment);
    float baseline = top - face.ascent * k;
    for (const Line& line : lines) {
        float pen = rect.x + (rect.width - line.width) * horizontalFactor(style.alignment);
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t cp = codepoints[i];
            if (i > line.begin) pen += atlas.kerning(face, codepoints[i - 1], cp) * k;
            const FontAtlas::Glyph g = atlas.glyph(face, cp);
            // Glyphs without an area, such as a space, add no quad but still move the pen.
            if (g.area.width > 0.0f && g.area.height > 0.0f) {
                const float x0 = pen + g.area.x * k, x1 = pen + g.area.xMax() * k;
                const float y0 = baseline + g.area.y * k, y1 = baseline + g.area.yMax() * k;
                const float u0 = g.uv.x, u1 = g.uv.xMax(), vTop = g.uv.y, vBottom = g.uv.yMax();
                out.addQuad({Vector3{x0, y0, 0.0f}, style.color, Vector2{u0, vBottom}},
                            {Vector3{x0, y1, 0.0f}, style.color, Vector2{u0, vTop}},
                            {Vector3{x1, y1, 0.0f}, style.color, Vector2{u1, vTop}},
                            {Vector3{x1, y0, 0.0f}, style.color, Vector2{u1, vBottom}});
            }
            pen += g.advance * k;
        }
        baseline -= lineHeight;
    }
    return face;
}

}  // namespace engine::sdl_gl
