/*
 * Works streets the way a user does: picking them with a ray in the 3D view, clicking their
 * pieces, dragging them and hitting their outline on the map. A pick or hit test comes before the
 * click or move, because it leaves on the street which piece or part was caught, and OnClick and
 * MoveTo act on that. What a click does also depends on the view mode of the main camera. Two
 * further tests cover the search for the nearest crossing and the copying of a street's name.
 */
#include "StreetFixture.h"

#include "mission/PhotoOp.h"

#include <QImage>
#include <QPainter>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using namespace routingtest;

// A ray straight down onto a map point.
float PickFromAbove(CStreet* street, float x, float y)
{
    // The matrix only places the start of the ray, 50 above the map. The direction has length 1,
    // so the result is a distance in map units, or FLT_MAX for a miss.
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, x, y, 50);
    const D3DXVECTOR3 down(0, 0, -1);
    return street->Pick(&frame, &down);
}

TEST_F(StreetTest, aClickInViewModeOneCyclesAPieceThroughPhotoOpMarkAndNothing)
{
    CStreet* a = Street(0, 0, 20, 0);
    Street(10, -10, 10, 10);
    CStreet::RebuildAll();
    CameraAbove(10, 0, 60, CCamera::kViewModeLowResolution);
    ASSERT_NE(FLT_MAX, PickFromAbove(a, 15, 0));
    // Both streets are 2 wide, so the pieces are 0 to 9, 9 to 11 and 11 to 20, and the pick at 15
    // chose index 2. As a reference it shows the state after each click below.
    const SUBMESH& piece = a->GetSubMeshes()[2];
    a->OnClick(1);
    ASSERT_NE(nullptr, piece.pPhotoOp);
    EXPECT_EQ(SUBMESH_PHOTOOP, piece.dwFlags & (SUBMESH_PHOTOOP | SUBMESH_MARKED));
    DWORD flags = 0;
    float xAngle, yAngle, threshold, magnification;
    piece.pPhotoOp->GetSettings(&flags, &xAngle, &yAngle, &threshold, &magnification);
    EXPECT_EQ(32u, flags);
    EXPECT_EQ(50, threshold);
    EXPECT_EQ(1, magnification);
    // Kept to show that the second click marks this same photo-op instead of making another.
    CPhotoOp* photoOp = piece.pPhotoOp;
    a->OnClick(1);
    EXPECT_EQ(photoOp, piece.pPhotoOp);
    EXPECT_EQ(SUBMESH_PHOTOOP | SUBMESH_MARKED, piece.dwFlags & (SUBMESH_PHOTOOP | SUBMESH_MARKED));
    // The right button only opens the photo-op's properties.
    a->OnClick(2);
    EXPECT_EQ(photoOp, piece.pPhotoOp);
    // The right click did not advance the cycle, so this left click is the third step and removes
    // photo-op and mark together.
    a->OnClick(1);
    EXPECT_EQ(nullptr, piece.pPhotoOp);
    EXPECT_EQ(0u, piece.dwFlags & (SUBMESH_PHOTOOP | SUBMESH_MARKED));
    // The pointer is stale by now and serves only as an address to ask about.
    EXPECT_FALSE(CGameObject::IsAlive(photoOp));
    // The other pieces were never touched.
    EXPECT_EQ(nullptr, a->GetSubMeshes()[0].pPhotoOp);
}

TEST_F(StreetTest, aClickInTheNormalViewLeavesThePiecesAlone)
{
    CStreet* a = Street(0, 0, 20, 0);
    CameraAbove(10, 0, 60, 0);
    ASSERT_NE(FLT_MAX, PickFromAbove(a, 15, 0));
    a->OnClick(1);
    EXPECT_EQ(nullptr, a->GetSubMeshes()[0].pPhotoOp);
    EXPECT_EQ(1, a->GetEditFlags());
    // The new camera takes over as the main one, and the edit flags follow its view mode without
    // another pick or click.
    CameraAbove(10, 0, 60, CCamera::kViewModeLowResolution);
    EXPECT_EQ(0, a->GetEditFlags());
}

TEST_F(StreetTest, picksHitTheBandAndSetTheDragModeByWhereAlong)
{
    // Laid first so that GetFirst finds it below. Being 4 wide it covers 8 to 12 of the narrow
    // street, whose own piece there is hidden and cannot be picked.
    Street(10, -10, 10, 10, 4);
    CStreet* narrow = Street(0, 0, 20, 0, 2);
    CStreet* wide = CStreet::GetFirst();
    struct {
        const char* title;
        CStreet* street;
        D3DXVECTOR2 at;
        bool hit;
        // Misses carry -1 here, which is never compared.
        int dragMode;
    } cases[] = {
        {"near the start", narrow, {1, 0.5f}, true, CStreet::kDragStart},
        {"in the middle part", narrow, {15, -0.9f}, true, CStreet::kDragWhole},
        {"near the end", narrow, {19, 0}, true, CStreet::kDragEnd},
        {"beside the band", narrow, {15, 1.1f}, false, -1},
        {"beyond the end", narrow, {20.5f, 0}, false, -1},
        {"the crossing, on the narrower street", narrow, {10, 0}, false, -1},
        {"the crossing, on the wider street", wide, {10, 0}, true, CStreet::kDragWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const float distance = PickFromAbove(c.street, c.at.x, c.at.y);
        if (!c.hit) {
            EXPECT_EQ(FLT_MAX, distance);
            continue;
        }
        // The street lies 0.2 above the flat ground, so a ray from 50 travels 49.8.
        EXPECT_NEAR(50 - 0.2f, distance, 1e-4);
        EXPECT_EQ(c.dragMode, c.street->GetDragMode());
        D3DXVECTOR3 position;
        c.street->GetPosition(&position);
        EXPECT_NEAR(c.at.x, position.x, 1e-5);
    }
    // A level ray never comes down to the street, however far it goes.
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, 5, 0, 50);
    const D3DXVECTOR3 level(1, 0, 0);
    EXPECT_EQ(FLT_MAX, narrow->Pick(&frame, &level));
}

TEST_F(StreetTest, theGroundPickConvergesOnASlope)
{
    // Ground rising by half a unit per unit towards +x: a metre a column
    // on two-metre cells, whole metres as the file keeps them.
    OpenTerrain([](int column, int) { return float(column); }, 2.0f);
    CStreet* street = Street(0, 50, 90, 50, 4);
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, 10, 50, 60);
    // The ray falls one unit for each unit it goes along x. With the elevation at x being x / 2,
    // it meets the street where 60 - s = (10 + s) / 2 + 0.2, so s is about 36.53 and x about
    // 46.53.
    D3DXVECTOR3 direction(1, 0, -1);
    D3DXVec3Normalize(&direction, &direction);
    const float distance = street->Pick(&frame, &direction);
    ASSERT_NE(FLT_MAX, distance);
    // Where the ray meets the raised ground, by bisection on the height
    // above it along the ray.
    auto above = [](float s) { return 60 - s - (CTerrain::GetElevation(10 + s, 50) + 0.2f); };
    // The ray is above the street at 0 and below it at 60, so the meeting point stays between the
    // two bounds while each step moves one of them to the middle.
    float lo = 0, hi = 60;
    for (int i = 0; i < 40; ++i)
        (above((lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
    const float s = (lo + hi) / 2;
    D3DXVECTOR3 hit;
    street->GetPosition(&hit);
    EXPECT_NEAR(10 + s, hit.x, 0.05);
    EXPECT_NEAR(CTerrain::GetElevation(hit.x, hit.y) + 0.2f, hit.z, 1e-4);
    // Here s counts along x only; the slanted ray is longer by the square root of 2.
    EXPECT_NEAR(s * std::sqrt(2.0f), distance, 0.1);
    EXPECT_NEAR(10 + s, street->GetPickAlong(), 0.05);
}

TEST_F(StreetTest, theNearestIntersectionGoesToTheLowerIndexOnATie)
{
    CStreet* a = Street(0, 0, 40, 0);
    Street(10, -5, 10, 5);
    Street(20, -5, 20, 5);
    CStreet* lone = Street(0, 30, 40, 30);
    struct {
        D3DXVECTOR2 point;
        CStreet* street;
        int index;
    } cases[] = {
        {{14, 0}, a, 0}, {{16, 0.5f}, a, 1}, {{15, 0}, a, 0}, {{39, 0}, a, 1}, {{20, 30}, lone, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // No case expects 99, so an index left unwritten shows up.
        int index = 99;
        EXPECT_EQ(c.street, CStreet::FindNearestIntersection(&c.point, &index));
        EXPECT_EQ(c.index, index);
    }
    int index = 99;
    // This point lies on no street, so the answer is null and the index stays as it was. A point
    // on a street without crossings still yields that street, with -1.
    const D3DXVECTOR2 nowhere(30, 15);
    EXPECT_EQ(nullptr, CStreet::FindNearestIntersection(&nowhere, &index));
    EXPECT_EQ(99, index);
}

TEST_F(StreetTest, aDragMovesTheStartTheEndOrTheWholeStreet)
{
    struct {
        D3DXVECTOR2 grab;
        D3DXVECTOR2 start, end;
    } cases[] = {
        {{0.5f, 0}, {2, 3}, {20, 0}},
        {{19.5f, 0}, {0, 0}, {22, 3}},
        {{10, 0}, {2, 3}, {22, 3}},
    };
    for (const auto& c : cases) {
        CStreet* street = Street(0, 0, 20, 0);
        const POINT pixel = {0, 0};
        // This has to come before MoveTo, which takes the new place of the grabbed point. Grabbed
        // at 19.5 and moved to (21.5, 3), the street's end goes from (20, 0) to (22, 3) and its
        // start stays.
        street->HitTest(&pixel, &c.grab);
        street->MoveTo(c.grab.x + 2, c.grab.y + 3);
        D3DXVECTOR2 start, end;
        street->GetEndpoints(&start, &end);
        EXPECT_EQ(c.start, start);
        EXPECT_EQ(c.end, end);
        const D3DXVECTOR2 span = end - start;
        // The length has to follow the ends: with the start at (2, 3) it becomes the root of 333,
        // about 18.25.
        EXPECT_FLOAT_EQ(D3DXVec2Length(&span), street->GetLength());
        delete street;
    }
}

TEST_F(StreetTest, theMapOutlineIsWhatAClickOnTheMapHits)
{
    CStreet* street = Street(10, 10, 50, 10, 4);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int size[2] = {100, 100};
    const int view[4] = {0, 0, 100, 100};
    CStreet::DrawAllOnMap(&painter, size, view);
    painter.end();
    EXPECT_EQ(qRgb(64, 64, 64), image.pixel(30, 8));
    // One pixel is one map unit here, so the band covers 8 to 12 down and 10 to 50 across; the
    // last two points lie just outside it.
    const POINT inside = {30, 10}, outside = {30, 13}, beyond = {51, 10};
    EXPECT_TRUE(street->HitTest(&inside, nullptr));
    EXPECT_FALSE(street->HitTest(&outside, nullptr));
    EXPECT_FALSE(street->HitTest(&beyond, nullptr));
}

TEST_F(StreetTest, aStreetWithoutANameCallsItselfStreet)
{
    char buf[8];
    EXPECT_EQ(0, Street(0, 0, 10, 0)->GetName(buf, sizeof buf));
    EXPECT_STREQ("Street", buf);
    CStreet* named = Street(0, 5, 10, 5, 2, "Harbour Road");
    std::strcpy(buf, "keep");
    // Too small a buffer is left untouched and the size needed is returned: 12 characters and the
    // terminator. A return of 0 means the name was copied.
    EXPECT_EQ(13, named->GetName(buf, sizeof buf));
    EXPECT_STREQ("keep", buf);
    char big[32];
    EXPECT_EQ(0, named->GetName(big, sizeof big));
    EXPECT_STREQ("Harbour Road", big);
}

} // namespace
