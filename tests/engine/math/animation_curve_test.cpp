/*
 * Evaluates keyframe curves at chosen times and compares the results with values worked out by
 * hand, inside the keyed range, at the keys and beyond both ends. Between two keys the value is a
 * cubic Hermite blend of their values and tangents; outside, a wrap mode first maps the time back
 * into the range. The editing tests rely on the keys staying sorted by time with no two at the
 * same time, and index results follow that order, so an index may go stale after a key is added,
 * moved or removed.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace engine {
namespace {

using WrapMode = AnimationCurve::WrapMode;

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve{}.evaluate(3.0f), 0.0f);
    // With one key there is no segment to blend, so its tangents of 5 have no effect and the value
    // holds on both sides.
    const AnimationCurve one({Keyframe{2.0f, 7.0f, 5.0f, 5.0f}});
    for (float t : {-10.0f, 2.0f, 50.0f}) EXPECT_EQ(one.evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, EvaluatesExactlyAtKeys) {
    const AnimationCurve curve({Keyframe{0, 1, 0, 3}, Keyframe{1, -2, 1, -4}, Keyframe{2.5f, 6, 2, 0}});
    // Equality is exact: at a key its stored value must come back with no rounding from the blend.
    EXPECT_EQ(curve.evaluate(0.0f), 1.0f);
    EXPECT_EQ(curve.evaluate(1.0f), -2.0f);
    EXPECT_EQ(curve.evaluate(2.5f), 6.0f);
}

TEST(AnimationCurve, HermiteBetweenKeys) {
    // Linear keys give a straight line.
    const AnimationCurve line = AnimationCurve::linear(1, 10, 3, 20);
    // The slope is (20 - 10) / (3 - 1) = 5, so half a unit after the start gives 10 + 2.5.
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(line.evaluate(2.0f), 15.0f);
    // Zero tangents give the smoothstep shape.
    const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 2, 1);
    // Time 0.5 is a quarter of the segment: 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.evaluate(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(ease.evaluate(1.5f), 0.84375f);
    // Tangents are slopes per unit of time: a key at 0 rising with slope 2 towards a flat key at 1.
    // h10(0.5) * m0 = 0.125 * 2 and h01(0.5) * 1 = 0.5.
    const AnimationCurve sloped({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(sloped.evaluate(0.5f), 0.75f);
    // Segment of length 2: the same slope counts twice as much.
    const AnimationCurve longer({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, 0, 0}});
    // The tangent is scaled by the segment length: 0.125 * 2 * 2 + 0.5 = 1.
    EXPECT_FLOAT_EQ(longer.evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    // The left value holds right up to the next key and the jump happens at that key's own time.
    // An infinite tangent on either side of the segment is enough, and its sign does not matter.
    // Put through the blend, infinity would give infinite or NaN results.
    const AnimationCurve stepOut({Keyframe{0, 1, 0, mathf::infinity}, Keyframe{1, 5, 0, 0}});
    EXPECT_EQ(stepOut.evaluate(0.5f), 1.0f);
    EXPECT_EQ(stepOut.evaluate(0.999f), 1.0f);
    EXPECT_EQ(stepOut.evaluate(1.0f), 5.0f);
    const AnimationCurve stepIn({Keyframe{0, 1, 0, 0}, Keyframe{1, 5, -mathf::infinity, 0}});
    EXPECT_EQ(stepIn.evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeyedRange) {
    // Straight line from (1, 0) to (3, 2): value == time - 1 inside.
    AnimationCurve curve = AnimationCurve::linear(1, 0, 3, 2);
    // The range is 2 long. Loop takes the distance from the start modulo 2: 6.5 is 5.5 away, which
    // leaves 1.5. PingPong repeats after 4 and runs backwards in the second half: 3.5 is 2.5 away,
    // which gives 4 - 2.5 = 1.5.
    const struct { WrapMode mode; float time; float value; } post[] = {
        {WrapMode::Clamp, 5.0f, 2.0f},    {WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Loop, 6.5f, 1.5f},
        {WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, 6.0f, 1.0f}};
    for (const auto& c : post) {
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-5f) << "post " << static_cast<int>(c.mode) << " at " << c.time;
    }
    curve.postWrapMode = WrapMode::Clamp;
    // Before the start the distance is negative, so the remainder has to be brought back above
    // zero: Loop at 0.5 is -0.5 away, which becomes 1.5. PingPong mirrors it to 0.5 instead.
    const struct { WrapMode mode; float time; float value; } pre[] = {
        {WrapMode::Clamp, -4.0f, 0.0f},    {WrapMode::Loop, 0.5f, 1.5f},      {WrapMode::Loop, -2.5f, 0.5f},
        {WrapMode::PingPong, 0.5f, 0.5f},  {WrapMode::PingPong, -1.5f, 1.5f}};
    for (const auto& c : pre) {
        curve.preWrapMode = c.mode;
        EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-5f) << "pre " << static_cast<int>(c.mode) << " at " << c.time;
    }
    // Wrap modes do not touch the inside.
    curve.preWrapMode = curve.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(curve.evaluate(2.0f), 1.0f);
}

TEST(AnimationCurve, AddKeyKeepsKeysSortedAndRejectsDuplicates) {
    AnimationCurve curve;
    // addKey returns the index at which the key lands, or -1 if it was refused.
    EXPECT_EQ(curve.addKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.addKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.addKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.addKey(3.0f, 30.0f), 3);
    EXPECT_EQ(curve.addKey(1.0f, 99.0f), -1);  // a key already sits at t = 1
    EXPECT_EQ(curve.addKey(mathf::infinity, 1.0f), -1);
    ASSERT_EQ(curve.length(), 4);
    // Values of ten times the index show both the order and that the refused 99 did not overwrite
    // the key at 1.
    for (int i = 0; i < curve.length(); ++i) EXPECT_EQ(curve.key(i).value, 10.0f * static_cast<float>(i));
    EXPECT_EQ(curve.startTime(), 0.0f);
    EXPECT_EQ(curve.endTime(), 3.0f);

    // The moved key leaves its old place before the new index is counted: 1, 2 and 3 remain, so
    // 2.5 lands at index 2.
    EXPECT_EQ(curve.moveKey(0, Keyframe{2.5f, 25.0f}), 2);
    EXPECT_EQ(curve.key(2).time, 2.5f);
    EXPECT_EQ(curve.moveKey(0, Keyframe{3.0f, 1.0f}), -1);  // would collide with the key at 3
    EXPECT_EQ(curve.moveKey(9, Keyframe{4.0f, 1.0f}), -1);
    // The key at 1 is still there because the failed move changed nothing. Removing it leaves
    // three keys, and index 42 is ignored.
    curve.removeKey(0);
    curve.removeKey(42);
    EXPECT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.key(0).time, 2.0f);

    // The constructor sorts as well, and of two keys at the same time the first one given stays:
    // value 1, not 9.
    const AnimationCurve unsorted({Keyframe{3, 3}, Keyframe{1, 1}, Keyframe{2, 2}, Keyframe{1, 9}});
    ASSERT_EQ(unsorted.length(), 3);
    EXPECT_EQ(unsorted.key(0), (Keyframe{1, 1}));
    EXPECT_EQ(unsorted.key(2).time, 3.0f);
}

TEST(AnimationCurve, FactoryCurves) {
    const AnimationCurve flat = AnimationCurve::constant(0, 4, 2.5f);
    EXPECT_EQ(flat.length(), 2);
    for (float t : {-1.0f, 0.0f, 1.7f, 4.0f, 9.0f}) EXPECT_EQ(flat.evaluate(t), 2.5f) << t;
    // A range of zero length would put two keys at the same time, so only the start key is kept.
    EXPECT_EQ(AnimationCurve::linear(1, 2, 1, 5).length(), 1);
    EXPECT_EQ(AnimationCurve::easeInOut(1, 2, 1, 5).evaluate(3.0f), 2.0f);
    EXPECT_EQ(AnimationCurve::easeInOut(0, 0, 1, 1).key(0).outTangent, 0.0f);
}

}  // namespace
}  // namespace engine
