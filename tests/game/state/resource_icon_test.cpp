// The resource kinds of the game show their icons, cut from the icon sheet content commits.
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/sprite.h"
#include "game/state/resource_type.h"
#include "tests/support/test_world.h"

namespace {

// The pixel at the middle of a sprite's rectangle.
engine::Color32 middleOf(const engine::Sprite& sprite) {
    const auto* texture = dynamic_cast<const engine::Texture2D*>(sprite.texture.get());
    if (!texture) return {};
    return texture->getPixel(static_cast<int>(sprite.textureRect.x + sprite.textureRect.width / 2),
                             static_cast<int>(sprite.textureRect.y + sprite.textureRect.height / 2));
}

TEST(ResourceIcon, GemsAndImaginationLoadTheirIconsFromTheSheet) {
    testing_support::TestWorld world;
    engine::AssetDatabase content(testing_support::sourceContentFolder(), world.services().types());
    const game::ResourceType* gems = content.load<game::ResourceType>("resource_types/gem");
    const game::ResourceType* imagination = content.load<game::ResourceType>("resource_types/imagination");
    ASSERT_NE(gems, nullptr);
    ASSERT_NE(imagination, nullptr);
    ASSERT_NE(gems->icon, nullptr);
    ASSERT_NE(imagination->icon, nullptr);

    // Both cells of one sheet, which carries its pixels (so it draws them, not white).
    EXPECT_EQ(gems->icon->texture, imagination->icon->texture);
    const auto* sheet = dynamic_cast<const engine::Texture2D*>(gems->icon->texture.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->hasPixels());
    EXPECT_EQ(gems->icon->uvRect(), (engine::Rect{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(imagination->icon->uvRect(), (engine::Rect{0.5f, 0.0f, 0.5f, 1.0f}));

    // A gold gem and a pale blue spark, both solid in the middle.
    const engine::Color32 gold = middleOf(*gems->icon), spark = middleOf(*imagination->icon);
    EXPECT_EQ(gold.a, 255);
    EXPECT_GT(gold.r, 200);
    EXPECT_LT(gold.b, 120);
    EXPECT_EQ(spark.a, 255);
    EXPECT_GT(spark.b, 200);
    EXPECT_TRUE(content.errors().empty());
}

}  // namespace
