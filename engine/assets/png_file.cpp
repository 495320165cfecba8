/*
 * Moves pictures between RgbaImage and PNG files through the stb libraries, with four bytes per
 * pixel on both sides. Failures come back as a return value plus a text in `error`, which is left
 * alone on success.
 */
#include "engine/assets/png_file.h"

// libstb carries the implementations; only the declarations are wanted here.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>

namespace engine {

bool writePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // stb gets only a raw pointer, so the buffer must hold width * height * 4 bytes: 2 x 3 pixels
    // need 24. The casts keep the product from overflowing int.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "the picture to write is empty or its size does not match its pixels";
        return false;
    }
    // The last argument is the length of a row in bytes; rows follow each other without padding.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
        error = "could not write '" + path + "'";
        return false;
    }
    return true;
}

std::optional<RgbaImage> readPng(const std::string& path, std::string& error, int largestSide) {
    int width = 0, height = 0, channels = 0;
    // If stbi_info fails, the read carries on to stbi_load, whose failure supplies the reason.
    if (largestSide > 0 && stbi_info(path.c_str(), &width, &height, &channels) != 0 &&
        (width > largestSide || height > largestSide)) {
        error = "the picture '" + path + "' is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than " + std::to_string(largestSide) + " across";
        return std::nullopt;
    }
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "could not read '" + path + "': " + (reason ? reason : "unknown reason");
        return std::nullopt;
    }
    RgbaImage image(width, height);
    // The pixels are copied because stb owns its buffer, which has to be released with
    // stbi_image_free.
    std::memcpy(image.pixels.data(), data, image.pixels.size());
    stbi_image_free(data);
    return image;
}

}  // namespace engine
