/*
 * Checks colour conversion and tinting on bytes: float channels are clamped to 0..1, with NaN
 * ending as 0, then scaled by 255 and cut rather than rounded.
 */
#include "game/foundation/color_operations.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color;
using engine::Color32;

namespace {

TEST(ColorOperations, ToColor32Truncates) {
    EXPECT_EQ(game::toColor32(Color(1, 0.5f, 0, 1)), Color32(255, 127, 0, 255));
    EXPECT_EQ(game::toColor32(Color(0.999f, 0.1f, 0.004f, 0.2f)), Color32(254, 25, 1, 51));
}

TEST(ColorOperations, ToColor32ClampsHdrAndNegativeChannels) {
    EXPECT_EQ(game::toColor32(Color(2.0f, -1.0f, 1e30f, std::nanf(""))), Color32(255, 0, 255, 0));
    EXPECT_EQ(game::toColor32(Color(1.001f, -0.001f, -INFINITY, INFINITY)), Color32(255, 0, 0, 255));
}

TEST(ColorOperations, MultipliedUsesWholeNumberDivision) {
    EXPECT_EQ(game::multiplied(Color32(255, 128, 0, 10), Color32(255, 128, 255, 255)), Color32(255, 64, 0, 10));
    // 100 * 100 / 255 is 39.2 and 200 * 200 / 255 is 156.9; both lose their fraction.
    EXPECT_EQ(game::multiplied(Color32(254, 1, 100, 200), Color32(1, 254, 100, 200)), Color32(0, 0, 39, 156));
}

}  // namespace
