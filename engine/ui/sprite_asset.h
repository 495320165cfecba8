#pragma once
// A sprite that content names as an asset ({"asset": "sprites/gem"}, the file
// content/assets/sprites/gem.json): a rectangle of a texture asset, usually of an icon sheet.
//
//   {"texture": {"asset": "textures/icons"}, "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5]}
//
// `rect` is [x, y, width, height] in whole pixels of the picture, counted from its top-left corner
// as image editors show it, and must lie inside the texture; left out, the sprite is all of it.
#include <memory>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/math/vector2.h"
#include "engine/ui/sprite.h"

namespace engine {

class ReadContext;
class TextureAsset;

class SpriteAsset final : public Asset {
public:
    const TextureAsset* texture = nullptr;  // required
    std::vector<int> rect;                  // [x, y, width, height], or empty for the whole texture
    Vector2 pivot{0.5f, 0.5f};

    // The sprite, made on first use and shared by every user afterwards; nullptr without a texture.
    std::shared_ptr<const Sprite> sprite() const;

    // A rectangle that is not four numbers, is empty, or leaves the texture.
    void check(ReadContext& context) const;

    static void declareFields(Fields<SpriteAsset>& f);

private:
    mutable std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine
