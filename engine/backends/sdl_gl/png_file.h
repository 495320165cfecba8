#pragma once
// Pictures as PNG files: screenshots, and the reference pictures the picture tests compare with.
#include <optional>
#include <string>

#include "engine/backends/sdl_gl/rgba_image.h"

namespace engine {

// Writes the picture (RGBA, 8 bits per channel); false with the reason in `error` on failure.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);
// Reads any PNG as RGBA; nothing, with the reason in `error`, when it cannot be read.
std::optional<RgbaImage> readPng(const std::string& path, std::string& error);

}  // namespace engine
