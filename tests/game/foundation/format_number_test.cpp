/*
 * Checks number text that is the shortest to read back as the same value, independent of the
 * locale. Floats and doubles are handled separately, since the digits needed depend on the type's
 * precision.
 */
#include "game/foundation/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace {

struct Case {
    float value;
    const char* text;
};

TEST(FormatNumber, WritesTheShortestFormThatReadsBack) {
    const float inf = std::numeric_limits<float>::infinity();
    // Plain notation holds from 0.0001 up to 1e14 here, with exponents beyond; negative zero loses
    // its sign.
    const Case cases[] = {
        {1.0f, "1"},          {2.5f, "2.5"},        {-0.25f, "-0.25"},    {0.0f, "0"},
        {-0.0f, "0"},         {0.1f, "0.1"},        {100.0f, "100"},      {1234.5f, "1234.5"},
        {123456792.0f, "123456790"},  // nearest float to 123456789; the shortest digits that read back
        {0.0001f, "0.0001"},  {0.00001f, "1e-05"},  {1e14f, "100000000000000"},
        {1e15f, "1e+15"},     {-3.5e20f, "-3.5e+20"},
        {std::nanf(""), "NaN"}, {inf, "Infinity"},  {-inf, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::formatNumber(c.value), c.text) << "for " << c.value;
    }
}

TEST(FormatNumber, DoublesKeepTheirOwnShortestDigits) {
    EXPECT_EQ(game::formatNumber(0.1), "0.1");
    EXPECT_EQ(game::formatNumber(2.0 / 3.0), "0.6666666666666666");
    // Widening keeps the float's rounding error, which a double has enough digits to show.
    EXPECT_EQ(game::formatNumber(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(FormatNumber, ReadsBackExactly) {
    for (float value : {0.1f, 1.0f / 3.0f, 3.14159265f, -1234.567f, 6.02e23f, 1.17549435e-38f}) {
        EXPECT_EQ(std::stof(game::formatNumber(value)), value) << game::formatNumber(value);
    }
}

// A locale whose decimal point is a comma: the text must still use ".".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(FormatNumber, IgnoresTheGlobalLocale) {
    // The locale takes ownership of the facet, so the test must not delete it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string text = game::formatNumber(2.5f);
    // Restored before the check, so the process-wide locale is back whatever the result.
    std::locale::global(previous);
    EXPECT_EQ(text, "2.5");
}

}  // namespace
