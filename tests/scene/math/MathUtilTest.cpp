/*
 * Checks the maths helpers against values worked out by hand or composed from plain D3DX calls.
 * The matrix tests mostly start from a deliberately irregular matrix and compare rows, whole
 * matrices or raw bits, so that a change to an element outside a function's job is noticed. The
 * text tests write a matrix and read it back, once under a locale with decimal commas. The curve
 * and prediction tests use points whose answers follow from simple lines. The random tests seed
 * the shared generator first, so their draws repeat from run to run.
 */
#include "scene/math/MathUtil.h"

#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Half of pi rounded to a float. Its cosine comes out near -4e-8 rather than 0, so turns by it are
// compared within a tolerance.
constexpr float kHalfPi = 1.5707964f;

::testing::AssertionResult RowNear(const D3DXMATRIX& m, int row, const D3DXVECTOR3& expected,
                                   float tolerance = 1e-5f)
{
    // Just the first three columns are compared. The test is written as "not within tolerance"
    // because a NaN makes every comparison false, and "greater than" would let it pass.
    for (int c = 0; c < 3; ++c)
        if (!(std::fabs(m.m[row][c] - expected[c]) <= tolerance))
            return ::testing::AssertionFailure() << "row " << row << " is (" << m.m[row][0] << ", " << m.m[row][1]
                                                 << ", " << m.m[row][2] << "), expected (" << expected.x << ", "
                                                 << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f)
{
    // One index walks all sixteen elements: i / 4 is the row and i % 4 the column, so element 7 is
    // row 1, column 3. A NaN fails here too.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual.m[i / 4][i % 4] - expected.m[i / 4][i % 4]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i / 4][i % 4]
                                                 << ", expected " << expected.m[i / 4][i % 4];
    return ::testing::AssertionSuccess();
}

// Leaves out the fourth column, so tests that care about it look at _14 to _44 themselves.
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    // D3DXMatrixIdentity returns the pointer it was given, and the dereference copies the local
    // out before it goes.
    return *D3DXMatrixIdentity(&m);
}

// Uneven values everywhere, the fourth column included, so that any element
// a function should not touch shows when it does.
D3DXMATRIX Untidy()
{
    // The three axes are neither of unit length nor at right angles, and the corner element is
    // 1.5, so a function that quietly tidies its input is caught as well.
    return D3DXMATRIX(0.3f, -0.7f, 0.2f, 0.11f, 0.9f, 0.1f, -0.4f, 0.12f, -0.2f, 0.6f, 0.75f, 0.13f, 5, -6, 7, 1.5f);
}

// The 3x3 part of m times r's, the rest of m kept.
D3DXMATRIX TimesAxes(const D3DXMATRIX& m, const D3DXMATRIX& r)
{
    // The copy carries the fourth row and column over. The products read m and not out, so a
    // finished element never feeds into the next one of its row.
    D3DXMATRIX out = m;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out.m[row][col] = m.m[row][0] * r.m[0][col] + m.m[row][1] * r.m[1][col] + m.m[row][2] * r.m[2][col];
    return out;
}

// Compares bytes, not values: 0.0f and -0.0f are equal as floats but differ here.
bool BitIdentical(const D3DXMATRIX& a, const D3DXMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---------------------------------------------------------------------------
// Turning matrices

TEST(MatrixRotateAxes, ZeroAnglesLeaveTheMatrixBitIdentical)
{
    D3DXMATRIX withNegativeZero = Untidy();
    // A turn worked out with sine 0 and cosine 1 would compute 0.3 * 0 + -0 * 1 for this element
    // and get +0. The negative zero survives if no arithmetic is done at all.
    withNegativeZero._12 = -0.0f;
    for (const D3DXMATRIX& original : {Untidy(), Identity(), withNegativeZero}) {
        D3DXMATRIX world = original, local = original;
        MatrixRotateWorldAxes(&world, 0, 0, 0);
        MatrixRotateLocalAxes(&local, 0, 0, 0);
        EXPECT_TRUE(BitIdentical(world, original));
        EXPECT_TRUE(BitIdentical(local, original));
    }
}

TEST(MatrixRotateWorldAxes, TurnsXThenYThenZAndKeepsTheRest)
{
    const float ax = 0.3f, ay = -1.2f, az = 2.0f;
    D3DXMATRIX rx, ry, rz, m = Untidy();
    D3DXMatrixRotationX(&rx, ax);
    D3DXMatrixRotationY(&ry, ay);
    D3DXMatrixRotationZ(&rz, az);
    MatrixRotateWorldAxes(&m, ax, ay, az);
    // D3DX multiplies row vectors from the left, so in rx * ry * rz the x turn acts first.
    // Standing to the right of the matrix, the product turns about the world's axes and not the
    // matrix's own.
    EXPECT_TRUE(MatrixNear(m, TimesAxes(Untidy(), rx * ry * rz)));
}

// Quarter turns of the identity about its own axes, one axis at a time.
TEST(MatrixRotateLocalAxes, QuarterTurnsAboutEachOwnAxis)
{
    struct Case {
        const char* name;
        // The angles stand in the order of the function's parameters, z first, which is not the
        // order in which the turns are made.
        float angleZ, angleX, angleY;
        D3DXVECTOR3 x, y, z;
    };
    // For the x case the own y axis moves to where z was, (0, 0, 1), and z moves to the opposite
    // of the old y, (0, -1, 0), while x stays.
    const Case cases[] = {
        {"x", 0, kHalfPi, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"y", 0, 0, kHalfPi, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {"z", kHalfPi, 0, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX m;
        // A position other than the origin shows whether a turn about the own axes swings the
        // object round the world's origin. It must come through exactly.
        D3DXMatrixTranslation(&m, 1, 2, 3);
        MatrixRotateLocalAxes(&m, c.angleZ, c.angleX, c.angleY);
        EXPECT_TRUE(RowNear(m, 0, c.x));
        EXPECT_TRUE(RowNear(m, 1, c.y));
        EXPECT_TRUE(RowNear(m, 2, c.z));
        EXPECT_EQ(Row(m, 3), D3DXVECTOR3(1, 2, 3));
    }
}

TEST(MatrixRotateLocalAxes, TurnsAboutXThenYThenZ)
{
    const float angleZ = 0.8f, angleX = -0.5f, angleY = 1.3f;
    D3DXMATRIX together = Untidy(), stepwise = Untidy();
    MatrixRotateLocalAxes(&together, angleZ, angleX, angleY);
    // Each call has one angle that is not zero. As zero angles leave the bits alone, each call is
    // exactly one turn, and the three run in the order x, y, z.
    MatrixRotateLocalAxes(&stepwise, 0, angleX, 0);
    MatrixRotateLocalAxes(&stepwise, 0, 0, angleY);
    MatrixRotateLocalAxes(&stepwise, angleZ, 0, 0);
    // Bit equality is stronger than a tolerance: another order, or one combined rotation matrix,
    // would round differently.
    EXPECT_TRUE(BitIdentical(together, stepwise));
    EXPECT_EQ(Row(together, 3), Row(Untidy(), 3));
    EXPECT_EQ(together._14, Untidy()._14);
}

TEST(MatrixLevelFromMatrix, KeepsPositionAndHeadingOnly)
{
    D3DXMATRIX in = Untidy(), out;
    // The x axis becomes (1, 1, 0.5). Without its height it is (1, 1, 0), which at unit length is
    // (0.7071, 0.7071, 0). The y axis is that turned a quarter left, and z points straight up.
    in._11 = 1;
    in._12 = 1;
    in._13 = 0.5f;
    MatrixLevelFromMatrix(&out, &in);
    const float r = std::sqrt(0.5f);
    EXPECT_TRUE(RowNear(out, 0, D3DXVECTOR3(r, r, 0)));
    EXPECT_TRUE(RowNear(out, 1, D3DXVECTOR3(-r, r, 0)));
    EXPECT_TRUE(RowNear(out, 2, D3DXVECTOR3(0, 0, 1)));
    EXPECT_EQ(Row(out, 3), D3DXVECTOR3(5, -6, 7));
    // The input holds 1.5 and 0.11 in these places, so the fourth column is made new and not
    // copied.
    EXPECT_EQ(out._44, 1.0f);
    EXPECT_EQ(out._14, 0.0f);
}

TEST(MatrixSnapAxes, RoundsNearUnitElementsAndZeroesTheRest)
{
    struct Case {
        float value, snapped;
    };
    // The limit is strict: 0.995 snaps to 1, but 0.99 itself goes to 0, and the same holds for
    // negative values. A value beyond 1, such as 1.3, is brought back to 1.
    const Case cases[] = {{0.995f, 1}, {0.98f, 0}, {-0.995f, -1}, {0.99f, 0}, {-0.99f, 0}, {1.3f, 1}, {-0.4f, 0}};
    for (const Case& c : cases) {
        for (int i = 0; i < 9; ++i) {
            // The largest element of this matrix is 0.9, below the limit, so the eight places not
            // set by the case must all become 0.
            D3DXMATRIX m = Untidy();
            m.m[i / 3][i % 3] = c.value;
            D3DXMATRIX expected = m;
            for (int k = 0; k < 9; ++k)
                expected.m[k / 3][k % 3] = k == i ? c.snapped : 0.0f;
            EXPECT_EQ(*MatrixSnapAxes(&m), expected) << c.value << " at " << i;
        }
    }
}

TEST(MatrixSnapAxes, LeavesFourthColumnAndTranslation)
{
    D3DXMATRIX m = Untidy();
    // Inside the 3x3 part 0.995 would turn into 1. Outside it, in the fourth column and the
    // position, it has to stay.
    m._14 = 0.995f;
    m._41 = 0.995f;
    m._42 = 0.5f;
    MatrixSnapAxes(&m);
    EXPECT_EQ(m._14, 0.995f);
    EXPECT_EQ(Row(m, 3), D3DXVECTOR3(0.995f, 0.5f, 7));
}

TEST(MatrixNormalizeAxes, ScalesEachAxisToTheGivenLength)
{
    D3DXMATRIX in = Untidy(), out;
    // An axis of length zero has no direction to scale. It must stay zero and not become NaN
    // through a division by its length.
    in._31 = in._32 = in._33 = 0;
    MatrixNormalizeAxes(&out, &in, 3);
    for (int row = 0; row < 2; ++row) {
        D3DXVECTOR3 axis = Row(out, row), original = Row(in, row);
        EXPECT_NEAR(D3DXVec3Length(&axis), 3.0f, 1e-5f);
        // With the new length known to be 3, the dot product equals 3 times the old length just
        // when both vectors point the same way. A flipped or bent axis would give less.
        EXPECT_NEAR(D3DXVec3Dot(&axis, &original), 3.0f * D3DXVec3Length(&original), 1e-5f);
    }
    EXPECT_EQ(Row(out, 2), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(Row(out, 3), Row(in, 3));
    EXPECT_EQ(out._14, in._14);
    EXPECT_EQ(out._44, in._44);

    // Input and output may be the same matrix, so an element must not be overwritten while it is
    // still needed.
    MatrixNormalizeAxes(&in, &in, 3);
    EXPECT_EQ(in, out);
}

// ---------------------------------------------------------------------------
// Look matrices

TEST(BuildLookMatrix, SpecialDirectionsGiveExactAxes)
{
    struct Case {
        const char* name;
        D3DXVECTOR3 target, x, y, z;
    };
    const D3DXVECTOR3 position(1, 2, 10);
    // The z row is the look direction. Level north looks along (0, 1, 0) with y up at (0, 0, 1),
    // and y cross z gives x as (-1, 0, 0). Straight up, straight down and a target at the position
    // itself have no horizontal direction to derive x from, so their axes are fixed choices.
    const Case cases[] = {
        {"straight down", {1, 2, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {"straight up", {1, 2, 30}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"level north", {1, 7, 10}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"level east", {9, 2, 10}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"at itself", {1, 2, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX m = Untidy();
        BuildLookMatrix(&m, &position, &c.target);
        EXPECT_EQ(Row(m, 0), c.x);
        EXPECT_EQ(Row(m, 1), c.y);
        EXPECT_EQ(Row(m, 2), c.z);
        EXPECT_EQ(Row(m, 3), position);
        // The matrix started with uneven values in its fourth column, so this shows that all four
        // are written.
        EXPECT_EQ(D3DXVECTOR4(m._14, m._24, m._34, m._44), D3DXVECTOR4(0, 0, 0, 1));
    }
}

TEST(BuildLookMatrix, SlantedLookIsUprightOrthonormalAndAimed)
{
    const D3DXVECTOR3 position(1, 1, 1);
    // The third target lies at (0.5, 0, -51) from the position, almost straight down, where the
    // horizontal part that x is derived from is very small.
    for (D3DXVECTOR3 target : {D3DXVECTOR3(3, 4, 5), D3DXVECTOR3(-2, 0.5f, -3), D3DXVECTOR3(1.5f, 1, -50)}) {
        D3DXMATRIX m;
        BuildLookMatrix(&m, &position, &target);
        D3DXVECTOR3 x = Row(m, 0), y = Row(m, 1), z = Row(m, 2), aim = target - position, xy;
        D3DXVec3Normalize(&aim, &aim);
        // A level x axis means no roll, and a y axis with some height means the view is not upside
        // down.
        EXPECT_EQ(x.z, 0.0f);
        EXPECT_GT(y.z, 0.0f);
        EXPECT_TRUE(RowNear(m, 2, aim));
        for (const D3DXVECTOR3* axis : {&x, &y, &z})
            EXPECT_NEAR(D3DXVec3Length(axis), 1.0f, 1e-5f);
        EXPECT_NEAR(D3DXVec3Dot(&x, &y), 0.0f, 1e-5f);
        EXPECT_NEAR(D3DXVec3Dot(&x, &z), 0.0f, 1e-5f);
        // Same handedness as the identity: x cross y is z.
        EXPECT_NEAR(D3DXVec3Dot(D3DXVec3Cross(&xy, &x, &y), &z), 1.0f, 1e-5f);
    }
}

// ---------------------------------------------------------------------------
// Matrices as text

TEST(MatrixToString, IdentityIsSixteenPlainNumbers)
{
    char text[kMatrixTextSize];
    D3DXMATRIX m = Identity();
    MatrixToString(&m, text);
    EXPECT_STREQ(text, "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
}

TEST(MatrixToString, LongestNumbersFitTheBuffer)
{
    char text[kMatrixTextSize];
    D3DXMATRIX m;
    // With six significant digits this number reads "-1.17549e-38", twelve characters. Sixteen of
    // them and fifteen commas make 207, plus the closing zero byte that the buffer must also hold.
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = -1.17549435e-38f;
    MatrixToString(&m, text);
    EXPECT_EQ(std::strlen(text), 16u * 12u + 15u);
}

TEST(MatrixFromString, RoundTripsThroughText)
{
    // The values mix plain and exponent forms, both signs, zero and negative zero. -1234567 has
    // more digits than the text keeps, so it comes back rounded.
    D3DXMATRIX m(1.0f / 3, -1234567, 1e-5f, 0.0270671f, 2.5f, -0.125f, 7, 8, 1e10f, -1e-10f, 0, -0.0f, 12345.6f,
                 -99999.9f, 0.1f, 1);
    char text[kMatrixTextSize], again[kMatrixTextSize];
    MatrixToString(&m, text);
    D3DXMATRIX read = Identity();
    EXPECT_EQ(MatrixFromString(text, &read), 16);
    for (int i = 0; i < 16; ++i) {
        float expected = m.m[i / 4][i % 4];
        // Six significant digits are off by at most half a unit in the sixth, a relative error of
        // 5e-6. For the zeros the tolerance is 0, so they must come back exactly.
        EXPECT_NEAR(read.m[i / 4][i % 4], expected, std::fabs(expected) * 5e-6f) << i;
    }
    MatrixToString(&read, again);
    // Rounding happens on the first writing only. Writing the read values again must give the same
    // text, so a saved matrix does not drift from save to save.
    EXPECT_STREQ(again, text);
}

TEST(MatrixFromString, StopsAtTheFirstBadElementAndKeepsTheRest)
{
    struct Case {
        const char* text;
        int read;
    };
    // A space before a number is skipped, so "9, 8" gives 2, but a space before the comma ends the
    // reading, so "9 ,8" gives 1. A trailing comma adds nothing: "9,8," gives 2.
    const Case cases[] = {{"", 0}, {"x", 0}, {"9", 1}, {"9,8,7", 3}, {"9,8,x,6", 2},
                          {"9;8", 1}, {"9 ,8", 1}, {"9, 8", 2}, {"9,8,", 2}};
    for (const Case& c : cases) {
        D3DXMATRIX m = Untidy();
        EXPECT_EQ(MatrixFromString(c.text, &m), c.read) << c.text;
        const float values[] = {9, 8, 7};
        for (int i = 0; i < 16; ++i) {
            // Elements before the stop are already stored, and those after it keep what the matrix
            // held. "9,8,x,6" therefore changes the first two, and the 6 is not reached.
            float expected = i < c.read ? values[i] : Untidy().m[i / 4][i % 4];
            EXPECT_EQ(m.m[i / 4][i % 4], expected) << c.text << " element " << i;
        }
    }
}

// Files written on a German desktop must still read on any other.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running on a machine without this locale.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not available";
        // If the locale used a point after all, the test would pass without proving anything.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // The locale belongs to the whole process, so it is put back before the next test formats a
    // number.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, MatrixTextKeepsDecimalPoints)
{
    D3DXMATRIX m = Identity(), read = Identity();
    m._41 = 0.5f;
    m._42 = -2.25f;
    char text[kMatrixTextSize];
    MatrixToString(&m, text);
    // With a decimal comma 0.5 would be written as "0,5", and since the comma also separates
    // elements it would read back as two numbers, 0 and 5.
    EXPECT_STREQ(text, "1,0,0,0,0,1,0,0,0,0,1,0,0.5,-2.25,0,1");
    EXPECT_EQ(MatrixFromString(text, &read), 16);
    EXPECT_EQ(read, m);
}

// ---------------------------------------------------------------------------
// Curves

D3DXVECTOR2 CurvePoint(float t, int count, const D3DXVECTOR2* points)
{
    // Wraps the two separate output coordinates into one point for the tests below.
    D3DXVECTOR2 p;
    HermiteCurvePoint(t, count, points, &p.x, &p.y);
    return p;
}

TEST(HermiteCurvePoint, StartsAndEndsOnTheEndPointsAndClamps)
{
    const D3DXVECTOR2 points[] = {{0, 0}, {1, 3}, {4, -1}, {6, 2}};
    struct Case {
        float t;
        D3DXVECTOR2 expected;
    };
    // Values of t outside 0 to 1 stay on the nearer end point and do not extend the curve.
    const Case cases[] = {{-0.5f, points[0]}, {0, points[0]}, {1, points[3]}, {1.5f, points[3]}};
    for (const Case& c : cases) {
        D3DXVECTOR2 p = CurvePoint(c.t, 4, points);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
    }
    // Each segment an equal share of t: the inner points at thirds.
    for (int i = 1; i < 3; ++i) {
        D3DXVECTOR2 p = CurvePoint(i / 3.0f, 4, points);
        EXPECT_NEAR(p.x, points[i].x, 1e-4f) << i;
        EXPECT_NEAR(p.y, points[i].y, 1e-4f) << i;
    }
}

TEST(HermiteCurvePoint, PointsOnALineGiveACurveOnTheLine)
{
    // The points lie on y = 2x + 1 but at uneven distances, so x does not grow evenly with t. The
    // curve may change speed along the line but must neither leave it nor overshoot its ends.
    const D3DXVECTOR2 points[] = {{0, 1}, {1, 3}, {1.5f, 4}, {4, 9}, {10, 21}};
    for (int k = 0; k <= 40; ++k) {
        D3DXVECTOR2 p = CurvePoint(k / 40.0f, 5, points);
        EXPECT_NEAR(p.y, 2 * p.x + 1, 1e-4f) << k;
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 10.0f);
    }
}

// No kink at an inner point: both segments meet it along the chord of its
// neighbours.
TEST(HermiteCurvePoint, CrossesInnerPointsAlongTheNeighboursChord)
{
    const D3DXVECTOR2 points[] = {{0, 0}, {1, 3}, {4, -1}, {6, 2}};
    for (int i = 1; i < 3; ++i) {
        // Short steps to both sides of the inner point stand in for the curve's direction there.
        // At the first inner point the chord runs from (0, 0) to (4, -1).
        const float at = i / 3.0f, step = 1e-3f;
        D3DXVECTOR2 before = CurvePoint(at, 4, points) - CurvePoint(at - step, 4, points);
        D3DXVECTOR2 after = CurvePoint(at + step, 4, points) - CurvePoint(at, 4, points);
        D3DXVECTOR2 chord = points[i + 1] - points[i - 1];
        D3DXVec2Normalize(&before, &before);
        D3DXVec2Normalize(&after, &after);
        D3DXVec2Normalize(&chord, &chord);
        // A cosine of 0.999 allows about 2.6 degrees, room for the finite step but not for a
        // visible kink.
        EXPECT_GT(D3DXVec2Dot(&before, &chord), 0.999f) << i;
        EXPECT_GT(D3DXVec2Dot(&after, &chord), 0.999f) << i;
    }
}

TEST(HermiteCurvePoint, TwoPointsGiveTheStraightSegment)
{
    const D3DXVECTOR2 points[] = {{2, 2}, {6, 4}};
    // A quarter of the way from (2, 2) to (6, 4) is 2 + 0.25 * 4 = 3 and 2 + 0.25 * 2 = 2.5.
    D3DXVECTOR2 p = CurvePoint(0.25f, 2, points);
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.5f, 1e-5f);
}

TEST(HermiteCurveValue, FindsYByXAndGuardsAZeroWidthCurve)
{
    const D3DXVECTOR2 line[] = {{10, 1}, {12, 5}, {20, 21}};
    EXPECT_NEAR(HermiteCurveValue(10, 3, line), 1.0f, 1e-5f);
    EXPECT_NEAR(HermiteCurveValue(20, 3, line), 21.0f, 1e-5f);
    // An x outside the curve gives the y of the nearer end: 25 lies past 20 and gives 21, and 5
    // lies before 10 and gives 1.
    EXPECT_NEAR(HermiteCurveValue(25, 3, line), 21.0f, 1e-5f);
    EXPECT_NEAR(HermiteCurveValue(5, 3, line), 1.0f, 1e-5f);

    // Both points have x = 3, so there is no width to divide by, and the first point's y is the
    // answer.
    const D3DXVECTOR2 upright[] = {{3, 7}, {3, 9}};
    EXPECT_EQ(HermiteCurveValue(3, 2, upright), 7.0f);
}

TEST(HermiteBetweenMatrices, TwoDimensionsNormaliseTangentsThreeDoNot)
{
    D3DXMATRIX from, to;
    D3DXMatrixIdentity(&from);
    D3DXMatrixTranslation(&to, 10, 0, 0);
    D3DXVECTOR2 flat;
    D3DXVECTOR3 full;

    HermiteBetweenMatrices2D(&flat, &from, &to, 0.25f);
    // With axes of unit length the tangents are scaled by the distance, 10. At a quarter the
    // weights give 10 * (0.15625 + 0.140625 - 0.046875) = 2.5, so the path between matching axes
    // is even.
    HermiteBetweenMatrices3D(&full, &from, &to, 0.25f);
    EXPECT_NEAR(flat.x, 2.5f, 1e-5f);
    EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
    EXPECT_NEAR(full.x, 2.5f, 1e-5f);

    // Axes three long: the same path in 2-D. In 3-D the tangent weights at a
    // quarter, 9/64 and -3/64, act on 3 instead of 1: 10 * (0.15625 + 3 * 0.09375).
    from._11 = to._11 = 3;
    HermiteBetweenMatrices2D(&flat, &from, &to, 0.25f);
    HermiteBetweenMatrices3D(&full, &from, &to, 0.25f);
    EXPECT_NEAR(flat.x, 2.5f, 1e-5f);
    EXPECT_NEAR(full.x, 4.375f, 1e-5f);
    EXPECT_NEAR(full.y, 0.0f, 1e-5f);
}

TEST(HermiteBetweenMatrices, LeavesAndArrivesAlongTheXAxes)
{
    D3DXMATRIX from, to;
    D3DXMatrixTranslation(&from, 1, 2, 3);
    D3DXMatrixRotationZ(&to, kHalfPi);
    // The position is set after the rotation because D3DXMatrixRotationZ writes the whole matrix
    // and would clear it.
    to._41 = 5;
    to._42 = 6;
    to._43 = 3;
    D3DXVECTOR2 start, end, early;
    HermiteBetweenMatrices2D(&start, &from, &to, 0);
    HermiteBetweenMatrices2D(&end, &from, &to, 1);
    // The straight line to the end rises at 45 degrees, where both steps would be equal. Just
    // after the start the sideways step must be more than three times the upward one.
    HermiteBetweenMatrices2D(&early, &from, &to, 0.01f);
    EXPECT_NEAR(start.x, 1.0f, 1e-5f);
    EXPECT_NEAR(start.y, 2.0f, 1e-5f);
    EXPECT_NEAR(end.x, 5.0f, 1e-5f);
    EXPECT_NEAR(end.y, 6.0f, 1e-5f);
    // Leaving along +x: the first step is mostly sideways, not up the chord.
    EXPECT_GT(early.x - start.x, 3 * (early.y - start.y));

    D3DXVECTOR3 end3;
    HermiteBetweenMatrices3D(&end3, &from, &to, 1);
    EXPECT_NEAR(end3.x, 5.0f, 1e-5f);
    EXPECT_NEAR(end3.z, 3.0f, 1e-5f);
}

// ---------------------------------------------------------------------------
// Prediction and angles

TEST(PredictByLinearFit, FitsAStraightLineThroughTheSamples)
{
    struct Case {
        const char* name;
        std::vector<POSITIONSAMPLE> samples;
        float t;
        D3DXVECTOR3 expected;
    };
    // Fewer than two samples give no line, and the result is zero. Samples all taken at one time
    // have no slope, so their average is used: x is (1 + 3 + 5) / 3 = 3. Shifting the times by
    // 1000 must not change the prediction.
    const Case cases[] = {
        {"none", {}, 5, {0, 0, 0}},
        {"one", {{3, 4, 5, 1}}, 5, {0, 0, 0}},
        {"two", {{0, 0, 0, 0}, {2, 4, 6, 1}}, 2, {4, 8, 12}},
        {"same time", {{1, 2, 3, 4}, {3, 6, 9, 4}, {5, 1, 0, 4}}, 9, {3, 3, 4}},
        // x: slope 1.5, through (1, 4/3) => 13/3 at 3; y constant; z falling.
        {"noisy", {{0, 2, 9, 0}, {1, 2, 6, 1}, {3, 2, 3, 2}}, 3, {13.0f / 3, 2, 0}},
        {"late times", {{0, 2, 9, 1000}, {1, 2, 6, 1001}, {3, 2, 3, 1002}}, 1003, {13.0f / 3, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from nines shows that the zero result is really written and not just left over.
        D3DXVECTOR3 out(9, 9, 9);
        EXPECT_EQ(PredictByLinearFit(&out, c.t, c.samples.data(), int(c.samples.size())), &out);
        EXPECT_NEAR(out.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-4f);
    }
}

TEST(InterpolateAngle, BlendsTheShortWayRound)
{
    struct Case {
        float a, b, f, expected;
    };
    // In the first case 6.2 counts as 6.2 - 6.2832 = -0.0832, and halfway from there to 0.1 is
    // 0.0084. A plain average would give 3.15, the opposite direction.
    const Case cases[] = {
        {0.1f, 6.2f, 0.5f, 0.0084073f},  // across zero, not through pi
        {1, 2, 0.5f, 1.5f},
        {1, 2, 1, 1},                    // f weighs a
        {1, 2, 0, 2},
        {1, 2, 2, 1},                    // f clamped to 1
        {1, 2, -1, 2},                   // f clamped to 0
        {-0.5f, 0.5f, 0.5f, 6.2831855f}, // -0.5 is 5.78; 0.5 goes up a turn
        {7, 0.7168145f, 0.25f, 0.7168145f},
        {12.566371f + 1, 1, 0.5f, 1},   // two whole turns lost
        {-12.566371f + 1, 1, 0.5f, 1},
        {-1e-8f, 0, 1, 0},              // wraps to 0, not to a full turn
    };
    for (const Case& c : cases)
        EXPECT_NEAR(InterpolateAngle(c.a, c.b, c.f), c.expected, 2e-5f) << c.a << ", " << c.b << ", " << c.f;
}

// ---------------------------------------------------------------------------
// Random helpers

TEST(RandomRange, EmptyRangeGivesItsValue)
{
    // The comparison is exact, so a formula like a * (1 - r) + b * r, which can round away from a
    // value such as 0.1, would not do.
    platform::SRand(3);
    for (float a : {0.0f, -7.5f, 1e6f, 0.1f})
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(RandomRange(a, a), a);
}

TEST(RandomRange, StaysInsideTheRangeEitherWayRound)
{
    platform::SRand(99);
    // Both start outside the range, on the wrong side, so the first draw replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 20000; ++i) {
        float up = RandomRange(-2, 3), down = RandomRange(3, -2);
        // The first bound can occur and the second cannot, whichever is larger: up lies in [-2, 3)
        // and down in (-2, 3].
        EXPECT_GE(up, -2.0f);
        EXPECT_LT(up, 3.0f);
        EXPECT_LE(down, 3.0f);
        EXPECT_GT(down, -2.0f);
        lowest = std::min(lowest, up);
        highest = std::max(highest, up);
    }
    // The last hundredth at either end is 1/500 of the range, so about 40 of the 20000 draws
    // should land in it.
    EXPECT_LT(lowest, -1.99f);
    EXPECT_GT(highest, 2.99f);
}

TEST(RandomRange, RepeatsForTheSameSeed)
{
    // Seeds inside the lambda, so each call starts the shared generator afresh. Feeding one
    // helper's result into the other covers both in one sequence.
    auto sequence = [](unsigned seed) {
        platform::SRand(seed);
        std::vector<float> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(RandomVary(RandomRange(0, 100), 0.2f));
        return values;
    };
    EXPECT_EQ(sequence(5), sequence(5));
    EXPECT_NE(sequence(5), sequence(6));
}

TEST(RandomVary, StaysWithinHalfTheSpread)
{
    platform::SRand(11);
    for (int i = 0; i < 5000; ++i) {
        // A spread of 0.4 means 0.2 to either side: 10 * 0.8 = 8 up to 10 * 1.2 = 12.
        float v = RandomVary(10, 0.4f);
        EXPECT_GE(v, 8.0f);
        EXPECT_LT(v, 12.0f);
    }
}

TEST(RandomInEllipse, PointsLieInsideTheScaledEllipsoid)
{
    platform::SRand(2024);
    struct Case {
        float scale, limit;
    };
    // The limit applies to the squared distance, so a scale of 0.5 gives 0.25. A scale of 0 has
    // one drawn for it, which may reach the full size.
    for (Case c : {Case{1, 1}, Case{0.5f, 0.25f}, Case{0, 1}}) {
        // Counting both halves catches a draw that stays inside the ellipsoid but reaches just one
        // side of its centre. About 1000 of the 2000 points are expected in each.
        int below = 0, above = 0;
        for (int i = 0; i < 2000; ++i) {
            D3DXVECTOR3 p;
            EXPECT_EQ(RandomInEllipse(&p, 0, 20, -5, 5, 100, 104, c.scale), &p);
            // The box from 0 to 20, -5 to 5 and 100 to 104 has its centre at (10, 0, 102) and
            // half-sizes 10, 5 and 2. Dividing by these turns the ellipsoid into a unit sphere.
            float dx = (p.x - 10) / 10, dy = p.y / 5, dz = (p.z - 102) / 2;
            EXPECT_LE(dx * dx + dy * dy + dz * dz, c.limit + 1e-5f) << c.scale;
            (dz < 0 ? below : above)++;
        }
        EXPECT_GT(below, 500) << c.scale;
        EXPECT_GT(above, 500) << c.scale;
    }
}

// Evenly spread over the horizontal disc: a quarter of the points fall
// within half its radius.
TEST(RandomInEllipse, SpreadsEvenlyOverTheDisc)
{
    platform::SRand(31);
    int inner = 0;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        D3DXVECTOR3 p;
        RandomInEllipse(&p, -1, 1, -1, 1, 0, 0, 1);
        if (p.x * p.x + p.y * p.y < 0.25f)
            ++inner;
    }
    // Half the radius encloses a quarter of the area. Drawing the radius itself evenly would put
    // half of the points there and crowd the middle.
    EXPECT_NEAR(inner / float(draws), 0.25f, 0.03f);
}

TEST(RandomInEllipse, DrawsAScaleOnlyWhenGivenZero)
{
    // Finds how many numbers a call takes from the generator: it notes the next number after the
    // call, then replays the same seed, skipping one more number each time until that number turns
    // up. Ten or more would give -1.
    auto drawsUsed = [](float scale) {
        platform::SRand(77);
        D3DXVECTOR3 p;
        RandomInEllipse(&p, -1, 1, -1, 1, -1, 1, scale);
        int next = platform::Rand();
        for (int used = 0; used < 10; ++used) {
            platform::SRand(77);
            for (int k = 0; k < used; ++k)
                platform::Rand();
            if (platform::Rand() == next)
                return used;
        }
        return -1;
    };
    // A given scale costs four draws and a drawn one a fifth. Changing either count would shift
    // every later random number of a seeded run.
    EXPECT_EQ(drawsUsed(1), 4);
    EXPECT_EQ(drawsUsed(0), 5);
}

TEST(RandomInEllipse, FlatBoxGivesAFlatEllipse)
{
    platform::SRand(8);
    for (int i = 0; i < 200; ++i) {
        D3DXVECTOR3 p;
        // With no height the half-size in z is 0. The height must be exactly 1.5, not a NaN from
        // dividing by it.
        RandomInEllipse(&p, -3, 3, -3, 3, 1.5f, 1.5f, 1);
        EXPECT_EQ(p.z, 1.5f);
        EXPECT_LE(p.x * p.x + p.y * p.y, 9.0f + 1e-4f);
    }
}

// ---------------------------------------------------------------------------
// Small helpers

TEST(StrDup, CopiesIntoItsOwnArray)
{
    const char original[] = "Models\\tank.x";
    // The copy comes from new[], so the caller frees it with delete[], as unique_ptr<char[]> does.
    std::unique_ptr<char[]> copy(StrDup(original));
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_NE(copy.get(), original);
    EXPECT_STREQ(copy.get(), original);
    std::unique_ptr<char[]> empty(StrDup(""));
    EXPECT_STREQ(empty.get(), "");
    // A null string gives null, while an empty one gives an array of its own holding just the
    // closing zero.
    EXPECT_EQ(StrDup(nullptr), nullptr);
}

} // namespace
