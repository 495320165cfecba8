/*
 * Turns a texture rectangle named in content into a runtime sprite. check() tests the rectangle
 * against the texture's pixel size, and sprite() builds the object once and hands out the same
 * pointer from then on. Changes to the fields after that first call no longer reach the sprite.
 */
#include "engine/ui/sprite_asset.h"

#include <string>

#include "engine/assets/fields.h"
#include "engine/assets/math_codecs.h"
#include "engine/assets/read_context.h"
#include "engine/assets/reference_codecs.h"
#include "engine/render/texture_asset.h"

namespace engine {

void SpriteAsset::check(ReadContext& context) const {
    // An empty rectangle stands for the whole texture, and without a texture there are no bounds
    // to test against.
    if (rect.empty() || !texture) return;
    ReadContext::Step step(context, "rect");
    if (rect.size() != 4) {
        context.error("a sprite's rectangle is [x, y, width, height], got " + std::to_string(rect.size()) + " numbers");
        return;
    }
    const int x = rect[0], y = rect[1], width = rect[2], height = rect[3];
    const std::shared_ptr<Texture2D> image = texture->texture();
    if (width <= 0 || height <= 0) {
        // Subtracting the size, already known to be above 0 here, avoids an overflow that x +
        // width could reach. In a 256 pixel wide texture a 32 wide rectangle may start at 224 at
        // most.
        context.error("a sprite's rectangle needs a width and a height above 0, got " + std::to_string(width) + " x " +
                      std::to_string(height));
    } else if (x < 0 || y < 0 || x > image->width() - width || y > image->height() - height) {
        context.error("the rectangle [" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) +
                      ", " + std::to_string(height) + "] leaves the texture " + texture->assetPath() + " (" +
                      std::to_string(image->width()) + " x " + std::to_string(image->height()) + " pixels)");
    }
}

std::shared_ptr<const Sprite> SpriteAsset::sprite() const {
    if (sprite_ || !texture) return sprite_;
    auto made = std::make_shared<Sprite>();
    made->name = std::string(assetName());
    const std::shared_ptr<Texture2D> image = texture->texture();
    made->texture = image;
    // With a texture 256 high, [0, 0, 32, 32] gets y = 256 - 0 - 32 = 224, the top row of
    // pictures.
    if (rect.size() == 4) {
        // Content counts rows from the top of the picture, sprites from the bottom of the texture.
        made->textureRect = {static_cast<float>(rect[0]), static_cast<float>(image->height() - rect[1] - rect[3]),
                             static_cast<float>(rect[2]), static_cast<float>(rect[3])};
    }
    made->pivot = pivot;
    // The sprite codec casts this pointer back to write the asset's name.
    made->source = this;
    sprite_ = std::move(made);
    return sprite_;
}

void SpriteAsset::declareFields(Fields<SpriteAsset>& f) {
    f.required("texture", &SpriteAsset::texture).field("rect", &SpriteAsset::rect).field("pivot", &SpriteAsset::pivot);
}

}  // namespace engine
