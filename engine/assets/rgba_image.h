#pragma once
// A picture as image files hold it (read from a PNG, or back from the renderer): 8-bit RGBA,
// rows from the top (as image files and viewers order them).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/color32.h"

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner; the caller keeps inside the picture.
    Color32 at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

}  // namespace engine
