/*
 * Checks float colours and their byte form against known values and by converting there and back.
 * Color arithmetic lets components go beyond 1, so clamping happens only where it is asked for or
 * where a value is turned into a byte. Exact comparison is used where the arithmetic allows it,
 * and a tolerance where rounding or a power curve comes in.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/color32.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;

TEST(Color, ArithmeticIsUnclampedForHdr) {
    const Color a{0.8f, 0.5f, 0.25f, 1};
    // Alpha is added and scaled like the other components, so it too can exceed 1.
    EXPECT_EQ(a + a, (Color{1.6f, 1.0f, 0.5f, 2}));
    EXPECT_EQ(a * 4.0f, (Color{3.2f, 2.0f, 1.0f, 4}));
    EXPECT_EQ(a * Color(0.5f, 2, 0, 1), (Color{0.4f, 1.0f, 0, 1}));
    EXPECT_TRUE(near(a - Color::white(), Color{-0.2f, -0.5f, -0.75f, 0}));
    EXPECT_EQ(Color{}, Color::clear());
    EXPECT_EQ(Color(1, 0, 0), Color::red());  // alpha defaults to opaque
}

TEST(Color, LerpClampsUnlessAskedNotTo) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::lerpUnclamped(Color::black(), Color::white(), 2), (Color{2, 2, 2, 1}));
}

TEST(Color, Grayscale) {
    // The weights are 0.299, 0.587 and 0.114 for red, green and blue; they add up to 1, so white
    // stays 1.
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
    EXPECT_FLOAT_EQ(Color::green().grayscale(), 0.587f);
}

TEST(Color, HsvConversionsRoundTrip) {
    EXPECT_TRUE(near(Color::hsvToRgb(0, 1, 1), Color::red()));
    EXPECT_TRUE(near(Color::hsvToRgb(1.0f / 3.0f, 1, 1), Color::green()));
    EXPECT_TRUE(near(Color::hsvToRgb(2.0f / 3.0f, 1, 1), Color::blue()));
    EXPECT_TRUE(near(Color::hsvToRgb(1.0f, 1, 1), Color::red()));  // hue wraps
    EXPECT_TRUE(near(Color::hsvToRgb(0.5f, 0, 0.25f), Color{0.25f, 0.25f, 0.25f, 1}));
    EXPECT_TRUE(near(Color::hsvToRgb(0, 0, 2.0f), Color{2, 2, 2, 1}));
    // The last argument turns HDR off, which clamps the value of 2 to 1.
    EXPECT_TRUE(near(Color::hsvToRgb(0, 0, 2.0f, false), Color::white()));

    // Black has neither a hue nor a saturation of its own, and the last sample has a component
    // above 1; both must survive the round trip.
    const Color samples[] = {{0.2f, 0.4f, 0.6f, 1}, {0.9f, 0.1f, 0.3f, 1}, {0.5f, 0.5f, 0.1f, 1}, {0, 0, 0, 1}, {3, 1, 0.5f, 1}};
    for (const Color& c : samples) {
        // Starting at -1 makes an output that was never written fail the range check on the hue.
        float h = -1, s = -1, v = -1;
        Color::rgbToHsv(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_TRUE(near(Color::hsvToRgb(h, s, v), c, 1e-5f)) << testing::PrintToString(c);
    }
    float h, s, v;
    Color::rgbToHsv(Color{0, 0, 1, 1}, h, s, v);
    EXPECT_FLOAT_EQ(h, 2.0f / 3.0f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
}

TEST(Color, LinearAndGammaAreInverse) {
    const Color g{0.5f, 0.04f, 1.0f, 0.3f};
    const Color l = g.linear();
    // Above the toe the curve is ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Values up to 0.04045,
    // such as the green of 0.04, are divided by 12.92 instead.
    EXPECT_NEAR(l.r, 0.214041f, 1e-5f);     // sRGB curve
    EXPECT_NEAR(l.g, 0.04f / 12.92f, 1e-7f);  // linear toe
    EXPECT_NEAR(l.b, 1.0f, 1e-6f);
    EXPECT_EQ(l.a, 0.3f);  // alpha untouched
    EXPECT_TRUE(near(l.gamma(), g, 1e-5f));
    EXPECT_GT(Color(2, 2, 2).linear().r, 2.0f);  // HDR follows the curve, unclamped
}

TEST(Color32, FloatToByteRoundsAndClamps) {
    // Scaling is by 255 with rounding to nearest: 0.5 gives 127.5 and goes up to 128, and 0.999
    // gives 254.7 and becomes 255. NaN needs its own rule, since converting it to an integer is
    // undefined in C++.
    const struct { float in; std::uint8_t out; } cases[] = {
        {0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {1.5f, 255}, {-0.2f, 0}, {0.2f, 51}, {0.999f, 255}, {0.001f, 0},
        {std::nanf(""), 0}};
    for (const auto& c : cases) {
        const Color32 b = Color32::fromColor(Color{c.in, c.in, c.in, c.in});
        EXPECT_EQ(b.r, c.out) << c.in;
        EXPECT_EQ(b.a, c.out) << c.in;
    }
    // All 256 byte values must survive the trip through float. Truncating instead of rounding
    // could lose one wherever the product lands just below the whole number.
    for (int i = 0; i <= 255; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        const Color32 c{byte, byte, byte, byte};
        EXPECT_EQ(Color32::fromColor(c.toColor()), c) << i;
    }
}

TEST(Color32, FromHexParsesOrReportsFailure) {
    EXPECT_EQ(Color32::fromHex("#FF8000"), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Color32::fromHex("#0a0B0c80"), (Color32{10, 11, 12, 128}));
    EXPECT_EQ(Color32::fromHex("#00000000"), (Color32{0, 0, 0, 0}));
    // Some entries have an accepted length but no leading '#', and "#-F8000" holds a sign that the
    // strtol family would accept.
    const char* bad[] = {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000 ", " #FF8000", "#FF8000AA0",
                         "#-F8000", "0FF8000", "xFF8000AA"};
    for (const char* text : bad) EXPECT_FALSE(Color32::fromHex(text).has_value()) << '"' << text << '"';
    // An embedded NUL is not a digit either.
    EXPECT_FALSE(Color32::fromHex(std::string("#FF\0" "000", 7)).has_value());
    // 1 and 16 check that both digits are written, and 171 and 254 that letters come out in upper
    // case.
    const Color32 c{1, 171, 254, 16};
    EXPECT_EQ(c.toHex(), "#01ABFE10");
    EXPECT_EQ(Color32::fromHex(c.toHex()), c);
}

}  // namespace
}  // namespace engine
