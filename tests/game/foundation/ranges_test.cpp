/*
 * Checks the float, int and colour ranges: interpolation, membership, arithmetic, hashing, text
 * form and random draws. A range is an ordered pair that runs from its first end to its second,
 * and a reversed pair is kept as given, not swapped. Random values come from one generator shared
 * by the whole program, so the tests that draw seed it first to get the same sequence on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "engine/math/random.h"
#include "game/foundation/color_range.h"
#include "game/foundation/float_range.h"
#include "game/foundation/int_range.h"

using game::ColorRange;
using game::FloatRange;
using game::IntRange;

namespace {

// unlerp clamps its answer to 0..1 by itself, whereas lerp clamps only when its flag is set.
// Unclamped, 1.5 on (0, 10) gives 0 + 1.5 * 10 = 15.
TEST(FloatRange, UnlerpLerpContainsAndClamp) {
    // A range without width would divide by zero here, so the answer is fixed at 0.
    EXPECT_EQ(FloatRange(2, 2).unlerp(7), 0.0f);
    EXPECT_EQ(FloatRange(0, 10).unlerp(15), 1.0f);
    EXPECT_EQ(FloatRange(0, 10).unlerp(-5), 0.0f);
    EXPECT_EQ(FloatRange(0, 10).unlerp(2.5f), 0.25f);
    EXPECT_EQ(FloatRange(0, 10).lerp(1.5f, false), 15.0f);
    EXPECT_EQ(FloatRange(0, 10).lerp(1.5f, true), 10.0f);
    EXPECT_EQ(FloatRange(0, 10).lerp(-0.5f, true), 0.0f);
    EXPECT_EQ(FloatRange(4, 8).lerp(0.25f, true), 5.0f);

    const FloatRange r(0, 10);
    EXPECT_TRUE(r.contains(0));
    // Both ends count as inside, although the text form prints the range with an open upper end.
    EXPECT_TRUE(r.contains(10));
    EXPECT_FALSE(r.contains(-0.001f));
    EXPECT_FALSE(r.contains(10.001f));
    EXPECT_EQ(r.clamp(-3), 0.0f);
    EXPECT_EQ(r.clamp(12), 10.0f);
    EXPECT_EQ(r.clamp(4.5f), 4.5f);
}

TEST(FloatRange, ReversedRangeRunsFromFromTowardsTo) {
    const FloatRange r(10, 0);
    // 10 + 0.25 * (0 - 10) = 7.5, and unlerp undoes it with (7.5 - 10) / (0 - 10) = 0.25.
    EXPECT_EQ(r.lerp(0.25f, true), 7.5f);
    EXPECT_EQ(r.unlerp(7.5f), 0.25f);
    // No number is at least 10 and at most 0, so a reversed range contains nothing, yet it can
    // still be drawn from.
    EXPECT_FALSE(r.contains(5));
    engine::sharedRandom().seed(7);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.random();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 10.0f);
    }
}

TEST(FloatRange, RandomStaysInsideAndSpreadsOverTheRange) {
    engine::sharedRandom().seed(11);
    const FloatRange r(-2, 3);
    // Both start outside the range, so the first draw replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.random();
        ASSERT_TRUE(r.contains(v)) << v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The last 0.01 at either end is 1/500 of the width of 5, so about ten of the 5000 draws
    // should land there.
    EXPECT_LT(lowest, -1.99f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_EQ(FloatRange(4, 4).random(), 4.0f);
}

TEST(FloatRange, ArithmeticAppliesToBothEnds) {
    const FloatRange r(1, 2);
    EXPECT_EQ(r * 3, FloatRange(3, 6));
    EXPECT_EQ(3 * r, FloatRange(3, 6));
    EXPECT_EQ(r / 2, FloatRange(0.5f, 1));
    EXPECT_EQ(r + 1.5f, FloatRange(2.5f, 3.5f));
    EXPECT_EQ(1.5f + r, FloatRange(2.5f, 3.5f));
    EXPECT_EQ(r - 1, FloatRange(0, 1));
    // Equality is exact and has no tolerance for small differences.
    EXPECT_NE(r, FloatRange(1, 2.0001f));
}

TEST(FloatRange, EqualRangesHashAlike) {
    const std::hash<FloatRange> hash;
    EXPECT_EQ(hash(FloatRange(1, 2)), hash(FloatRange(1, 2)));
    EXPECT_EQ(FloatRange(-0.0f, 1), FloatRange(0.0f, 1));
    // The two zeros compare equal but differ in their bits. Hashing raw bits would break the rule
    // that equal keys have equal hashes.
    EXPECT_EQ(hash(FloatRange(-0.0f, 1)), hash(FloatRange(0.0f, 1)));
    // Ends are not interchangeable.
    EXPECT_NE(hash(FloatRange(1, 2)), hash(FloatRange(2, 1)));
    const std::unordered_set<FloatRange> set{FloatRange(1, 2), FloatRange(1, 2), FloatRange(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(FloatRange, TextForm) {
    EXPECT_EQ(FloatRange(1, 2.5f).toString(), "FloatRange (1 ..< 2.5)");
    // 0.1f is not exactly a tenth, yet the text shows the short form without the trailing digits.
    EXPECT_EQ(FloatRange(-0.25f, 0.1f).toString(), "FloatRange (-0.25 ..< 0.1)");
}

TEST(IntRange, RandomExclusiveNeverYieldsToAndInclusiveReachesBothEnds) {
    engine::sharedRandom().seed(3);
    const IntRange r(3, 5);
    std::set<int> exclusive, inclusive;
    // With at most three possible values, 300 draws make missing one practically impossible.
    for (int i = 0; i < 300; ++i) {
        exclusive.insert(r.randomExclusive());
        inclusive.insert(r.randomInclusive());
    }
    EXPECT_EQ(exclusive, (std::set<int>{3, 4}));
    EXPECT_EQ(inclusive, (std::set<int>{3, 4, 5}));
}

// An empty range has no valid value to offer, so the first end is returned instead of failing. The
// inclusive (3, 3) is not empty, as it holds exactly 3.
TEST(IntRange, EmptyOrReversedDrawsAnswerFrom) {
    engine::sharedRandom().seed(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(IntRange(3, 3).randomExclusive(), 3);
        EXPECT_EQ(IntRange(5, 3).randomExclusive(), 5);
        EXPECT_EQ(IntRange(5, 3).randomInclusive(), 5);
        EXPECT_EQ(IntRange(3, 3).randomInclusive(), 3);
    }
    // The widest range does not overflow the span.
    std::set<bool> signs;
    // From INT_MIN to INT_MAX there are 2^32 values, more than an int can count. Seeing both signs
    // shows that the draw is not stuck in one half.
    for (int i = 0; i < 64; ++i) signs.insert(IntRange(INT_MIN, INT_MAX).randomInclusive() < 0);
    EXPECT_EQ(signs.size(), 2u);
}

TEST(IntRange, ArithmeticTruncatesDivisionAndWrapsOverflow) {
    const IntRange r(-7, 7);
    // Division rounds towards zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(r / 2, IntRange(-3, 3));
    EXPECT_EQ(r * 3, IntRange(-21, 21));
    EXPECT_EQ(3 * r, IntRange(-21, 21));
    EXPECT_EQ(r + 2, IntRange(-5, 9));
    EXPECT_EQ(2 + r, IntRange(-5, 9));
    EXPECT_EQ(r - 2, IntRange(-9, 5));
    // Signed overflow is undefined in C++, so the operators have to produce this wrap-around
    // deliberately.
    EXPECT_EQ(IntRange(INT_MAX, 0) + 1, IntRange(INT_MIN, 1));
    // The true quotient, 2^31, does not fit in an int, so this end wraps back to INT_MIN while the
    // other is simply negated.
    EXPECT_EQ(IntRange(INT_MIN, 6) / -1, IntRange(INT_MIN, -6));
    EXPECT_EQ(IntRange(INT_MIN, 1) - 1, IntRange(INT_MAX, 0));
}

TEST(IntRange, DivisionByZeroThrowsInsteadOfBeingUndefined) {
    EXPECT_THROW(IntRange(1, 2) / 0, std::domain_error);
}

TEST(IntRange, EqualityHashAndTextForm) {
    EXPECT_EQ(IntRange(3, 5), IntRange(3, 5));
    EXPECT_NE(IntRange(3, 5), IntRange(3, 6));
    EXPECT_EQ(std::hash<IntRange>{}(IntRange(3, 5)), std::hash<IntRange>{}(IntRange(3, 5)));
    EXPECT_NE(std::hash<IntRange>{}(IntRange(3, 5)), std::hash<IntRange>{}(IntRange(5, 3)));
    EXPECT_EQ(IntRange(3, 5).toString(), "IntRange (3 ..< 5)");
    EXPECT_EQ(IntRange(-12, 0).toString(), "IntRange (-12 ..< 0)");
}

TEST(ColorRange, RandomDrawsRedGreenBlueAlphaInTurn) {
    const ColorRange r({0, 1, 2, 0.5f}, {1, 3, 2, 0});  // HDR green, a fixed blue, a falling alpha
    // A second generator with the same seed repeats the expected draws. It asks for the channels
    // in the same order, including the fixed blue, because a changed order would give the channels
    // each other's numbers.
    engine::Random replay(99);
    engine::sharedRandom().seed(99);
    for (int i = 0; i < 100; ++i) {
        const engine::Color c = r.random();
        const float red = replay.range(0.0f, 1.0f);
        const float green = replay.range(1.0f, 3.0f);
        const float blue = replay.range(2.0f, 2.0f);
        const float alpha = replay.range(0.5f, 0.0f);
        ASSERT_EQ(c, engine::Color(red, green, blue, alpha));
        ASSERT_TRUE(c.g >= 1 && c.g <= 3 && c.b == 2 && c.a >= 0 && c.a <= 0.5f);
    }
}

TEST(ColorRange, LerpClampedAndUnclamped) {
    const ColorRange r({0, 0, 0, 0}, {2, 1, 0.5f, 1});
    EXPECT_EQ(r.lerp(0.5f, true), engine::Color(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(r.lerp(2, true), engine::Color(2, 1, 0.5f, 1));
    // Without clamping, the channels may pass 1, alpha included: 2 * (2, 1, 0.5, 1) = (4, 2, 1,
    // 2).
    EXPECT_EQ(r.lerp(2, false), engine::Color(4, 2, 1, 2));
    EXPECT_EQ(r.lerp(-1, true), engine::Color(0, 0, 0, 0));
}

}  // namespace
