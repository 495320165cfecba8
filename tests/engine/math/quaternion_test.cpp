/*
 * Fixes the rotation conventions the engine depends on: left-handed axes with y up, angles in
 * degrees, Euler angles applied z then x then y, and products that apply the right-hand factor
 * first. Since q and -q describe one rotation, results are mostly compared by the angle between
 * them or by what they do to a vector, and exact equality is kept for cases that must return a
 * precise value. Degenerate input, such as a zero axis, a zero direction or a zero quaternion, has
 * to give a usable rotation instead of NaN.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;
using mathtest::sameRotation;

TEST(Quaternion, DefaultIsIdentityAndLeavesVectorsAlone) {
    const Quaternion q;
    EXPECT_EQ(q, Quaternion::identity());
    EXPECT_EQ(q * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

TEST(Quaternion, PositiveYawTurnsForwardToRight) {
    const Quaternion yaw = Quaternion::angleAxis(90, Vector3::up());
    // Yaw by 90 maps (x, y, z) to (z, y, -x). Later tests in this file lean on this sign.
    EXPECT_TRUE(near(yaw * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(near(yaw * Vector3::right(), Vector3::back()));
    // Positive pitch about right tips forward down; positive roll about forward turns up to left.
    EXPECT_TRUE(near(Quaternion::angleAxis(90, Vector3::right()) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(near(Quaternion::angleAxis(90, Vector3::forward()) * Vector3::up(), Vector3::left()));
    // A zero axis cannot be normalised, so the result falls back to no rotation, whatever the
    // angle.
    EXPECT_EQ(Quaternion::angleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, MultiplicationAppliesTheRightHandSideFirst) {
    const Quaternion a = Quaternion::angleAxis(90, Vector3::up());
    const Quaternion b = Quaternion::angleAxis(90, Vector3::right());
    const Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(near((a * b) * v, a * (b * v)));
    // Guards the check above, which would prove little if these turns commuted. Here a * b gives
    // (-1.2, -2, -0.3) while b * a gives (2, 0.3, -1.2).
    EXPECT_FALSE(near((a * b) * v, (b * a) * v));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const struct { float x, y, z; } angles[] = {{30, 60, 90}, {-45, 10, 170}, {80, 200, -30}, {0, 0, 0}};
    for (const auto& e : angles) {
        // Read from right to left: roll about forward acts first, then pitch about right, then yaw
        // about up.
        const Quaternion expected = Quaternion::angleAxis(e.y, Vector3::up()) *
                                    Quaternion::angleAxis(e.x, Vector3::right()) *
                                    Quaternion::angleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(sameRotation(Quaternion::euler(e.x, e.y, e.z), expected, 1e-4f)) << e.x << " " << e.y << " " << e.z;
    }
    // Worked cases that a wrong order gets wrong: pitch acts before yaw, roll before yaw.
    EXPECT_TRUE(near(Quaternion::euler(90, 90, 0) * Vector3::forward(), Vector3::down()));
    // Roll takes up to left, then yaw takes left to forward. With yaw first, up would stay put and
    // end at left.
    EXPECT_TRUE(near(Quaternion::euler(0, 90, 90) * Vector3::up(), Vector3::forward()));
    // Roll takes up to left, which pitch about right leaves alone. With pitch first, up would
    // become forward and the roll would not move it.
    EXPECT_TRUE(near(Quaternion::euler(90, 0, 90) * Vector3::up(), Vector3::left()));
}

TEST(Quaternion, EulerAnglesRoundTripWithinTheirRanges) {
    // The pitches stay within 90 degrees of level, at 0..90 or 270..360. Beyond that another
    // triple describes the same rotation: (100, 0, 0) equals (80, 180, 180), so the input could
    // not be expected back.
    const Vector3 cases[] = {{10, 20, 30}, {350, 100, 200}, {80, 300, 45}, {0, 0, 0}, {275, 1, 359}, {0, 180, 0}};
    for (const Vector3& e : cases) {
        const Vector3 back = Quaternion::euler(e).eulerAngles();
        // The raw numbers are compared without wrapping, so 359.999 in place of 0 fails here.
        EXPECT_TRUE(near(back, e, 2e-3f)) << testing::PrintToString(e);
    }
    // Out-of-range input comes back wrapped to 0..360 as the same rotation.
    EXPECT_TRUE(near(Quaternion::euler(-30, 370, -90).eulerAngles(), Vector3{330, 10, 270}, 2e-3f));
}

TEST(Quaternion, EulerAnglesRebuildAnyRotationIncludingStraightUpAndDown) {
    Random random(7);
    // The generator has a fixed seed, so a failing index points to the same rotation on the next
    // run.
    for (int i = 0; i < 200; ++i) {
        const Quaternion q = random.rotation();
        const Vector3 e = q.eulerAngles();
        // Rotations are compared rather than angles, because one rotation can have several Euler
        // triples.
        EXPECT_TRUE(sameRotation(Quaternion::euler(e), q, 0.02f)) << i;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            // The range is half-open: a tiny negative angle must not round up to 360 when it is
            // wrapped.
            EXPECT_LT(e[axis], 360.0f);
        }
    }
    // At straight up or down, yaw and roll turn about the same line, so just their combination
    // survives. For pitch 90, yaw 30 with roll 20 equals yaw 10 with roll 0, so the original
    // angles cannot be recovered but the rotation can.
    for (float pitch : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::euler(pitch, 30, 20);
        EXPECT_TRUE(sameRotation(Quaternion::euler(q.eulerAngles()), q, 0.05f)) << pitch;
    }
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // The axis is not of unit length on purpose. It is normalised on the way in and comes back
    // with length 1.
    const Quaternion q = Quaternion::angleAxis(120, Vector3{1, 1, 0});
    float degrees = 0;
    Vector3 axis;
    q.toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 120.0f, 1e-3f);
    EXPECT_TRUE(near(axis, Vector3{1, 1, 0}.normalized()));
    // The identity has no axis of its own, so a fixed one is reported. Both outputs still hold the
    // values of the previous call and must be overwritten.
    Quaternion::identity().toAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(Quaternion, LookRotationIsLeftHandedAndYUp) {
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::forward()), Quaternion::identity(), 1e-4f));
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::angleAxis(90, Vector3::up()), 1e-4f));
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::back()), Quaternion::angleAxis(180, Vector3::up()), 1e-4f));
    // A tilted, non-unit direction pointing partly backwards exercises more than the axis-aligned
    // cases above.
    const Vector3 dir{1, 2, -3};
    const Quaternion look = Quaternion::lookRotation(dir);
    EXPECT_TRUE(near(look * Vector3::forward(), dir.normalized()));
    // Up stays in the plane of forward and world up, on world up's side; right stays level.
    EXPECT_NEAR(Vector3::dot(look * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
    // Forward and level right alone would also allow an upside-down result; this rules it out.
    EXPECT_GT(Vector3::dot(look * Vector3::up(), Vector3::up()), 0.0f);
}

TEST(Quaternion, LookRotationDegenerateInputsStayFinite) {
    EXPECT_EQ(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity());
    // Looking along world up leaves the cross product of the two at zero, so right has no natural
    // direction. The roll is left open here, and just the heading and finiteness are required.
    const Quaternion up = Quaternion::lookRotation(Vector3::up());
    EXPECT_TRUE(up.isFinite());
    EXPECT_TRUE(near(up * Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoAnother) {
    // The opposite pairs have a zero cross product, so a perpendicular axis must be chosen. The
    // last pair is parallel with different lengths and must give no rotation.
    const struct { Vector3 from, to; } cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3{1, 2, 3}, Vector3{-2, 0, 1}},
        {Vector3::up(), Vector3::down()},       {Vector3::right(), Vector3::left()},
        {Vector3{0, 0, 2}, Vector3{0, 0, 5}}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        EXPECT_TRUE(near(q * c.from.normalized(), c.to.normalized())) << testing::PrintToString(c.from);
        // The rotation must be the smallest one that does the job. An extra twist about the target
        // direction would pass the check above but enlarge this angle.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 1e-2f);
    }
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::euler(20, 40, 60);
    // The static and the member form of inverse are both covered, here and on the next line.
    EXPECT_TRUE(sameRotation(q * Quaternion::inverse(q), Quaternion::identity(), 1e-4f));
    EXPECT_TRUE(near(q.inverse() * (q * Vector3{1, 2, 3}), Vector3{1, 2, 3}, 1e-5f));
}

TEST(Quaternion, AngleBetweenRotationsInDegrees) {
    const Quaternion a = Quaternion::angleAxis(10, Vector3::up());
    const Quaternion b = Quaternion::angleAxis(70, Vector3::up());
    EXPECT_NEAR(Quaternion::angle(a, b), 60.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(b, a), 60.0f, 1e-3f);
    // q and -q are one rotation.
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::angle(b, negated), 0.0f, 1e-3f);
    // The tolerant comparison sees one rotation, while == compares components and keeps the two
    // apart.
    EXPECT_TRUE(Quaternion::approximatelyEqual(b, negated));
    EXPECT_NE(b, negated);
    // Small angles are not lost.
    EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), Quaternion::angleAxis(0.05f, Vector3::up())), 0.05f, 1e-4f);
}

TEST(Quaternion, SlerpHitsEndpointsAndMidpoint) {
    const Quaternion a = Quaternion::angleAxis(-20, Vector3::up());
    const Quaternion b = Quaternion::angleAxis(100, Vector3::up());
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0), a, 1e-3f));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 1), b, 1e-3f));
    // The arc runs from -20 to 100, 120 degrees in all, so half of it ends at -20 + 60 = 40 and a
    // quarter at 10.
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::angleAxis(40, Vector3::up()), 1e-3f));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 0.25f), Quaternion::angleAxis(10, Vector3::up()), 1e-3f));
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, 3), b, 1e-3f));  // clamped
    // Without the clamp the turn continues at the same rate: -20 + 1.5 * 120 = 160.
    EXPECT_TRUE(sameRotation(Quaternion::slerpUnclamped(a, b, 1.5f), Quaternion::angleAxis(160, Vector3::up()), 1e-3f));
    // Takes the short way even when b is given as -b.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(sameRotation(Quaternion::slerp(a, negatedB, 0.5f), Quaternion::angleAxis(40, Vector3::up()), 1e-3f));
    // Nearly equal rotations do not divide by a vanishing sine.
    const Quaternion c = Quaternion::angleAxis(0.001f, Vector3::right());
    EXPECT_TRUE(Quaternion::slerp(Quaternion::identity(), c, 0.5f).isFinite());
}

TEST(Quaternion, LerpIsNormalisedAndShortWay) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::angleAxis(90, Vector3::right());
    const Quaternion mid = Quaternion::lerp(a, b, 0.5f);
    // A straight blend between two unit quaternions falls inside the unit sphere, so the result
    // has to be scaled back to length 1.
    EXPECT_NEAR(Quaternion::dot(mid, mid), 1.0f, 1e-5f);
    // Halfway, symmetry makes this equal to slerp. At other fractions strictly between the ends
    // lerp does not turn at an even rate, so a similar check there would need a looser tolerance.
    EXPECT_TRUE(sameRotation(mid, Quaternion::angleAxis(45, Vector3::right()), 1e-3f));
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(sameRotation(Quaternion::lerp(a, negatedB, 0.5f), mid, 1e-3f));
    EXPECT_TRUE(sameRotation(Quaternion::lerp(a, b, 2), b, 1e-3f));
}

TEST(Quaternion, RotateTowardsStepsByTheLimitAndNeverOvershoots) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::angleAxis(100, Vector3{0, 1, 1});
    Quaternion current = from;
    float previousRemaining = Quaternion::angle(current, to);
    // The remaining angle goes 100, 70, 40, 10, 0, 0. The fourth step is cut short to 10 degrees
    // and the fifth has nothing left to do.
    for (int step = 0; step < 5; ++step) {
        const Quaternion next = Quaternion::rotateTowards(current, to, 30);
        const float moved = Quaternion::angle(current, next);
        const float remaining = Quaternion::angle(next, to);
        EXPECT_LE(moved, 30.0f + 1e-3f);
        // The margin lets the step taken on the target through, where the remaining angle can no
        // longer shrink.
        EXPECT_LT(remaining, previousRemaining + 1e-3f);
        EXPECT_NEAR(moved + remaining, previousRemaining, 1e-2f);  // stays on the arc
        current = next;
        previousRemaining = remaining;
    }
    EXPECT_EQ(current, to);  // the last step lands exactly on the target
    EXPECT_EQ(Quaternion::rotateTowards(to, to, 5), to);
}

TEST(Quaternion, NormalizedAndDegenerateQuaternions) {
    const Quaternion q = Quaternion{0, 2, 0, 2}.normalized();
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-6f);
    // A zero quaternion has no length to divide by. Identity is returned exactly, and inverse
    // follows the same rule.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion::inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
}

}  // namespace
}  // namespace engine
