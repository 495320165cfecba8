/*
 * Gives labels their icons by index or by name. A sheet read from content holds asset pointers,
 * which the lookups turn into sprites on first use; a sheet made by of() starts with the sprites
 * themselves. Both then answer from the same resolved list.
 */
#include "engine/ui/sprite_sheet.h"

#include <unordered_set>

#include "engine/assets/fields.h"
#include "engine/assets/read_context.h"
#include "engine/assets/reference_codecs.h"
#include "engine/ui/sprite_asset.h"

namespace engine {

std::shared_ptr<SpriteSheet> SpriteSheet::of(std::vector<std::shared_ptr<const Sprite>> sprites) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->resolvedSprites_ = std::move(sprites);
    // Marked as resolved, so that the lookups don't go on to the asset list, which is empty here.
    sheet->resolved_ = true;
    return sheet;
}

void SpriteSheet::resolve() const {
    if (resolved_) return;
    resolved_ = true;
    resolvedSprites_.reserve(sprites.size());
    // An empty entry keeps its place as nullptr, so the sprites after it keep the index their tags
    // use.
    for (const SpriteAsset* asset : sprites) resolvedSprites_.push_back(asset ? asset->sprite() : nullptr);
}

int SpriteSheet::size() const {
    resolve();
    return static_cast<int>(resolvedSprites_.size());
}

const Sprite* SpriteSheet::at(int index) const {
    resolve();
    if (index < 0 || index >= static_cast<int>(resolvedSprites_.size())) return nullptr;
    return resolvedSprites_[static_cast<size_t>(index)].get();
}

const Sprite* SpriteSheet::find(std::string_view name) const {
    resolve();
    for (const auto& sprite : resolvedSprites_) {
        if (sprite && sprite->name == name) return sprite.get();
    }
    return nullptr;
}

// Looks at the asset list, not at the resolved sprites, and so makes no sprite. For gem, coin, gem
// it reports entry 2, counting from 0.
void SpriteSheet::check(ReadContext& context) const {
    ReadContext::Step step(context, "sprites");
    std::unordered_set<std::string_view> names;
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (!sprites[i]) {
            context.error("entry " + std::to_string(i) + " names no sprite");
        } else if (!names.insert(sprites[i]->assetName()).second) {
            context.error("entry " + std::to_string(i) + " repeats the name \"" + std::string(sprites[i]->assetName()) +
                          "\", which only the first can be shown by");
        }
    }
}

void SpriteSheet::declareFields(Fields<SpriteSheet>& f) { f.field("sprites", &SpriteSheet::sprites); }

ServiceSlot<const SpriteSheet>& SpriteSheet::defaultSlot() {
    // Constructed on the first call, so it is ready for whichever caller comes first.
    static ServiceSlot<const SpriteSheet> slot("default sprite sheet");
    return slot;
}

}  // namespace engine
