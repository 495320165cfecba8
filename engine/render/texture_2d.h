#pragma once
// An image texture. Textures loaded from content keep only their size and name here (the backend
// holds the pixels); textures made at run time may carry their pixels, row by row from the bottom.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color32.h"
#include "engine/render/texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, std::string name = {}) : Texture(width, height, std::move(name)) {}

    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Needs width × height pixels; anything else is refused (false) and logged.
    bool setPixels(std::vector<Color32> pixels);
    // Reading a texture without pixels, or outside it, answers clear black.
    Color32 getPixel(int x, int y) const;
    // Gives the texture pixels (all clear) if it had none; outside the texture does nothing.
    void setPixel(int x, int y, Color32 color);
    // Resizes and drops the pixels.
    void reinitialize(int width, int height);

private:
    std::vector<Color32> pixels_;
};

}  // namespace engine
