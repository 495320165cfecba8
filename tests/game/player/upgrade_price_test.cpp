// What the upgrade station asks: half the buy price grown by 1.4 per level, in single precision,
// truncated.
#include "game/player/upgrade_price.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/state/resource_type.h"

namespace {

TEST(UpgradePrice, FollowsTheSinglePrecisionTableForEachUpgrade) {
    struct Row {
        std::int32_t buy;
        std::int32_t prices[5];  // upgrades 0→1 to 4→5
    };
    // In double precision 50 × 1.96 is 98: the second column is where a widened sum shows.
    const Row rows[] = {{100, {70, 97, 137, 192, 268}}, {10, {7, 9, 13, 19, 26}},
                        {1000, {700, 979, 1372, 1920, 2689}}, {3, {2, 2, 4, 5, 8}}, {0, {0, 0, 0, 0, 0}}};
    for (const Row& row : rows) {
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(game::upgradePriceCount(row.buy, level), row.prices[level]) << row.buy << " at level " << level;
        }
    }
}

TEST(UpgradePrice, NegativeCountsTruncateTowardZeroAndHugeOnesHoldAtTheLimit) {
    EXPECT_EQ(game::upgradePriceCount(-100, 1), -97);
    EXPECT_EQ(game::upgradePriceCount(std::numeric_limits<std::int32_t>::max(), 4), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(game::upgradePriceCount(std::numeric_limits<std::int32_t>::min(), 4), std::numeric_limits<std::int32_t>::min());
}

TEST(UpgradePrice, EveryElementOfThePriceKeepsItsKindAndPlace) {
    game::ResourceType gem, coin;
    game::ResourceList buy;
    buy.elements = {{&coin, 10}, {&gem, 100}, {&coin, 1}};
    const game::ResourceList price = game::upgradePrice(buy, 1);
    ASSERT_EQ(price.elements.size(), 3u);
    EXPECT_EQ(price.elements[0].type, &coin);
    EXPECT_EQ(price.elements[0].count, 9);
    EXPECT_EQ(price.elements[1].type, &gem);
    EXPECT_EQ(price.elements[1].count, 97);
    EXPECT_EQ(price.elements[2].count, 0);
}

}  // namespace
