// make_icons: draws the resource icons into one sheet, content/images/icons.png, with the engine's
// own PNG writer. Every icon is a few flat shapes, so the sheet is the same on every run.
//
// Usage:   build/debug/tools/make_icons [OUTPUT_FILE]      (default: content/images/icons.png)
//
// Neither the game nor the tests draw icons at run time: the PNG is committed, and the sprites in
// content/assets/sprites cut it by the cells below. Run this again after changing an icon here,
// look at the picture and commit it (the test "tools.make_icons_reproduces_the_sheet" compares).
//
// The sheet is two 32 × 32 cells side by side: the gem at x 0, imagination at x 32.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/assets/png_file.h"

namespace {

constexpr int kCell = 32;
constexpr int kCells = 2;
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

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "content/images/icons.png";
    engine::RgbaImage sheet(kCell * kCells, kCell);
    drawCell(sheet, 0, gem);
    drawCell(sheet, 1, imagination);
    std::string error;
    if (!engine::writePng(out, sheet, error)) {
        std::fprintf(stderr, "make_icons: %s\n", error.c_str());
        return 1;
    }
    std::printf("make_icons: wrote %s (%d x %d)\n", out.c_str(), sheet.width, sheet.height);
    return 0;
}
