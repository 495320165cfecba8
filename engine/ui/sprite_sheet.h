#pragma once
// The icons a label's sprite tags show: "<sprite=N>" is the N-th sprite of the sheet (from 0),
// "<sprite name=gem>" the sprite named "gem" (a sprite asset's name, sprites/gem). Content names
// a sheet as an asset, content/assets/sprite_sheets/<id>.json:
//
//   {"sprites": [{"asset": "sprites/gem"}, {"asset": "sprites/imagination"}]}
//
// A label without a sheet of its own uses the default one (sprite_sheets/default), which the
// wiring installs once the content is open (defaultSlot), so "<sprite name=gem>" works in every
// label of the game.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/service_slot.h"
#include "engine/ui/sprite.h"

namespace engine {

class ReadContext;
class SpriteAsset;

class SpriteSheet final : public Asset {
public:
    static constexpr const char* kDefaultPath = "sprite_sheets/default";

    std::vector<const SpriteAsset*> sprites;

    // A sheet made in code (tests, tools): its sprites in index order.
    static std::shared_ptr<SpriteSheet> of(std::vector<std::shared_ptr<const Sprite>> sprites);

    int size() const;
    // nullptr for an index out of range or an empty entry.
    const Sprite* at(int index) const;
    // The first sprite with this name; nullptr when there is none.
    const Sprite* find(std::string_view name) const;

    // An entry left empty, or two entries with one name (the second could never be shown by name).
    void check(ReadContext& context) const;
    static void declareFields(Fields<SpriteSheet>& f);

    // The sheet of labels without their own; empty until the wiring installs one.
    static ServiceSlot<const SpriteSheet>& defaultSlot();

private:
    void resolve() const;
    mutable bool resolved_ = false;
    mutable std::vector<std::shared_ptr<const Sprite>> resolvedSprites_;
};

}  // namespace engine
