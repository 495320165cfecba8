/*
 * Fixes the conventions of the 4x4 matrix: column vectors stored by column, products that apply
 * the right-hand factor first, and a camera that looks along +z with clip depth running from -1 to
 * 1. Matrices from the factory functions are mostly checked by sending known points through them,
 * and against the quaternion and vector operations they must agree with. Inverses are checked by
 * multiplying back to the identity.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math_test_helpers.h"

namespace engine {
namespace {

using mathtest::near;

::testing::AssertionResult nearIdentity(const Matrix4x4& m, float tolerance) {
    // Stops at the first element that is off and names its row and column. The tolerance is
    // absolute for an element, so callers choose it to suit the size of the numbers multiplied.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const float expected = row == column ? 1.0f : 0.0f;
            if (std::abs(m(row, column) - expected) > tolerance)
                return ::testing::AssertionFailure() << "element (" << row << ", " << column << ") is " << m(row, column);
        }
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4, DefaultIsIdentityAndStorageIsColumnMajor) {
    const Matrix4x4 m;
    EXPECT_EQ(m, Matrix4x4::identity());
    const Matrix4x4 t = Matrix4x4::translate(Vector3{1, 2, 3});
    // Element (row, column) lives at m[column * 4 + row], so the translation in column 3 starts at
    // 3 * 4 = 12. Code that reads the raw array relies on this layout.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.getColumn(3), (Vector4{1, 2, 3, 1}));
    // Row 0 ends with the x translation, which shows that translation sits in the last column and
    // not in the last row.
    EXPECT_EQ(t.getRow(0), (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(t.getPosition(), (Vector3{1, 2, 3}));
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Vector3 position{5, -2, 1};
    const Quaternion rotation = Quaternion::euler(10, 70, -30);
    const Vector3 scale{2, 3, 0.5f};
    const Matrix4x4 m = Matrix4x4::trs(position, rotation, scale);
    const Vector3 p{1, -1, 4};
    // The expected value is built without any matrix, so an error in the matrix code cannot cancel
    // itself out. The non-uniform scale makes the result depend on scaling before rotating.
    const Vector3 expected = rotation * Vector3::scale(p, scale) + position;
    EXPECT_TRUE(near(m.multiplyPoint3x4(p), expected, 1e-4f));
    EXPECT_TRUE(near(m.multiplyPoint(p), expected, 1e-4f));
    // A vector is a direction, so the translation must drop out while rotation and scale still
    // apply.
    EXPECT_TRUE(near(m.multiplyVector(p), rotation * Vector3::scale(p, scale), 1e-4f));
    EXPECT_TRUE(near((Matrix4x4::translate(position) * Matrix4x4::rotate(rotation) * Matrix4x4::scale(scale)).multiplyPoint(p),
                     expected, 1e-4f));
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
    const Matrix4x4 move = Matrix4x4::translate(Vector3{10, 0, 0});
    const Matrix4x4 turn = Matrix4x4::rotate(Quaternion::angleAxis(90, Vector3::up()));
    // Turning first takes forward to (1, 0, 0), and the move adds 10 to give 11.
    EXPECT_TRUE(near((move * turn).multiplyPoint(Vector3::forward()), Vector3{11, 0, 0}));
    // Moving first gives (10, 0, 1). The turn then sends x to -z and z to x, which yields (1, 0,
    // -10).
    EXPECT_TRUE(near((turn * move).multiplyPoint(Vector3::forward()), Vector3{1, 0, -10}));
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    // The cases go beyond affine transforms: the perspective matrix and the last one, whose bottom
    // row is (3, 1, 0, 7), would defeat an inverse that assumes a bottom row of (0, 0, 0, 1).
    const Matrix4x4 cases[] = {
        Matrix4x4::trs(Vector3{5, -2, 1}, Quaternion::euler(10, 70, -30), Vector3{2, 3, 0.5f}),
        Matrix4x4::perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::ortho(-4, 4, -3, 3, 0.1f, 50),
        Matrix4x4::lookAt(Vector3{1, 2, 3}, Vector3{-4, 0, 8}),
        Matrix4x4::fromColumns(Vector4{2, 1, 0, 3}, Vector4{0, 1, 4, 1}, Vector4{1, 0, 1, 0}, Vector4{5, 2, 1, 7}),
    };
    for (const Matrix4x4& m : cases) {
        // Both orders are checked because rounding may differ between them, even though an exact
        // inverse works on either side.
        EXPECT_TRUE(nearIdentity(m.inverse() * m, 1e-4f));
        EXPECT_TRUE(nearIdentity(m * m.inverse(), 1e-4f));
    }
    // For a pure scale the determinant is the product of the factors, 2 * 3 * 4 = 24.
    EXPECT_FLOAT_EQ(Matrix4x4::scale(Vector3{2, 3, 4}).determinant(), 24.0f);
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // Flattening y loses information, so no inverse exists. Callers get the zero matrix rather
    // than infinities from dividing by a zero determinant, and can detect the case by comparing
    // with it.
    const Matrix4x4 flat = Matrix4x4::scale(Vector3{1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
    // Sixteen different values make any misplaced element show up.
    const Matrix4x4 m = Matrix4x4::fromColumns(Vector4{1, 2, 3, 4}, Vector4{5, 6, 7, 8}, Vector4{9, 10, 11, 12},
                                               Vector4{13, 14, 15, 16});
    const Matrix4x4 t = m.transpose();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_EQ(t(row, column), m(column, row));
    EXPECT_EQ(t.transpose(), m);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipDepthEnds) {
    const float nearPlane = 0.5f, farPlane = 100.0f;
    const Matrix4x4 p = Matrix4x4::perspective(90, 2.0f, nearPlane, farPlane);
    // multiplyPoint divides by w, which is what brings the two planes to exactly -1 and 1.
    EXPECT_NEAR(p.multiplyPoint(Vector3{0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.multiplyPoint(Vector3{0, 0, farPlane}).z, 1.0f, 1e-5f);
    // At 90 degrees the top edge at depth d is at height d; the side edge at aspect * d.
    EXPECT_NEAR(p.multiplyPoint(Vector3{0, 10, 10}).y, 1.0f, 1e-5f);
    // The aspect is 2, so at depth 10 the side edge lies at x = 2 * 10 = 20.
    EXPECT_NEAR(p.multiplyPoint(Vector3{20, 0, 10}).x, 1.0f, 1e-5f);
    // Points in front of the camera (+z) have positive w.
    EXPECT_GT((p * Vector4{0, 0, 5, 1}).w, 0.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipCube) {
    // The box is off-centre on each axis, so the offset terms are tested as well as the scales.
    // Its middle is ((-4 + 6) / 2, (-1 + 3) / 2, (1 + 11) / 2) = (1, 1, 6), which must land on the
    // origin.
    const Matrix4x4 o = Matrix4x4::ortho(-4, 6, -1, 3, 1, 11);
    EXPECT_TRUE(near(o.multiplyPoint(Vector3{-4, -1, 1}), Vector3{-1, -1, -1}));
    EXPECT_TRUE(near(o.multiplyPoint(Vector3{6, 3, 11}), Vector3{1, 1, 1}));
    EXPECT_TRUE(near(o.multiplyPoint(Vector3{1, 1, 6}), Vector3{0, 0, 0}));
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    const Vector3 eye{1, 2, 3};
    const Vector3 target{-4, 0, 8};
    const Matrix4x4 view = Matrix4x4::lookAt(eye, target);
    EXPECT_TRUE(near(view.multiplyPoint(eye), Vector3::zero(), 1e-5f));
    // The view keeps lengths, so the target lies at its true distance on +z: the offset (-5, -2,
    // 5) has length sqrt(54), about 7.35.
    EXPECT_TRUE(near(view.multiplyPoint(target), Vector3{0, 0, Vector3::distance(eye, target)}, 1e-4f));
    const Matrix4x4 cameraToWorld = Matrix4x4::trs(eye, Quaternion::lookRotation(target - eye), Vector3::one());
    // The view matrix is the inverse of the camera's own placement with unit scale, so the two
    // must cancel.
    EXPECT_TRUE(nearIdentity(view * cameraToWorld, 1e-5f));
    // A point to the camera's right stays on +x in view space.
    const Matrix4x4 ahead = Matrix4x4::lookAt(Vector3::zero(), Vector3::forward());
    // Looking forward from the origin makes the view the identity. A mirrored x axis would turn
    // the 2 into -2.
    EXPECT_TRUE(near(ahead.multiplyPoint(Vector3{2, 1, 5}), Vector3{2, 1, 5}));
}

}  // namespace
}  // namespace engine
