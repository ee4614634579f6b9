/*
 * Checks IntersectRayBox, which returns the distance from a ray's origin to the face where it
 * enters a box, along with the hit point and the face's number. The ray's origin comes from the
 * translation of its matrix and its direction from a separate vector, while the box has limits in
 * its own frame and a world matrix. FLT_MAX stands for a miss, which includes rays that start
 * inside the box or only touch an edge.
 */
#include "scene/objects/GameObject.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Faces are numbered +x 0, -x 1, +y 2, -y 3, +z 4, -z 5. The distance is a true length even if the
// direction is not of unit length: "slanted" goes from (13, 0, 2.5) to (11, 0, 0.5), which is
// 2.828427 and not 2 steps of its direction.
struct RayCase {
    const char* name;
    D3DXVECTOR3 origin;
    D3DXVECTOR3 direction;
    float distance; // FLT_MAX: a miss
    int face;
    D3DXVECTOR3 hit;
};

// A cube of half-size 1 at (10, 0, 0).
class RayBoxTest : public testing::TestWithParam<RayCase> {};

TEST_P(RayBoxTest, findsTheFaceTheRayEntersFromOutside)
{
    const RayCase& c = GetParam();
    D3DXMATRIX ray, box;
    D3DXMatrixTranslation(&ray, c.origin.x, c.origin.y, c.origin.z);
    D3DXMatrixTranslation(&box, 10, 0, 0);
    // Values that no case produces, so that a write on a miss would be noticed.
    D3DXVECTOR3 hit(-7, -7, -7);
    int face = -7;
    const float d = IntersectRayBox(-1, 1, -1, 1, -1, 1, &ray, &c.direction, &box, &hit, &face);
    if (c.distance == FLT_MAX) {
        EXPECT_EQ(FLT_MAX, d);
        // A miss leaves the outputs alone.
        EXPECT_EQ(D3DXVECTOR3(-7, -7, -7), hit);
        EXPECT_EQ(-7, face);
        return;
    }
    EXPECT_FLOAT_EQ(c.distance, d);
    EXPECT_EQ(c.face, face);
    EXPECT_FLOAT_EQ(c.hit.x, hit.x);
    EXPECT_FLOAT_EQ(c.hit.y, hit.y);
    EXPECT_FLOAT_EQ(c.hit.z, hit.z);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTest,
    testing::Values(
        RayCase{"plusX", {15, 0, 0}, {-1, 0, 0}, 4, 0, {11, 0, 0}},
        RayCase{"minusX", {5, 0.5f, 0}, {1, 0, 0}, 4, 1, {9, 0.5f, 0}},
        RayCase{"plusY", {10, 5, 0}, {0, -1, 0}, 4, 2, {10, 1, 0}},
        RayCase{"minusY", {10, -5, 0}, {0, 1, 0}, 4, 3, {10, -1, 0}},
        RayCase{"roof", {10, 0, 5}, {0, 0, -1}, 4, 4, {10, 0, 1}},
        RayCase{"minusZ", {10, 0, -5}, {0, 0, 1}, 4, 5, {10, 0, -1}},
        RayCase{"slanted", {13, 0, 2.5f}, {-1, 0, -1}, 2.828427f, 0, {11, 0, 0.5f}},
        RayCase{"slantedOverAnEdge", {13, 0, 3}, {-1, 0, -1}, FLT_MAX, 0, {}},
        RayCase{"fromInside", {10, 0, 0}, {1, 0, 0}, FLT_MAX, 0, {}},
        RayCase{"fromInsideDown", {10.5f, 0.5f, 0.5f}, {0, 0, -1}, FLT_MAX, 0, {}},
        RayCase{"grazingAnEdge", {15, 1, 0}, {-1, 0, 0}, FLT_MAX, 0, {}},
        RayCase{"grazingACorner", {15, 1, 1}, {-1, 0, 0}, FLT_MAX, 0, {}},
        RayCase{"pointingAway", {15, 0, 0}, {1, 0, 0}, FLT_MAX, 0, {}},
        RayCase{"passingBeside", {15, 2, 0}, {-1, 0, 0}, FLT_MAX, 0, {}}),
    [](const testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(RayBoxTurnedTest, facesAreNumberedInTheBoxsOwnFrame)
{
    // Turned a quarter about z: the box's +x face looks along world +y.
    D3DXMATRIX box, ray;
    D3DXMatrixRotationZ(&box, D3DX_PI / 2);
    // Set after the rotation, so the box turns about its own centre. Its top is then at y = 3, 2
    // below the ray's origin; unturned, the top would be at 1 and the distance 4.
    box._41 = 10;
    D3DXMatrixTranslation(&ray, 10, 5, 0);
    const D3DXVECTOR3 down(0, -1, 0);
    D3DXVECTOR3 hit;
    int face = -1;
    // A long, thin box: 3 along its own x, 1 across.
    EXPECT_FLOAT_EQ(2, IntersectRayBox(-3, 3, -1, 1, -1, 1, &ray, &down, &box, &hit, &face));
    EXPECT_EQ(0, face);
    // Compared with a tolerance, since the cosine of a rounded quarter turn is not exactly 0.
    EXPECT_NEAR(10, hit.x, 1e-5);
    EXPECT_NEAR(3, hit.y, 1e-5);
    // The face output is optional.
    EXPECT_FLOAT_EQ(2, IntersectRayBox(-3, 3, -1, 1, -1, 1, &ray, &down, &box, &hit, nullptr));
}

} // namespace
