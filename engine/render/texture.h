#pragma once
// A texture handle: what a material, an image or a camera refers to. The pixels themselves live
// with the backend (or, for a Texture2D, optionally here). Textures are shared through
// std::shared_ptr: one goes away when its last user lets go, never under a user's feet.
#include <cstdint>
#include <string>

namespace engine {

class Texture {
public:
    enum class FilterMode { Point, Bilinear, Trilinear };
    enum class WrapMode { Repeat, Clamp, Mirror };

    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filterMode_; }
    void setFilterMode(FilterMode mode) { filterMode_ = mode; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Grows whenever the contents or the size change, so the backend knows to upload again.
    uint64_t version() const { return version_; }

protected:
    // Sizes below 1 are taken as 1.
    Texture(int width, int height, std::string name);
    void resize(int width, int height);
    void touch() { ++version_; }

private:
    std::string name_;
    int width_ = 1;
    int height_ = 1;
    FilterMode filterMode_ = FilterMode::Bilinear;
    WrapMode wrapMode_ = WrapMode::Repeat;
    uint64_t version_ = 0;
};

}  // namespace engine
