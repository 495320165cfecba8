// make_icons: draws the resource icons into one sheet, content/images/icons.png, and the heads-up
// display's pictures into another, content/images/hud.png, with the engine's own PNG writer. Every
// picture is a few flat shapes, so the sheets are the same on every run.
//
// Usage:   build/debug/tools/make_icons [ICONS_FILE [HUD_FILE]]
//          (defaults: content/images/icons.png and content/images/hud.png)
//
// Neither the game nor the tests draw icons at run time: the PNG is committed, and the sprites in
// content/assets/sprites cut it by the cells below. Run this again after changing an icon here,
// look at the picture and commit it (the test "tools.make_icons_reproduces_the_sheet" compares).
//
// The icon sheet is two 32 × 32 cells side by side: the gem at x 0, imagination at x 32.
// The display sheet is six: the full, half and empty heart (x 0, 32, 64), the bar frame (96), the
// bar fill (128) and the imagination flask's glass (160). Its sprites leave out each cell's outer
// pixel columns, which filtering blends with the next cell.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/assets/png_file.h"

namespace {

constexpr int kCell = 32;
constexpr int kCells = 2;
constexpr int kHudCells = 6;
constexpr int kSamples = 4;  // per side of a pixel: edges are smoothed by 16 samples

struct Rgba {
    float r, g, b, a;
};

// The colour of a point of a cell, in cell units (0..1 from the top-left); clear outside the shape.
using Shape = std::function<Rgba(float x, float y)>;

// A cut gem: a diamond, its upper facets lighter than its lower ones, with a small glint.
Rgba gem(float x, float y) {
    const float dx = std::fabs(x - 0.5f), dy = y - 0.5f;
    const float height = dy < 0.0f ? 0.30f : 0.42f;  // the crown is shorter than the pavilion
    if (dx / 0.42f + std::fabs(dy) / height > 1.0f) return {0, 0, 0, 0};
    if (std::hypot(x - 0.40f, y - 0.30f) < 0.06f) return {1.0f, 1.0f, 0.92f, 1.0f};
    if (dy < 0.0f) return x < 0.5f ? Rgba{1.0f, 0.90f, 0.35f, 1.0f} : Rgba{0.98f, 0.80f, 0.20f, 1.0f};
    return x < 0.5f ? Rgba{0.90f, 0.66f, 0.10f, 1.0f} : Rgba{0.78f, 0.52f, 0.06f, 1.0f};
}

// Imagination: a pale blue spark, a four-pointed star on a soft round glow.
Rgba imagination(float x, float y) {
    const float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.5f);
    // The star's edge: |x|^0.5 + |y|^0.5 below a bound gives four thin points.
    if (std::sqrt(dx) + std::sqrt(dy) < 0.62f) {
        return std::hypot(dx, dy) < 0.08f ? Rgba{1.0f, 1.0f, 1.0f, 1.0f} : Rgba{0.70f, 0.85f, 1.0f, 1.0f};
    }
    const float r = std::hypot(dx, dy);
    if (r < 0.34f) return {0.45f, 0.65f, 1.0f, 0.55f * (1.0f - r / 0.34f) + 0.15f};
    return {0, 0, 0, 0};
}

// The heart curve (x² + y² − 1)³ − x² y³ ≤ 0, in cell units, grown by `grow` about its middle.
bool insideHeart(float x, float y, float grow) {
    const float hx = (x - 0.5f) * 2.6f / grow, hy = (0.55f - y) * 2.6f / grow;
    const float r = hx * hx + hy * hy - 1.0f;
    return r * r * r - hx * hx * hy * hy * hy <= 0.0f;
}

// A heart: a dark red outline around a fill that is red left of `fullUpTo` (cell units) and a
// dim, see-through grey right of it; full hearts carry a glint.
Rgba heart(float x, float y, float fullUpTo) {
    if (!insideHeart(x, y, 1.0f)) return {0, 0, 0, 0};
    if (!insideHeart(x, y, 0.84f)) return {0.35f, 0.04f, 0.06f, 1.0f};
    if (x >= fullUpTo) return {0.30f, 0.26f, 0.28f, 0.75f};
    if (fullUpTo > 1.0f && std::hypot(x - 0.36f, y - 0.32f) < 0.07f) return {1.0f, 0.85f, 0.85f, 1.0f};
    return y < 0.45f ? Rgba{0.95f, 0.22f, 0.22f, 1.0f} : Rgba{0.82f, 0.12f, 0.14f, 1.0f};
}

Rgba heartFull(float x, float y) { return heart(x, y, 2.0f); }
Rgba heartHalf(float x, float y) { return heart(x, y, 0.5f); }
Rgba heartEmpty(float x, float y) { return heart(x, y, -1.0f); }

// The bar frame: a dark, slightly see-through body with a light rim, stretched along the bar.
Rgba barFrame(float x, float y) {
    const float edge = std::fmin(std::fmin(x, 1.0f - x), std::fmin(y, 1.0f - y));
    if (edge < 0.08f) return {0.85f, 0.82f, 0.74f, 1.0f};
    return {0.10f, 0.09f, 0.12f, 0.80f};
}

// The bar fill: a bright band over a deeper one, so a stretched fill still reads as a tube.
Rgba barFill(float, float y) {
    if (y < 0.35f) return {0.65f, 0.90f, 1.0f, 1.0f};
    return {0.20f + 0.2f * (1.0f - y), 0.55f + 0.2f * (1.0f - y), 0.95f, 1.0f};
}

// The flask's glass: a pale ring with a highlight on its upper left, clear inside (the liquid is
// drawn under it). It keeps clear of the cell's edge, which filtering blends with the next cell.
Rgba flask(float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    if (r > 0.45f || r < 0.38f) {
        if (r < 0.33f && r > 0.28f && x < 0.45f && y < 0.45f) return {1.0f, 1.0f, 1.0f, 0.55f};
        return {0, 0, 0, 0};
    }
    return {0.82f, 0.90f, 0.98f, 1.0f};
}

unsigned char byte(float v) {
    if (v <= 0.0f) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<unsigned char>(std::lround(v * 255.0f));
}

// Averages the samples of one pixel, weighting colours by their cover so edges don't darken.
void drawCell(engine::RgbaImage& sheet, int cell, const Shape& shape) {
    for (int py = 0; py < kCell; ++py) {
        for (int px = 0; px < kCell; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / kCell;
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / kCell;
                    const Rgba c = shape(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(sheet.width) +
                              static_cast<size_t>(cell * kCell + px)) * 4;
            const float n = kSamples * kSamples;
            sheet.pixels[i] = byte(a > 0 ? r / a : 0);
            sheet.pixels[i + 1] = byte(a > 0 ? g / a : 0);
            sheet.pixels[i + 2] = byte(a > 0 ? b / a : 0);
            sheet.pixels[i + 3] = byte(a / n);
        }
    }
}

bool write(const std::string& out, const engine::RgbaImage& sheet) {
    std::string error;
    if (!engine::writePng(out, sheet, error)) {
        std::fprintf(stderr, "make_icons: %s\n", error.c_str());
        return false;
    }
    std::printf("make_icons: wrote %s (%d x %d)\n", out.c_str(), sheet.width, sheet.height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "content/images/icons.png";
    const std::string hudOut = argc > 2 ? argv[2] : "content/images/hud.png";
    engine::RgbaImage sheet(kCell * kCells, kCell);
    drawCell(sheet, 0, gem);
    drawCell(sheet, 1, imagination);
    engine::RgbaImage hud(kCell * kHudCells, kCell);
    const Shape hudShapes[kHudCells] = {heartFull, heartHalf, heartEmpty, barFrame, barFill, flask};
    for (int i = 0; i < kHudCells; ++i) drawCell(hud, i, hudShapes[i]);
    return write(out, sheet) && write(hudOut, hud) ? 0 : 1;
}
