/*
 * Checks the maths, number-text and random-number helpers against values worked out by hand,
 * against a second route to the same result, or against the C library. The matrix and vector tests
 * share small helpers that run a call and compare within a tolerance, and that report the
 * differing values on failure. The number-text tests run under the C locale and again under one
 * with decimal commas. Locale and random generator are process-wide state, so tests set what they
 * depend on before using it. Results that must be exact are compared with plain equality, the rest
 * with a tolerance.
 */
#include "platform/math/D3DXMath.h"
#include "platform/math/NumberText.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A quarter turn sends each axis exactly onto another, so a wrong sign or a swapped order shows up
// as a plainly different axis.
constexpr float kHalfPi = D3DX_PI / 2;

::testing::AssertionResult MatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f)
{
    // The test is written as "not within tolerance" because every comparison with NaN is false. A
    // NaN element therefore counts as a failure, where a plain "greater than tolerance" would let
    // it through.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(actual.m[r][c] - expected.m[r][c]) <= tolerance))
                return ::testing::AssertionFailure() << "element [" << r << "][" << c << "] is " << actual.m[r][c]
                                                     << ", expected " << expected.m[r][c];
    // Reached only when all sixteen elements are within tolerance; the loop returns at the first
    // one that is not.
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected,
                                      float tolerance = 1e-5f)
{
    // The tolerance applies to each component on its own, not to the length of the difference.
    D3DXVECTOR3 d = actual - expected;
    // A NaN component makes its comparison false, so it falls through to the failure below.
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

// Runs a point through the matrix with w taken as 1 and divides by the resulting w, so it serves
// affine and projection matrices alike.
D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    // The call returns the pointer it was given; dereferencing it in the return copies the vector
    // out before the local goes away.
    return *D3DXVec3TransformCoord(&out, &p, &m);
}

// Gives a fresh identity by value, so a caller can change elements of it without touching anyone
// else's.
D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// Scale, turn about a slanted axis and move: every element in play.
D3DXMATRIX GeneralTransform()
{
    D3DXMATRIX s, r, t;
    // The axis is not of unit length; the rotation functions normalise it themselves.
    D3DXVECTOR3 axis(1, 2, 3);
    D3DXMatrixScaling(&s, 2, 3, 0.5f);
    D3DXMatrixRotationAxis(&r, &axis, 0.7f);
    D3DXMatrixTranslation(&t, 4, -5, 6);
    // Vectors are rows, so the product reads left to right: scale, then turn, then move. Another
    // order would also scale or turn the translation.
    return s * r * t;
}

// ---------------------------------------------------------------------------
// Layout

TEST(MatrixLayout, MemoryHoldsRowAfterRow)
{
    // Each element holds its memory position plus one, so a transposed layout would show at once:
    // _21 would read 2 instead of 5.
    D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const float* f = m;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f[i], float(i + 1)) << i;
    EXPECT_EQ(m._21, 5.0f);
    EXPECT_EQ(m.m[1][0], 5.0f);
    // Row 3, column 2 is position 3 * 4 + 2 = 14, which holds 15.
    EXPECT_EQ(m(3, 2), 15.0f);
    // Building a matrix from the float pointer must read the sixteen values in the same order the
    // conversion exposes them.
    EXPECT_EQ(D3DXMATRIX(f), m);
}

// With row vectors the translation sits in _41, _42 and _43, which are floats 12 to 14. Code that
// hands the raw floats on relies on this.
TEST(MatrixLayout, TranslationIsInTheLastRow)
{
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 7, 8, 9);
    const float* f = t;
    EXPECT_EQ(f[12], 7.0f);
    EXPECT_EQ(f[13], 8.0f);
    EXPECT_EQ(f[14], 9.0f);
    EXPECT_EQ(f[15], 1.0f);
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(1, 1, 1), t), D3DXVECTOR3(8, 9, 10)));
}

// ---------------------------------------------------------------------------
// Transforms

TEST(MatrixProduct, LeftOperandAppliesFirst)
{
    D3DXMATRIX scale, move;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    D3DXMatrixTranslation(&move, 10, 0, 0);
    D3DXVECTOR3 p(1, 1, 1);
    // Scaling first gives 1 * 2 + 10 = 12; moving first, on the next line, gives (1 + 10) * 2 =
    // 22.
    EXPECT_TRUE(VectorNear(TransformCoord(p, scale * move), D3DXVECTOR3(12, 2, 2)));
    EXPECT_TRUE(VectorNear(TransformCoord(p, move * scale), D3DXVECTOR3(22, 2, 2)));
}

TEST(VectorTransform, CoordDividesByWAndNormalIgnoresTranslation)
{
    D3DXMATRIX halfW = Identity();
    // A w of one half doubles the point after the divide. For x that is (1 + 1) / 0.5 = 4, for y 2
    // / 0.5 = 4 and for z 3 / 0.5 = 6.
    halfW._44 = 0.5f;
    halfW._41 = 1;
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(1, 2, 3), halfW), D3DXVECTOR3(4, 4, 6)));

    D3DXVECTOR4 full;
    D3DXVECTOR3 p(1, 2, 3);
    // The four-component transform keeps w and does not divide, so the same input gives (2, 2, 3,
    // 0.5).
    D3DXVec3Transform(&full, &p, &halfW);
    EXPECT_EQ(full, D3DXVECTOR4(2, 2, 3, 0.5f));

    D3DXVECTOR3 n;
    // A normal is transformed with w as 0, so neither _41 nor _44 has any effect and the vector
    // comes back unchanged.
    D3DXVec3TransformNormal(&n, &p, &halfW);
    EXPECT_EQ(n, p);
}

// A positive angle, left-handed: x turns to y, y to z, z to x.
TEST(MatrixRotation, TurnsAxesTheLeftHandedWay)
{
    // Each case names a rotation function, the axis it turns about and a pair of axes where a
    // positive quarter turn takes the first to the second.
    struct Case {
        const char* name;
        D3DXMATRIX* (*rotation)(D3DXMATRIX*, float);
        D3DXVECTOR3 axis, from, to;
    };
    const Case cases[] = {
        {"X", D3DXMatrixRotationX, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"Y", D3DXMatrixRotationY, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"Z", D3DXMatrixRotationZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX m, byAxis, byQuaternion;
        // The quarter turn settles the direction: the opposite sense would land on the negative of
        // the expected axis.
        c.rotation(&m, kHalfPi);
        EXPECT_TRUE(VectorNear(TransformCoord(c.from, m), c.to));
        EXPECT_TRUE(VectorNear(TransformCoord(c.axis, m), c.axis));

        // Three routes to one rotation are compared at 0.3 radians, where sine and cosine are both
        // well away from 0 and 1, so a swapped or dropped term cannot hide.
        D3DXMatrixRotationAxis(&byAxis, &c.axis, 0.3f);
        c.rotation(&m, 0.3f);
        EXPECT_TRUE(MatrixNear(byAxis, m));

        D3DXQUATERNION q;
        D3DXQuaternionRotationAxis(&q, &c.axis, 0.3f);
        D3DXMatrixRotationQuaternion(&byQuaternion, &q);
        EXPECT_TRUE(MatrixNear(byQuaternion, m));
    }
}

TEST(MatrixRotation, AxisAndQuaternionAgreeOnASlantedAxis)
{
    // The length is about 2.29, so both routes must normalise the axis; if only one did, the
    // matrices would differ.
    D3DXVECTOR3 axis(1, -2, 0.5f);
    D3DXMATRIX byAxis, byQuaternion;
    D3DXQUATERNION q;
    D3DXMatrixRotationAxis(&byAxis, &axis, 2.1f);
    D3DXQuaternionRotationAxis(&q, &axis, 2.1f);
    D3DXMatrixRotationQuaternion(&byQuaternion, &q);
    EXPECT_TRUE(MatrixNear(byAxis, byQuaternion));
    // Points on the axis do not move under a rotation about it, which catches an error that both
    // routes might share.
    EXPECT_TRUE(VectorNear(TransformCoord(axis, byAxis), axis));
}

TEST(MatrixRotation, YawPitchRollRollsFirstThenPitchesThenYaws)
{
    // With three quarter turns the order decides the result. Yaw first would take x to -z, pitch
    // would take that to y and roll to -x, the opposite of what is expected here.
    D3DXMATRIX ypr;
    D3DXMatrixRotationYawPitchRoll(&ypr, kHalfPi, kHalfPi, kHalfPi);
    // Roll takes x to y, pitch takes y to z, yaw takes z to x.
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(1, 0, 0), ypr), D3DXVECTOR3(1, 0, 0)));
    // Roll takes y to -x, pitch leaves it, yaw takes -x to z.
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(0, 1, 0), ypr), D3DXVECTOR3(0, 0, 1)));
}

// ---------------------------------------------------------------------------
// View and projection

TEST(MatrixLookAtLH, MatchesHandComputedMatrix)
{
    // Standing at (1, 2, 3) looking along +x: view x is world -z, view z is world x.
    D3DXVECTOR3 eye(1, 2, 3), at(2, 2, 3), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The last row holds the negated dot products of the view axes with the eye. View x is (0, 0,
    // -1), so its entry is -(-3) = 3; the other two are -2 and -1.
    D3DXMATRIX expected(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1);
    EXPECT_TRUE(MatrixNear(view, expected));
    EXPECT_TRUE(VectorNear(TransformCoord(eye, view), D3DXVECTOR3(0, 0, 0)));
    // Five units ahead of the eye becomes depth +5, as a left-handed view requires.
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(6, 2, 3), view), D3DXVECTOR3(0, 0, 5)));
}

TEST(MatrixLookAtLH, LookingDownPlusZFromBehindIsATranslation)
{
    // The view axes coincide with the world axes here, so only the negated eye position is left in
    // the matrix.
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, expected;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixTranslation(&expected, 0, 0, 5);
    EXPECT_TRUE(MatrixNear(view, expected));
}

TEST(MatrixPerspectiveFovLH, MatchesHandComputedMatrixAndMapsDepthToZeroOne)
{
    D3DXMATRIX proj;
    // The vertical scale is cot(45 degrees) = 1 and the horizontal one 1 / 2 = 0.5. Depth uses 101
    // / (101 - 1) = 1.01 and -1 * 1.01.
    D3DXMatrixPerspectiveFovLH(&proj, kHalfPi, 2.0f, 1.0f, 101.0f);
    D3DXMATRIX expected(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    EXPECT_TRUE(MatrixNear(proj, expected));
    // Near plane: (1 * 1.01 - 1.01) / 1 = 0. Far plane: (101 * 1.01 - 1.01) / 101 = 1. At depth
    // 10, used below, it is (10.1 - 1.01) / 10 = 0.909.
    EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, 1), proj).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, 101), proj).z, 1.0f, 1e-6f);
    // The top edge of a 90 degree field at distance 10 is 10 up; the right edge 20 across.
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(20, 10, 10), proj), D3DXVECTOR3(1, 1, 0.909f)));
}

TEST(MatrixOrthoLH, MapsTheBoxCornersToClipSpace)
{
    struct Case {
        D3DXVECTOR3 point, clip;
    };
    D3DXMATRIX offCenter, centred;
    // The box runs from 10 to 30 in x, -4 to 6 in y and 2 to 12 in z. Its centre (20, 1, 7) must
    // land at 0, 0 and half depth, since depth runs from 0 to 1 and not from -1.
    D3DXMatrixOrthoOffCenterLH(&offCenter, 10, 30, -4, 6, 2, 12);
    const Case cases[] = {
        {{10, -4, 2}, {-1, -1, 0}}, {{30, 6, 12}, {1, 1, 1}}, {{20, 1, 7}, {0, 0, 0.5f}}};
    for (const Case& c : cases)
        EXPECT_TRUE(VectorNear(TransformCoord(c.point, offCenter), c.clip));

    // This form takes a width and a height, not edges: 20 by 10 spans -10 to 10 and -5 to 5.
    D3DXMatrixOrthoLH(&centred, 20, 10, 2, 12);
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(10, 5, 12), centred), D3DXVECTOR3(1, 1, 1)));
    EXPECT_TRUE(VectorNear(TransformCoord(D3DXVECTOR3(-10, -5, 2), centred), D3DXVECTOR3(-1, -1, 0)));
}

// ---------------------------------------------------------------------------
// Inverse and decomposition

TEST(MatrixInverse, RoundTripsToIdentity)
{
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 1.0f, 1.5f, 0.5f, 50.0f);
    // The first matrix is affine, with a last column of 0, 0, 0, 1. The other two are not, so an
    // inverse that took the affine shortcut would fail on them.
    const D3DXMATRIX matrices[] = {GeneralTransform(), GeneralTransform() * proj,
                                   D3DXMATRIX(2, 1, 0, 3, 0, 1, 4, 1, 5, 0, 1, 2, 1, 2, 3, 4)};
    for (const D3DXMATRIX& m : matrices) {
        D3DXMATRIX inverse;
        // A null return means no inverse was written, so the test must stop before it reads the
        // result.
        ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &m), nullptr);
        // Both orders are checked, with a wider tolerance because inverting and multiplying back
        // adds up rounding error.
        EXPECT_TRUE(MatrixNear(m * inverse, Identity(), 1e-4f));
        EXPECT_TRUE(MatrixNear(inverse * m, Identity(), 1e-4f));
    }
}

TEST(MatrixInverse, ReportsDeterminantAndRefusesSingularMatrix)
{
    D3DXMATRIX scale, out = Identity();
    float det = 0;
    D3DXMatrixScaling(&scale, 2, 3, 4);
    ASSERT_NE(D3DXMatrixInverse(&out, &det, &scale), nullptr);
    // The determinant of a pure scale is the product 2 * 3 * 4.
    EXPECT_FLOAT_EQ(det, 24.0f);
    EXPECT_FLOAT_EQ(out._22, 1.0f / 3.0f);

    D3DXMATRIX flat, untouched = GeneralTransform();
    D3DXMatrixScaling(&flat, 1, 0, 1);
    // The output starts with recognisable contents, so exact equality afterwards shows that a
    // refused inverse writes nothing to it. The determinant is still reported: it held 24 and must
    // become 0.
    out = untouched;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_EQ(out, untouched);
}

TEST(MatrixDecompose, RecoversScaleRotationAndTranslation)
{
    D3DXVECTOR3 axis(0.2f, 1, -0.4f);
    struct Case {
        D3DXVECTOR3 scale;
        float angle;
    };
    // Angles past 90 degrees reach every branch of the matrix-to-quaternion conversion.
    const Case cases[] = {{{2, 3, 4}, 0.5f}, {{-2, 3, 4}, 2.8f}, {{1, 1, 1}, 3.1f}, {{0.5f, 2, 1}, -2.5f}};
    for (const Case& c : cases) {
        D3DXMATRIX s, r, t, m;
        D3DXQUATERNION q;
        D3DXMatrixScaling(&s, c.scale.x, c.scale.y, c.scale.z);
        D3DXQuaternionRotationAxis(&q, &axis, c.angle);
        D3DXMatrixRotationQuaternion(&r, &q);
        D3DXMatrixTranslation(&t, 1, 2, 3);
        // In this order each of the first three rows is a rotation row times one scale factor, so
        // the row lengths give the sizes of the scale.
        m = s * r * t;

        D3DXVECTOR3 scale, translation;
        D3DXQUATERNION rotation;
        ASSERT_EQ(D3DXMatrixDecompose(&scale, &rotation, &translation, &m), S_OK);
        EXPECT_TRUE(VectorNear(scale, c.scale, 1e-4f));
        EXPECT_TRUE(VectorNear(translation, D3DXVECTOR3(1, 2, 3)));
        // The rotation is compared as a matrix, because q and -q would differ as numbers while
        // turning the same way.
        D3DXMATRIX back;
        D3DXMatrixRotationQuaternion(&back, &rotation);
        EXPECT_TRUE(MatrixNear(back, r, 1e-4f));
    }
    D3DXMATRIX flat;
    D3DXVECTOR3 scale, translation;
    D3DXQUATERNION rotation;
    // A zero scale wipes out one row, so the rotation cannot be recovered from the matrix and the
    // call must report failure.
    D3DXMatrixScaling(&flat, 1, 1, 0);
    EXPECT_TRUE(FAILED(D3DXMatrixDecompose(&scale, &rotation, &translation, &flat)));
}

// Out may be the same object as an input.
TEST(MatrixFunctions, WorkInPlace)
{
    const D3DXMATRIX a = GeneralTransform();
    D3DXMATRIX b;
    D3DXMatrixRotationY(&b, 0.4f);
    // Each pair below does the same work once into a separate output and once onto its own input.
    // A function that wrote an element before it had finished reading would give a different
    // second result.
    D3DXMATRIX expected, inPlace = a;
    D3DXMatrixMultiply(&expected, &a, &b);
    D3DXMatrixMultiply(&inPlace, &inPlace, &b);
    EXPECT_EQ(inPlace, expected);

    // The previous call overwrote the working copy, so it is set back before each new function.
    inPlace = a;
    D3DXMatrixTranspose(&expected, &a);
    D3DXMatrixTranspose(&inPlace, &inPlace);
    EXPECT_EQ(inPlace, expected);

    inPlace = a;
    D3DXMatrixInverse(&expected, nullptr, &a);
    D3DXMatrixInverse(&inPlace, nullptr, &inPlace);
    EXPECT_EQ(inPlace, expected);

    const D3DXVECTOR4 v(1, 2, 3, 1);
    D3DXVECTOR4 w = v, fresh;
    D3DXVec4Transform(&fresh, &v, &a);
    D3DXVec4Transform(&w, &w, &a);
    EXPECT_EQ(w, fresh);
}

// ---------------------------------------------------------------------------
// Quaternions

TEST(QuaternionProduct, TurnsByTheLeftOperandFirst)
{
    D3DXQUATERNION a, b;
    D3DXVECTOR3 first(1, 2, 3), second(-1, 0.5f, 2);
    D3DXQuaternionRotationAxis(&a, &first, 0.4f);
    D3DXQuaternionRotationAxis(&b, &second, 1.1f);
    // The two axes differ, so the turns do not commute and a swapped product fails. The quaternion
    // product follows the matrix one, with the left operand applied first.
    D3DXQUATERNION ab = a * b;
    D3DXMATRIX ma, mb, mab;
    D3DXMatrixRotationQuaternion(&ma, &a);
    D3DXMatrixRotationQuaternion(&mb, &b);
    D3DXMatrixRotationQuaternion(&mab, &ab);
    EXPECT_TRUE(MatrixNear(mab, ma * mb));
}

// Small turns and half turns about each axis reach every branch of the
// conversion; q and -q are the same rotation.
TEST(QuaternionRotationMatrix, RecoversTheQuaternionOfARotation)
{
    struct Case {
        D3DXVECTOR3 axis;
        float angle;
    };
    // The sum of the matrix diagonal, leaving out _44, is 1 + 2 * cos(angle): about 2.91 at 0.3
    // and -0.98 at 3.0. Near a half turn w is close to 0, so the conversion has to start from the
    // largest of x, y and z instead.
    const Case cases[] = {{{1, 2, 3}, 0.3f},   {{1, 0.2f, -0.3f}, 3.0f}, {{0.1f, -1, 0.3f}, 3.0f},
                          {{0.2f, 0.3f, 1}, 3.0f}, {{-0.2f, 0.1f, -1}, -2.9f}, {{1, 1, 1}, D3DX_PI}};
    for (const Case& c : cases) {
        D3DXQUATERNION q, back;
        D3DXMATRIX m;
        D3DXQuaternionRotationAxis(&q, &c.axis, c.angle);
        D3DXMatrixRotationQuaternion(&m, &q);
        D3DXQuaternionRotationMatrix(&back, &m);
        // The dot product of two unit quaternions is 1 or -1 exactly when they stand for the same
        // rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, 1e-5f)
            << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << " by " << c.angle;
    }
}

TEST(QuaternionSlerp, HitsEndsAndMidwayTheShortWay)
{
    D3DXVECTOR3 z(0, 0, 1);
    D3DXQUATERNION a, b, expected, out;
    D3DXQuaternionIdentity(&a);
    D3DXQuaternionRotationAxis(&b, &z, kHalfPi);
    D3DXQuaternionRotationAxis(&expected, &z, kHalfPi / 2);

    // At both ends the sign is checked as well: the result must be the end quaternion itself, not
    // its negative.
    D3DXQuaternionSlerp(&out, &a, &b, 0);
    EXPECT_NEAR(D3DXQuaternionDot(&out, &a), 1.0f, 1e-6f);
    D3DXQuaternionSlerp(&out, &a, &b, 1);
    EXPECT_NEAR(D3DXQuaternionDot(&out, &b), 1.0f, 1e-6f);
    D3DXQuaternionSlerp(&out, &a, &b, 0.5f);
    EXPECT_NEAR(D3DXQuaternionDot(&out, &expected), 1.0f, 1e-6f);
    // -b is the same rotation; going the short way still lands on 45 degrees.
    D3DXQUATERNION negB = -b;
    // The dot product of the two ends is about -0.707 here. Without flipping one end the midpoint
    // would be a turn of -135 degrees, whose dot product with the expected one is 0.
    D3DXQuaternionSlerp(&out, &a, &negB, 0.5f);
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&out, &expected)), 1.0f, 1e-6f);
}

// ---------------------------------------------------------------------------
// Vectors, planes, colours

TEST(VectorFunctions, NormalizeKeepsZeroAndCrossIsXTimesYIsZ)
{
    // The outputs start at 9 so that a zero result proves they were written. A zero vector has no
    // direction, and dividing by its length would give NaN, which compares unequal to zero.
    D3DXVECTOR3 zero(0, 0, 0), out(9, 9, 9);
    EXPECT_EQ(*D3DXVec3Normalize(&out, &zero), zero);
    D3DXVECTOR2 zero2(0, 0), out2(9, 9);
    EXPECT_EQ(*D3DXVec2Normalize(&out2, &zero2), zero2);

    // The length is 5, so the result is 3 / 5 and 4 / 5.
    D3DXVECTOR3 v(3, 0, 4);
    EXPECT_TRUE(VectorNear(*D3DXVec3Normalize(&out, &v), D3DXVECTOR3(0.6f, 0, 0.8f)));
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    EXPECT_EQ(*D3DXVec3Cross(&out, &x, &y), D3DXVECTOR3(0, 0, 1));
}

TEST(VectorHermite, FollowsTheCubicBasis)
{
    // The arguments go point, tangent, point, tangent; at 0 and 1 the tangents have no weight and
    // the curve meets its end points exactly.
    D3DXVECTOR2 p1(0, 0), t1(1, 0), p2(4, 2), t2(0, 8), out;
    EXPECT_EQ(*D3DXVec2Hermite(&out, &p1, &t1, &p2, &t2, 0), p1);
    EXPECT_EQ(*D3DXVec2Hermite(&out, &p1, &t1, &p2, &t2, 1), p2);
    // Weights at one half: 1/2, 1/8, 1/2, -1/8.
    D3DXVec2Hermite(&out, &p1, &t1, &p2, &t2, 0.5f);
    // For x this is 1 / 8 + 4 / 2 = 2.125. For y the second point and its tangent cancel: 2 / 2 -
    // 8 / 8 = 0.
    EXPECT_FLOAT_EQ(out.x, 2.125f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);

    D3DXVECTOR3 q1(0, 0, 0), u1(1, 0, 0), q2(4, 2, 1), u2(0, 8, 0), out3;
    D3DXVec3Hermite(&out3, &q1, &u1, &q2, &u2, 0.5f);
    EXPECT_TRUE(VectorNear(out3, D3DXVECTOR3(2.125f, 0, 0.5f)));
}

TEST(Plane, FromPointsMeasuresSignedDistanceAndMeetsLines)
{
    // The three points lie in the plane z = 2, so the equation is z - 2 = 0 and the point at z = 7
    // is 5 in front of it.
    D3DXVECTOR3 a(0, 0, 2), b(1, 0, 2), c(0, 1, 2);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &a, &b, &c);
    // (b - a) x (c - a) = x cross y = +z.
    EXPECT_TRUE(VectorNear(D3DXVECTOR3(plane.a, plane.b, plane.c), D3DXVECTOR3(0, 0, 1)));
    D3DXVECTOR3 above(5, 5, 7);
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&plane, &above), 5.0f);

    // The line climbs 1 in z for each (2, 4) across and meets z = 2 at twice its length, beyond
    // its second point. The function thus treats the two points as an endless line, not a segment.
    D3DXVECTOR3 hit, from(1, 1, 0), to(3, 5, 1);
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &from, &to), nullptr);
    EXPECT_TRUE(VectorNear(hit, D3DXVECTOR3(5, 9, 2)));
    // Both points have z = 0, so the line runs parallel to the plane and there is no point to
    // return.
    D3DXVECTOR3 level(4, 4, 0);
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &level), nullptr);

    // Normalising divides all four numbers by the length of the normal, which is 4, so the
    // distance term goes from -8 to -2 with it.
    D3DXPLANE scaled(0, 0, 4, -8), normalized;
    D3DXPlaneNormalize(&normalized, &scaled);
    EXPECT_EQ(normalized, D3DXPLANE(0, 0, 1, -2));
    D3DXVECTOR3 normal(0, 0, 1);
    D3DXPlaneFromPointNormal(&plane, &a, &normal);
    EXPECT_EQ(plane, D3DXPLANE(0, 0, 1, -2));
}

TEST(Color, PacksArgbAndSaturatesWhenConverted)
{
    // All three macros pack alpha into the top byte, then red, green and blue. They differ only in
    // argument order, and XRGB fills alpha with 0xff.
    EXPECT_EQ(D3DCOLOR_ARGB(0x12, 0x34, 0x56, 0x78), 0x12345678u);
    EXPECT_EQ(D3DCOLOR_RGBA(0x34, 0x56, 0x78, 0x12), 0x12345678u);
    EXPECT_EQ(D3DCOLOR_XRGB(0x34, 0x56, 0x78), 0xff345678u);

    // Each byte is divided by 255, so 0x80 becomes 128 / 255 and converting back gives the same
    // bytes.
    D3DXCOLOR c(0x80ff4000u);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_EQ(DWORD(c), 0x80ff4000u);

    // Components are clamped to the range 0 to 1 before packing: 1.5 becomes 0xff and -0.2 becomes
    // 0. One half is 127.5, which rounds up to 0x80.
    EXPECT_EQ(DWORD(D3DXCOLOR(1.5f, -0.2f, 0.5f, 1.0f)), 0xffff0080u);

    D3DXCOLOR black(0, 0, 0, 0), white(1, 1, 1, 1), grey;
    D3DXColorLerp(&grey, &black, &white, 0.25f);
    EXPECT_EQ(grey, D3DXCOLOR(0.25f, 0.25f, 0.25f, 0.25f));
}

// ---------------------------------------------------------------------------
// Numbers as text

std::string PrintfG(double value)
{
    // Six significant digits with sign and exponent fit easily. The decimal mark follows the
    // process locale, so this is a reference only under the C locale; the comma tests use it to
    // show that their locale is active.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

TEST(FormatG, MatchesPrintfG)
{
    struct Case {
        float value;
        const char* text;
    };
    // Six significant digits, trailing zeros dropped. The exponent form starts below 1e-4 and from
    // 1e6 up, which is why 0.0001 and 100000 stay plain while 1e-5 and 1e6 do not.
    const Case cases[] = {
        {1.0f / 3.0f, "0.333333"}, {0.0270671f, "0.0270671"}, {1e-5f, "1e-05"},  {1234567.0f, "1.23457e+06"},
        {0.0f, "0"},               {-2.5f, "-2.5"},           {100000.0f, "100000"}, {1e6f, "1e+06"},
        {0.0001f, "0.0001"},       {1.0f, "1"},               {-0.0f, "-0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FormatG(c.value), c.text) << c.text;
}

TEST(FormatG, AgreesWithCLocalePrintfOverManyMagnitudes)
{
    // The reference printf depends on the locale, so it is set here and not left to whatever ran
    // before.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (int e = -12; e <= 12; ++e)
        for (double mantissa : {1.0, 1.5, 2.718281828, -9.999995, 9.9999949, 3.14159265, 1.0000005}) {
            // Rounding to float first gives the kind of long binary tail that stored floats have.
            // The mantissas close to 10 lie near the point where six digits carry over from
            // 9.99999 to 10.
            double v = double(float(mantissa * std::pow(10.0, e)));
            EXPECT_EQ(platform::FormatG(v), PrintfG(v)) << v;
        }
}

TEST(ScanFloat, ReadsLikeStrtodAndReportsLength)
{
    struct Case {
        const char* text;
        int used;
        float value;
    };
    // The length counts leading blanks: two blanks and "-2e3" make 6. Reading stops at the first
    // character that cannot belong to the number, so "1,5" gives 1 after one character.
    const Case cases[] = {
        {"1.5", 3, 1.5f},  {"  -2e3,x", 6, -2000.0f}, {"+4", 2, 4.0f}, {"0x10", 4, 16.0f},
        {"1,5", 1, 1.0f},  {"1e-05", 5, 1e-5f},       {".25", 3, 0.25f},
    };
    for (const Case& c : cases) {
        float value = 0;
        EXPECT_EQ(platform::ScanFloat(c.text, &value), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    for (const char* notANumber : {"", "abc", ",5", " "}) {
        // The value starts at 42 to show that text without a number leaves the caller's variable
        // alone. Blanks by themselves count as nothing read.
        float value = 42;
        EXPECT_EQ(platform::ScanFloat(notANumber, &value), 0) << notANumber;
        EXPECT_EQ(value, 42.0f) << notANumber;
    }
    double d = 0;
    EXPECT_EQ(platform::ScanDouble("0.1", &d), 3);
    // Exact equality requires full double precision; going through a float would give a different
    // value.
    EXPECT_EQ(d, 0.1);
}

// One spelling of a number for every file, setting and command: decimal,
// blanks and a sign allowed; hexadecimal, inf, nan and other minus signs
// are no numbers, and a number beyond its type is out of range.
TEST(ParseWholeDecimal, TakesDecimalSpellingsAloneAndTellsOutOfRangeFromNoNumber)
{
    using platform::WholeDecimal;
    // One text is read both as a float and as an integer. The expected value matters only where
    // the float reading succeeds.
    struct Case {
        const char* text;
        WholeDecimal asFloat;
        float value;
        WholeDecimal asInteger;
    };
    const WholeDecimal kNumber = WholeDecimal::kNumber, kNone = WholeDecimal::kNotANumber,
                       kBeyond = WholeDecimal::kOutOfRange;
    // An integer may have neither point nor exponent, so "5." and "-2.5e1" fail there although
    // their values are whole. 1e39 exceeds a float and 99999999999 a 32-bit integer. One literal
    // is split in two because a hexadecimal escape would otherwise swallow the 5 after it.
    const Case cases[] = {
        {"5", kNumber, 5, kNumber},         {" 5", kNumber, 5, kNumber},        {"+5", kNumber, 5, kNumber},
        {"5 ", kNumber, 5, kNumber},        {"-2.5e1", kNumber, -25, kNone},    {".5", kNumber, 0.5f, kNone},
        {"5.", kNumber, 5, kNone},          {"1E-3", kNumber, 1e-3f, kNone},    {"-0", kNumber, 0, kNumber},
        {"0x10", kNone, 0, kNone},          {"0x1p3", kNone, 0, kNone},         {"inf", kNone, 0, kNone},
        {"-nan", kNone, 0, kNone},          {"\xE2\x88\x92" "5", kNone, 0, kNone}, {"1,5", kNone, 0, kNone},
        {"12abc", kNone, 0, kNone},         {"", kNone, 0, kNone},              {".", kNone, 0, kNone},
        {"1e", kNone, 0, kNone},            {"+-5", kNone, 0, kNone},           {"5 5", kNone, 0, kNone},
        {"1e39", kBeyond, 0, kNone},        {"-1e39", kBeyond, 0, kNone},       {"1e400", kBeyond, 0, kNone},
        {"99999999999", kNumber, 1e11f, kBeyond},
    };
    for (const Case& c : cases) {
        float value = 42;
        EXPECT_EQ(c.asFloat, platform::ParseWholeDecimalFloat(c.text, &value)) << '"' << c.text << '"';
        // Anything but a number must leave the variable at 42, so a caller can keep its default
        // without extra work.
        EXPECT_EQ(c.asFloat == kNumber ? c.value : 42.0f, value) << '"' << c.text << '"';
        // Minus zero equals zero, so the comparison above cannot tell them apart; only the sign
        // bit shows that "-0" was read as plain zero.
        EXPECT_FALSE(value == 0 && std::signbit(value)) << "a negative zero: \"" << c.text << "\"";
        long long integer = 42;
        EXPECT_EQ(c.asInteger, platform::ParseWholeDecimalInteger(c.text, INT32_MIN, INT32_MAX, &integer))
            << '"' << c.text << '"';
    }
    double d = 0;
    EXPECT_EQ(WholeDecimal::kNumber, platform::ParseWholeDecimal("1e39", &d)) << "a double holds it";
    EXPECT_EQ(1e39, d);
}

// Number text must not follow the process locale: Qt sets it from the
// environment, and a German desktop writes decimal commas.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not every machine has this locale installed. Skipping in SetUp keeps the test body from
        // running, while TearDown still follows.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not available";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, FormatGStillWritesADecimalPoint)
{
    EXPECT_EQ(platform::FormatG(0.5), "0.5");
    EXPECT_EQ(platform::FormatG(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(platform::FormatG(1234567.0), "1.23457e+06");
    // Without this check the lines above would also pass if the locale had never taken effect.
    EXPECT_EQ(PrintfG(0.5), "0,5") << "the locale should be in effect for printf";
}

TEST_F(CommaLocale, ScanFloatStillReadsADecimalPoint)
{
    float value = 0;
    EXPECT_EQ(platform::ScanFloat("0.5", &value), 3);
    EXPECT_EQ(value, 0.5f);
    // The comma stays a terminator even where the locale uses it as the decimal mark, so only the
    // 2 is read.
    EXPECT_EQ(platform::ScanFloat("2,5", &value), 1);
    EXPECT_EQ(value, 2.0f);
}

// ---------------------------------------------------------------------------
// Random numbers

std::vector<int> Draws(unsigned seed, int count)
{
    // Seeding on every call makes the result depend on the arguments alone, whatever was drawn
    // before. The generator is left advanced by count draws.
    platform::SRand(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(platform::Rand());
    return values;
}

TEST(Rand, SameSeedSameSequenceOnEveryMachine)
{
    EXPECT_EQ(Draws(7, 50), Draws(7, 50));
    EXPECT_NE(Draws(7, 50), Draws(8, 50));
    // Pinned so that recorded runs replay the same after any change here.
    EXPECT_EQ(Draws(1, 5), (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
}

TEST(Rand, StaysWithinZeroTo32767AndCoversIt)
{
    // With a fixed seed the outcome is the same on every run. An even spread would put about 300
    // of the 100000 draws among the lowest 100 values and as many among the highest 100.
    std::vector<int> values = Draws(12345, 100000);
    int lowest = platform::kRandMax, highest = 0;
    for (int v : values) {
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 32767);
    // The lowest draw must fall within the first 100 values and the highest within the last 100,
    // which a generator with a narrower range would miss.
    EXPECT_LT(lowest, 100);
    EXPECT_GT(highest, 32667);
}

} // namespace
