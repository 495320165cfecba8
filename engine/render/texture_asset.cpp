/*
 * Turns a texture description into one shared Texture2D, kept in texture_. For a picture, check()
 * calls loadImage(), which fills texture_ while content is being read, and texture() then just
 * hands it out. For a pattern, check() tests the rules that span several fields, and the first
 * texture() call makes the pixels with makePixels(). Once texture_ is filled, changing the
 * description no longer alters what texture() answers.
 */
#include "engine/render/texture_asset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/assets/fields.h"
#include "engine/assets/png_file.h"
#include "engine/assets/quoted.h"
#include "engine/assets/read_context.h"

namespace engine {
namespace {

// A value in 0..1 for a lattice point: the same point, layer and seed give the same value.
float latticeValue(int x, int y, int layer, int seed) {
    // Unsigned arithmetic wraps on overflow in a defined way, so negative seeds work as well.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 static_cast<uint32_t>(layer) * 0xcb1ab31fu ^ static_cast<uint32_t>(seed) * 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends included.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// One layer of value noise with `period` cells across, wrapping at the edges so it tiles.
float layerAt(float u, float v, int period, int layer, int seed) {
    // The whole part picks the cell and the eased rest blends its four corners. With period 8 and
    // u = 0.99, x is 7.92: cell 7, almost at its right edge.
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
    // Wraps any index into 0..period-1: with period 8, 8 becomes 0 and -1 becomes 7. The last cell
    // therefore blends towards the first one's corners, which is what makes the edges meet.
    auto at = [&](int i, int j) { return latticeValue(((i % period) + period) % period, ((j % period) + period) % period, layer, seed); };
    const float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return bottom + (top - bottom) * fy;
}

void checkSize(const int& size, ReadContext& context) {
    if (size < 1 || size > TextureAsset::kMaximumSize) {
        context.error("a texture is 1 to " + std::to_string(TextureAsset::kMaximumSize) + " pixels across, got " + std::to_string(size));
    }
}

void checkOctaves(const int& octaves, ReadContext& context) {
    if (octaves < 1 || octaves > 8) context.error("noise has 1 to 8 octaves, got " + std::to_string(octaves));
}

void checkCells(const int& cells, ReadContext& context) {
    // Tests the lower limit alone; the upper one depends on size, so it waits for check(), which
    // sees both fields.
    if (cells < 1) context.error("noise has at least 1 cell across, got " + std::to_string(cells));
}

}  // namespace

// Repeats the limits of the field checks, because makePixels() relies on them: an empty colour
// list or a period of 0 would break its arithmetic. A ramp is judged without cells and octaves,
// which it doesn't use.
bool TextureAsset::valid() const {
    if (size < 1 || size > kMaximumSize) return false;
    if (pattern == Pattern::Ramp) return !colors.empty();
    return cells >= 1 && cells <= size && octaves >= 1 && octaves <= 8;
}

void TextureAsset::check(ReadContext& context) const {
    if (!image.empty()) {
        ReadContext::Step step(context, "image");
        std::string error;
        const std::string folder = context.contentFolder();
        // When either branch reports an error texture_ stays empty, and texture() falls back to
        // white.
        if (folder.empty()) {
            context.error("no content folder to read the picture " + quoteValue(image) + " from");
        } else if (!loadImage(folder, error)) {
            context.error(error);
        }
        return;
    }
    if (pattern == Pattern::Ramp && colors.empty()) {
        ReadContext::Step step(context, "colors");
        context.error("a Ramp texture needs at least one colour");
    }
    // With more cells than pixels, neighbouring samples would jump over whole cells and the noise
    // would lose its smoothness.
    if (pattern == Pattern::Noise && cells > size) {
        ReadContext::Step step(context, "cells");
        context.error("noise has at most as many cells as pixels across (" + std::to_string(size) + "), got " +
                      std::to_string(cells));
    }
}

std::vector<Color32> TextureAsset::makePixels() const {
    if (!valid()) return {Color32{255, 255, 255, 255}};
    // The colour at t (0..1) of the blend through `colors`, evenly spaced.
    auto blend = [this](float t) {
        // Needs at least one colour: valid() sees to that for a ramp, and the noise branch tests
        // it before calling.
        const size_t last = colors.size() - 1;
        const float at = t * static_cast<float>(last);
        // With three colours, t = 0.75 gives at = 1.5, halfway between colours 1 and 2. At t = 1
        // both i and j are 2, so the blend stays inside the list.
        const size_t i = std::min(static_cast<size_t>(at), last);
        const size_t j = std::min(i + 1, last);
        return Color32::fromColor(Color::lerp(colors[i], colors[j], at - static_cast<float>(i)));
    };
    std::vector<Color32> pixels;
    if (pattern == Pattern::Ramp) {
        pixels.reserve(static_cast<size_t>(size));
        for (int x = 0; x < size; ++x) {
            // Pixel centres from the first colour to the last.
            pixels.push_back(blend(size == 1 ? 0.0f : static_cast<float>(x) / static_cast<float>(size - 1)));
        }
        return pixels;
    }
    std::vector<float> values(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0f);
    float least = 1e9f, most = -1e9f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres matters when cells equals size: each sample then falls in
            // the middle of a cell, not on a lattice point.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            float sum = 0.0f, weight = 1.0f;
            int period = cells;
            for (int layer = 0; layer < octaves; ++layer) {
                sum += layerAt(u, v, period, layer, seed) * weight;
                weight *= 0.5f;
                // From 8 cells at size 64 the periods run 8, 16, 32, 64 and then stay at 64, since
                // finer cells would be lost between pixels. Capped layers still differ, because
                // the layer number goes into latticeValue().
                period = std::min(period * 2, size);
            }
            float& value = values[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            value = sum;
            least = std::min(least, sum);
            most = std::max(most, sum);
        }
    }
    // Three layers weigh 1 + 0.5 + 0.25, so sums can reach 1.75. The range is known once every
    // pixel is summed, hence the second pass.
    const float span = most - least;
    pixels.reserve(values.size());
    for (float value : values) {
        // Values that are all alike, as in a 1 pixel texture, have no range to divide by and take
        // the middle: grey 128.
        const float level = span > 1e-6f ? (value - least) / span : 0.5f;
        if (!colors.empty()) {
            pixels.push_back(blend(level));
            continue;
        }
        const auto byte = static_cast<uint8_t>(std::lround(level * 255.0f));
        pixels.push_back({byte, byte, byte, 255});
    }
    return pixels;
}

bool TextureAsset::loadImage(const std::string& contentFolder, std::string& error) const {
    const std::filesystem::path relative(image);
    // The extension is compared exactly, so "icons.PNG" is refused.
    if (!isContentPath(image) || relative.extension() != ".png") {
        error = "the picture " + quoteValue(image) + " is not a .png file inside the content folder";
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(contentFolder) / relative;
    std::error_code missing;
    // The overload with an error code answers false on a file system failure instead of throwing.
    if (!std::filesystem::is_regular_file(file, missing)) {
        error = "no picture " + quoteValue(image) + " in the content folder (" + std::filesystem::path(contentFolder).generic_string() + ")";
        return false;
    }
    std::string reason;
    const std::optional<RgbaImage> picture = readPng(file.string(), reason, kMaximumImageSize);
    if (!picture) {
        error = "the picture " + quoteValue(image) + " can't be read: " + reason;
        return false;
    }
    // Files keep their rows from the top, textures from the bottom.
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height));
    // A picture 3 rows high is copied in the order 2, 1, 0.
    for (int y = picture->height - 1; y >= 0; --y) {
        for (int x = 0; x < picture->width; ++x) pixels.push_back(picture->at(x, y));
    }
    auto texture = std::make_shared<Texture2D>(picture->width, picture->height, assetPath());
    texture->setPixels(std::move(pixels));
    texture->setFilterMode(filter);
    texture->setWrapMode(wrap);
    // Stored last, so a failed read leaves the earlier texture in place. Users of a replaced
    // texture keep theirs through their own pointers.
    texture_ = std::move(texture);
    return true;
}

std::shared_ptr<Texture2D> TextureAsset::texture() const {
    if (texture_) return texture_;
    if (!image.empty()) {
        texture_ = std::make_shared<Texture2D>(1, 1, assetPath());
        texture_->setPixels({Color32{255, 255, 255, 255}});
        return texture_;
    }
    const bool ok = valid();
    // The size has to match what makePixels() returns, or setPixels() refuses it: size × size for
    // noise, size × 1 for a ramp, 1 × 1 for an invalid description.
    const int width = ok ? size : 1;
    const int height = ok && pattern == Pattern::Noise ? size : 1;
    texture_ = std::make_shared<Texture2D>(width, height, assetPath());
    texture_->setPixels(makePixels());
    // Noise tiles; a ramp is read from end to end.
    texture_->setWrapMode(pattern == Pattern::Noise ? Texture::WrapMode::Repeat : Texture::WrapMode::Clamp);
    texture_->setFilterMode(filter);
    return texture_;
}

void TextureAsset::declareFields(Fields<TextureAsset>& f) {
    f.field("pattern", &TextureAsset::pattern)
        .field("size", &TextureAsset::size, &checkSize)
        .field("cells", &TextureAsset::cells, &checkCells)
        .field("octaves", &TextureAsset::octaves, &checkOctaves)
        .field("seed", &TextureAsset::seed)
        .field("colors", &TextureAsset::colors)
        .field("image", &TextureAsset::image)
        .field("filter", &TextureAsset::filter)
        .field("wrap", &TextureAsset::wrap);
}

}  // namespace engine
