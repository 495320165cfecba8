/*
 * Checks the random generator for repeatability, for the ends of its ranges and for rough evenness
 * of its samples. Generators built with a fixed seed make the statistical checks give the same
 * outcome on each run, so their limits do not cause occasional failures. Loops use ASSERT so that
 * one bad sample stops the test instead of flooding the output.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "math_test_helpers.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    bool anyDifference = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.nextUInt();
        EXPECT_EQ(x, b.nextUInt());
        // The |= does not short-circuit, so c draws once per round and stays in step with a and b.
        anyDifference |= x != c.nextUInt();
    }
    EXPECT_TRUE(anyDifference);
    // Reseeding restarts the sequence.
    a.seed(99);
    const float first = a.value();
    const int second = a.range(0, 1000);
    // The draws after reseeding must follow the same order as before, value then range, since each
    // one advances the same state.
    a.seed(99);
    EXPECT_EQ(a.value(), first);
    EXPECT_EQ(a.range(0, 1000), second);
}

TEST(Random, ZeroSeedStillProducesNumbers) {
    // Some generator families, xorshift among them, stay at zero forever when their state starts
    // at zero, so a zero seed needs its own check.
    Random r(0);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 16; ++i) seen.insert(r.nextUInt());
    EXPECT_GT(seen.size(), 10u);
}

TEST(Random, ValueAndFloatRangeStayInsideTheirClosedRanges) {
    Random r(5);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float f = r.range(-2.5f, 0.75f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 0.75f);
        // Ends given in descending order still produce a value between them.
        const float reversed = r.range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // About 20 of the 20000 draws should fall in the lowest thousandth, and as many in the
    // highest, so missing either end means that the range is not fully used.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(r.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, IntRangeExcludesTheUpperEndAndInclusiveIncludesIt) {
    Random r(11);
    int counts[3] = {0, 0, 0};
    bool sawTop = false;
    for (int i = 0; i < 3000; ++i) {
        const int v = r.range(0, 3);
        // These two checks must come before the count below, which uses v as an index into three
        // slots.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[v];
        const int w = r.rangeInclusive(-2, 1);
        ASSERT_GE(w, -2);
        ASSERT_LE(w, 1);
        sawTop |= w == 1;
    }
    for (int count : counts) {
        // Each value is expected about 1000 times with a standard deviation near 26, so the 150
        // either way leaves ample room for chance.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
    EXPECT_TRUE(sawTop);
}

TEST(Random, IntRangeEdgeCases) {
    Random r(3);
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed integer range returns its first argument, unlike the float version,
    // which accepts reversed ends.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(7, 8), 7);
    EXPECT_EQ(r.rangeInclusive(5, 5), 5);
    EXPECT_EQ(r.rangeInclusive(5, 2), 5);
    // The widest ranges neither overflow nor stay stuck.
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        // This range holds 2^32 values, a count that wraps to 0 in 32 bits and would break a plain
        // modulo or scaling by the width.
        const int full = r.rangeInclusive(INT_MIN, INT_MAX);
        const int wide = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        seen.insert(full);
    }
    EXPECT_GT(seen.size(), 40u);
}

TEST(Random, GeometricSamples) {
    Random r(21);
    Vector3 sum;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 inside = r.insideUnitSphere();
        // The squared length suffices here, because comparing with 1 gives the same answer without
        // a square root.
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        sum += inside;
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    // Centred on the origin.
    EXPECT_TRUE(mathtest::near(sum / 4000.0f, Vector3::zero(), 0.05f));
}

TEST(Random, SharedSourceIsOneReseedableGenerator) {
    Random& shared = sharedRandom();
    EXPECT_EQ(&shared, &sharedRandom());
    // Seeding through the reference must affect later calls to sharedRandom(). The generator is
    // left ten draws past this seed, so code that uses it afterwards should reseed if it needs a
    // known sequence.
    shared.seed(42);
    Random local(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sharedRandom().nextUInt(), local.nextUInt());
    // A fresh generator starts where the default seed does, so unseeded runs repeat too.
    Random fresh;
    Random seeded(Random::defaultSeed);
    EXPECT_EQ(fresh.nextUInt(), seeded.nextUInt());
}

}  // namespace
}  // namespace engine
