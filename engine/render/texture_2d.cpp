/*
 * Keeps a texture's optional pixels as one array, row after row, whose length is either zero or
 * width times height. Each accepted write raises the version.
 */
#include "engine/render/texture_2d.h"

#include "engine/core/log.h"

namespace engine {

bool Texture2D::setPixels(std::vector<Color32> pixels) {
    const size_t expected = static_cast<size_t>(width()) * static_cast<size_t>(height());
    if (pixels.size() != expected) {
        log::error("Texture '" + name() + "': " + std::to_string(pixels.size()) + " pixels given for a " +
                   std::to_string(width()) + "x" + std::to_string(height()) + " texture");
        return false;
    }
    pixels_ = std::move(pixels);
    touch();
    return true;
}

Color32 Texture2D::getPixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width() || y >= height()) return {};
    // In a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

void Texture2D::setPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    if (pixels_.empty()) pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color32{});
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = color;
    touch();
}

void Texture2D::reinitialize(int width, int height) {
    // The old pixels no longer match the new size, so they go first; resize() then raises the
    // version.
    pixels_.clear();
    resize(width, height);
}

}  // namespace engine
