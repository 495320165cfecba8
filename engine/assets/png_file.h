#pragma once
// Pictures as PNG files: content images (textures read them), screenshots, and the reference
// pictures the picture tests compare with.
#include <optional>
#include <string>

#include "engine/assets/rgba_image.h"

namespace engine {

// Writes the picture (RGBA, 8 bits per channel); false with the reason in `error` on failure.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);
// Reads any PNG as RGBA; nothing, with the reason in `error`, when it cannot be read or (with a
// `largestSide` above 0) is wider or taller than that, which is found before any pixel is decoded.
std::optional<RgbaImage> readPng(const std::string& path, std::string& error, int largestSide = 0);

}  // namespace engine
