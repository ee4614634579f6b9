/*
 * Drives CPhotoOp over flat test ground: from which points it counts as satisfied, how moving and
 * dragging change it, and what survives a trip through a scene file. Tables of cases feed the
 * parameterised tests, with one struct per table and the case name becoming the test name.
 * Photo-ops are created with plain new and enter a list shared by the whole class, so the count,
 * first-element and search checks depend on what the same test created before. Many tests use one
 * photo-op as the owner of another, since the constructor takes a CGameObject.
 */
#include "MissionFixture.h"

#include "app/shell/SceneFile.h"
#include "mission/PhotoOp.h"
#include "scene/markers/Ellipsoid.h"

#include <cfloat>
#include <cmath>
#include <fstream>

namespace {

using namespace missiontest;

// The flat test ground lies 10 grid units up.
constexpr float kGround = 10.0f;

// The translation sits in the fourth row, because D3DX matrices multiply row vectors.
D3DXVECTOR3 PositionOf(CPhotoOp* p)
{
    const D3DXMATRIX* m = p->GetWorldMatrix();
    return D3DXVECTOR3(m->_41, m->_42, m->_43);
}

// A point at a bearing and horizontal distance from the photo-op, dz above it.
D3DXVECTOR3 FromBearing(CPhotoOp* p, float bearing, float distance, float dz = 0)
{
    // The bearing is in radians, 0 along +x and growing towards +y. Since dz comes on top of the
    // horizontal distance, the true distance is longer: 30 out and 40.1 up is about 50.08.
    const D3DXVECTOR3 c = PositionOf(p);
    return D3DXVECTOR3(c.x + distance * std::cos(bearing), c.y + distance * std::sin(bearing), c.z + dz);
}

class PhotoOpTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        // The handle belongs to no real window. It need only be non-null, because the first
        // photo-op built without a main window raises a message box.
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    }
    void TearDown() override
    {
        MissionTest::TearDown();
        // The handle is static state, so it is cleared here or it would carry over into the next
        // test.
        CGameObject::SetMainWindow(nullptr);
    }
};

// Angles are in radians. The point to test is given relative to the photo-op, so the table needs
// no ground height.
struct FreeCase {
    const char* name;
    DWORD flags;
    float start, end;
    float bearing, distance, dz;
    bool satisfied;
};

class FreeStandingFulfilmentTest : public PhotoOpTest, public testing::WithParamInterface<FreeCase> {};

TEST_P(FreeStandingFulfilmentTest, answersByDistanceAndBearing)
{
    const FreeCase& c = GetParam();
    // The threshold is 50 for each case. Measuring from the photo-op's own position cancels its
    // height above the ground, and at bearing 0 the sum 100 + 50 is exact, so the inclusive bound
    // is tested without rounding.
    auto* p = new CPhotoOp(100, 100, c.flags, c.start, c.end, 1, 50);
    const D3DXVECTOR3 from = FromBearing(p, c.bearing, c.distance, c.dz);
    EXPECT_EQ(c.satisfied, p->IsSatisfiedFrom(&from));
}

// These are separate bits and may be combined; the saved-scene test expects both together to be
// written as 3.
constexpr DWORD kWindow = CPhotoOp::kBearingWindow;
constexpr DWORD kUnlimited = CPhotoOp::kUnlimitedDistance;

// With 30 across, 39.9 up gives about 49.92 and passes, while 40.1 up gives about 50.08 and fails.
// A start greater than the end means the window wraps through pi: 3.1 lies past the start 3.0 and
// -3.1 lies before the end -3.0, but 0 and 2.0 lie in neither part.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeStandingFulfilmentTest,
    testing::Values(
        // The bound is inclusive and three-dimensional.
        FreeCase{"exactlyAtTheThreshold", 0, 0, 0, 0, 50, 0, true},
        FreeCase{"justBeyondTheThreshold", 0, 0, 0, 0, 50.01f, 0, false},
        FreeCase{"straightAboveBeyondTheThreshold", 0, 0, 0, 0, 0, 50.5f, false},
        FreeCase{"diagonallyWithinInThreeDimensions", 0, 0, 0, 1, 30, 39.9f, true},
        FreeCase{"diagonallyBeyondInThreeDimensions", 0, 0, 0, 1, 30, 40.1f, false},
        FreeCase{"unlimitedFromAfar", kUnlimited, 0, 0, 2, 100000, 0, true},
        // A window across the -x direction, from 3.0 round to -3.0.
        FreeCase{"acrossMinusXAt3_1", kWindow, 3.0f, -3.0f, 3.1f, 10, 0, true},
        FreeCase{"acrossMinusXAtMinus3_1", kWindow, 3.0f, -3.0f, -3.1f, 10, 0, true},
        FreeCase{"acrossMinusXNotAt0", kWindow, 3.0f, -3.0f, 0, 10, 0, false},
        FreeCase{"acrossMinusXNotAt2", kWindow, 3.0f, -3.0f, 2.0f, 10, 0, false},
        FreeCase{"plainWindowInside", kWindow, 1.0f, 2.0f, 1.5f, 10, 0, true},
        FreeCase{"plainWindowOpposite", kWindow, 1.0f, 2.0f, -1.5f, 10, 0, false},
        FreeCase{"windowStillNeedsTheDistance", kWindow, 1.0f, 2.0f, 1.5f, 60, 0, false},
        FreeCase{"windowWithUnlimitedDistance", kWindow | kUnlimited, 1.0f, 2.0f, 1.5f, 600, 0, true},
        // The preset window of the planner's tool plays no part without the flag.
        FreeCase{"windowFlagClearIgnoresTheAngles", 0, 1.0f, 2.0f, -1.5f, 10, 0, true}),
    [](const testing::TestParamInfo<FreeCase>& info) { return info.param.name; });

TEST_F(PhotoOpTest, aWindowOfOneBearingIsFulfilledFromThatBearingAlone)
{
    // Equal start and end angles must mean a single bearing, not a full circle.
    auto* east = new CPhotoOp(100, 100, kWindow, 0.0f, 0.0f, 1, 50);
    // The offset is added directly, without cos and sin, so that y matches exactly and the bearing
    // is exactly 0.
    const D3DXVECTOR3 onAxis = PositionOf(east) + D3DXVECTOR3(10, 0, 0);
    EXPECT_TRUE(east->IsSatisfiedFrom(&onAxis)) << "bearing exactly 0";
    // At 10 units away, 0.01 sideways is a bearing of about 0.001 radians. Both sides are tried,
    // since the window could wrongly open either way.
    for (float dy : {0.01f, -0.01f}) {
        const D3DXVECTOR3 beside = PositionOf(east) + D3DXVECTOR3(10, dy, 0);
        EXPECT_FALSE(east->IsSatisfiedFrom(&beside)) << dy;
    }
}

// The two angles say how far the volume in front of the face spreads sideways with depth; 0 keeps
// the sides parallel.
struct FaceCase {
    const char* name;
    DWORD flags;
    float xAngle, yAngle;
    // The point in face coordinates: along the face's x and y, and out of it.
    float x, y, z;
    bool satisfied;
};

class FaceFulfilmentTest : public PhotoOpTest, public testing::WithParamInterface<FaceCase> {};

TEST_P(FaceFulfilmentTest, answersInsideTheFrustumOfTheFace)
{
    const FaceCase& c = GetParam();
    // A 4 x 2 wall facing -y, centred at (50, 60, 12): x runs along +x, y up.
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    // Row 2 turns the face's y to world up and row 3 turns its outward axis to -y; row 1 stays +x
    // from the identity.
    face._21 = 0, face._22 = 0, face._23 = 1;
    face._31 = 0, face._32 = -1, face._33 = 0;
    face._41 = 50, face._42 = 60, face._43 = 12;
    // The x and y parts are full extents, so the edges lie at 2 and 1 from the centre; z is the
    // depth limit.
    const D3DXVECTOR3 size(4, 2, 30);
    const D3DXVECTOR2 angles(c.xAngle, c.yAngle);
    // The owner only has to be some game object. Here the size vector merely doubles as its
    // position.
    CGameObject* owner = new CPhotoOp(&size, 1);
    auto* p = new CPhotoOp(owner, 3, CPhotoOp::kBuildingFace | c.flags, &face, &size, &angles, 3);
    // Applies the face matrix by hand: face point (5, -4, 10) becomes world point (55, 50, 8).
    const D3DXVECTOR3 point(50 + c.x, 60 - c.z, 12 + c.y);
    EXPECT_EQ(c.satisfied, p->IsSatisfiedFrom(&point));
}

// At depth 10 the half-extents 2 and 1 grow to about 5.093 and 4.093, so (5.0, -4.0) is inside and
// 5.2 is out. The edges, the face plane and the depth limit all count as inside. Unlimited
// distance lifts the far limit but still rejects points behind the face.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceFulfilmentTest,
    testing::Values(
        FaceCase{"onTheFacePlaneInside", 0, 0.3f, 0.3f, 1.9f, 0.9f, 0, true},
        FaceCase{"onTheFacePlaneAtTheCorner", 0, 0.3f, 0.3f, 2, 1, 0, true},
        FaceCase{"justBehindTheFace", 0, 0.3f, 0.3f, 0, 0, -0.01f, false},
        FaceCase{"straightPrismEdge", 0, 0, 0, 2, 1, 25, true},
        FaceCase{"straightPrismJustOutsideInX", 0, 0, 0, 2.01f, 0, 25, false},
        FaceCase{"straightPrismJustOutsideInY", 0, 0, 0, 0, -1.01f, 25, false},
        // tan(0.3) * 10 = 3.093 beyond each half-width at depth 10.
        FaceCase{"widensWithDepth", 0, 0.3f, 0.3f, 5.0f, -4.0f, 10, true},
        FaceCase{"beyondTheWidenedEdge", 0, 0.3f, 0.3f, 5.2f, 0, 10, false},
        FaceCase{"atTheDepthLimit", 0, 0, 0, 0, 0, 30, true},
        FaceCase{"beyondTheDepthLimit", 0, 0, 0, 0, 0, 30.01f, false},
        FaceCase{"unlimitedDepth", kUnlimited, 0, 0, 0, 0, 3000, true},
        FaceCase{"unlimitedStillNotBehind", kUnlimited, 0, 0, 0, 0, -1, false},
        // The bearing window belongs to free-standing photo-ops only.
        FaceCase{"bearingFlagIgnored", kWindow, 0, 0, 0, 0, 5, true}),
    [](const testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

TEST_F(PhotoOpTest, aFreeStandingPhotoOpFloatsHalfAUnitAboveTheGroundAndFollowsItWhenMoved)
{
    auto* p = new CPhotoOp(100, 120, 0, 1, 2, 1, 50);
    EXPECT_FLOAT_EQ(kGround + 0.5f, PositionOf(p).z);
    // MoveTo is given x and y alone, yet the height must still come out as 10.5.
    p->MoveTo(30, 40);
    EXPECT_EQ(D3DXVECTOR3(30, 40, kGround + 0.5f), PositionOf(p));
}

TEST_F(PhotoOpTest, findSatisfiedFromHandsOutExactlyTheFulfilledOnesInCreationOrder)
{
    // A junk non-null pointer proves that the call itself writes null when nothing is found,
    // rather than leaving the caller's value.
    CPhotoOp** found = reinterpret_cast<CPhotoOp**>(1);
    const D3DXVECTOR3 here(100, 100, kGround);
    EXPECT_EQ(0, CPhotoOp::FindSatisfiedFrom(&found, &here));
    EXPECT_EQ(nullptr, found) << "no photo-ops at all";

    // This one and the third are about 10 units from the query point, within their threshold of
    // 50; the one at (400, 400) is over 400 away and must be skipped.
    auto* a = new CPhotoOp(100, 110, 0, 0, 0, 1, 50);
    new CPhotoOp(400, 400, 0, 0, 0, 1, 50);
    auto* c = new CPhotoOp(90, 100, 0, 0, 0, 1, 50);
    // Even the nearest photo-op, at (400, 400), is about 566 units from here.
    const D3DXVECTOR3 far(800, 800, kGround);
    found = reinterpret_cast<CPhotoOp**>(1);
    EXPECT_EQ(0, CPhotoOp::FindSatisfiedFrom(&found, &far));
    EXPECT_EQ(nullptr, found) << "none fulfilled";

    // This must be fatal on failure, because the next lines index the array.
    ASSERT_EQ(2, CPhotoOp::FindSatisfiedFrom(&found, &here));
    EXPECT_EQ(a, found[0]);
    EXPECT_EQ(c, found[1]);
    // The array belongs to the caller and needs delete[]; the photo-ops in it do not.
    delete[] found;
}

TEST_F(PhotoOpTest, identifiersAreNeverReusedAndFindByIdForgetsDeletedOnes)
{
    auto* first = new CPhotoOp(10, 10, 0, 0, 0, 1, 50);
    // The number is copied out first, as the object cannot be asked once it is deleted.
    const int id = first->GetId();
    EXPECT_EQ(first, CPhotoOp::FindById(id));
    delete first;
    EXPECT_EQ(nullptr, CPhotoOp::FindById(id));
    auto* second = new CPhotoOp(10, 10, 0, 0, 0, 1, 50);
    // The next number follows on even though no photo-op holds the old one any more.
    EXPECT_EQ(id + 1, second->GetId());
}

TEST_F(PhotoOpTest, redFlagsNeverGoBelowZeroAndMarkTheirOwner)
{
    const D3DXVECTOR3 ground(0, 0, 0);
    CGameObject* owner = new CPhotoOp(&ground, 1);
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(2, 2, 10);
    const D3DXVECTOR2 angles(0, 0);
    auto* a = new CPhotoOp(owner, 0, CPhotoOp::kStreetPiece, &face, &size, &angles, 1);
    auto* b = new CPhotoOp(owner, 1, CPhotoOp::kStreetPiece, &face, &size, &angles, 1);
    // Lowering a count of 0 leaves it at 0. A count of -1 would swallow the next raise.
    a->ChangeRedFlagCount(false);
    EXPECT_EQ(0, a->GetRedFlagCount());
    EXPECT_FALSE(CPhotoOp::IsAnyRedFlaggedOn(owner));
    a->ChangeRedFlagCount(true);
    b->ChangeRedFlagCount(true);
    EXPECT_TRUE(CPhotoOp::IsAnyRedFlaggedOn(owner));
    // The first goes back to 0 while the second stays at 1, so the owner still counts as flagged.
    a->ChangeRedFlagCount(false);
    EXPECT_TRUE(CPhotoOp::IsAnyRedFlaggedOn(owner)) << "the other one is still red";
    // Deleting a photo-op that is still red must take its mark off the owner too, without the
    // count being lowered first.
    delete b;
    EXPECT_FALSE(CPhotoOp::IsAnyRedFlaggedOn(owner));
}

// A positive dz raises the threshold; expected is the stored value after the drag.
struct DragCase {
    const char* name;
    DWORD flags;
    float threshold, dz, expected;
};

class ThresholdDragTest : public PhotoOpTest, public testing::WithParamInterface<DragCase> {};

TEST_P(ThresholdDragTest, aRightDragChangesTheThresholdWithinItsBounds)
{
    const DragCase& c = GetParam();
    auto* p = new CPhotoOp(100, 100, c.flags, 0, 0, 1, c.threshold);
    // The rotation of 1.0 must not affect the threshold, which depends on the second argument.
    p->RotateAndRaise(1.0f, c.dz);
    DWORD flags;
    float x, y, threshold, magnification;
    // GetSettings returns the stored threshold. GetDistanceThreshold answers FLT_MAX for an
    // unlimited photo-op and would hide whether the drag had changed the 50.
    p->GetSettings(&flags, &x, &y, &threshold, &magnification);
    EXPECT_FLOAT_EQ(c.expected, threshold);
}

// Dragging by 2 gives 50 + 3 * 2 = 56. Dragging by 1000 either way would give 3050 or -2950, which
// stop at 500 and 5. The bounds apply only to an actual drag: with dz 0 a threshold of 3 stays,
// although it is below 5.
INSTANTIATE_TEST_SUITE_P(Cases, ThresholdDragTest,
                         testing::Values(DragCase{"threeUnitsPerUnitDragged", 0, 50, 2, 56},
                                         DragCase{"clampedAtTheTop", 0, 50, 1000, 500},
                                         DragCase{"clampedAtTheBottom", 0, 50, -1000, 5},
                                         DragCase{"noVerticalMovementNoChange", 0, 3, 0, 3},
                                         DragCase{"unlimitedIgnoresTheDrag", kUnlimited, 50, 10, 50}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(PhotoOpTest, theFootprintFollowsTheThresholdAndThePosition)
{
    auto* p = new CPhotoOp(100, 100, 0, 1, 2, 1, 50);
    // Raises the threshold to 50 + 3 * 5 = 65, which the footprint's radii must then show.
    p->RotateAndRaise(0, 5);
    ASSERT_NE(nullptr, p->GetFootprint());
    D3DXVECTOR3 radii;
    p->GetFootprint()->GetRadii(&radii);
    EXPECT_FLOAT_EQ(65, radii.x);
    EXPECT_FLOAT_EQ(65, radii.z);
    // The angles 1 and 2 were passed in, but without the window flag they must not cut the circle.
    EXPECT_FLOAT_EQ(0, p->GetFootprint()->GetStartAngle()) << "a full circle without the window";
    EXPECT_NEAR(2 * D3DX_PI, p->GetFootprint()->GetEndAngle(), 1e-5);
    // The footprint has to move along by itself; no UpdateFootprint call follows.
    p->MoveTo(20, 30);
    EXPECT_FLOAT_EQ(20, p->GetFootprint()->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(30, p->GetFootprint()->GetWorldMatrix()->_42);

    auto* sector = new CPhotoOp(100, 100, kWindow, 1, 2, 1, 50);
    // Nothing has been dragged here, so the footprint is requested explicitly before its angles
    // are read.
    sector->UpdateFootprint();
    EXPECT_FLOAT_EQ(1, sector->GetFootprint()->GetStartAngle());
    EXPECT_FLOAT_EQ(2, sector->GetFootprint()->GetEndAngle());
}

TEST_F(PhotoOpTest, anOwnedPhotoOpIsLeftToItsOwner)
{
    const D3DXVECTOR3 ground(0, 0, 0);
    CGameObject* owner = new CPhotoOp(&ground, 1);
    D3DXMATRIX face;
    D3DXMatrixTranslation(&face, 5, 6, 7);
    const D3DXVECTOR3 size(2, 2, 10);
    const D3DXVECTOR2 angles(0.3f, 0.3f);
    auto* p = new CPhotoOp(owner, 0, CPhotoOp::kBuildingFace, &face, &size, &angles, 3);
    // Neither call may have any effect: the position comes from the face matrix, and no footprint
    // appears even after a drag.
    p->MoveTo(50, 50);
    p->RotateAndRaise(0, 10);
    EXPECT_EQ(D3DXVECTOR3(5, 6, 7), PositionOf(p));
    EXPECT_EQ(nullptr, p->GetFootprint());
    const POINT pixel{0, 0};
    EXPECT_FALSE(p->HitTest(&pixel, nullptr));
    D3DXMATRIX ray;
    // Starts 10 units straight above the photo-op and points down at its centre, so the FLT_MAX
    // for no hit cannot be blamed on poor aim.
    D3DXMatrixTranslation(&ray, 5, 6, 17);
    const D3DXVECTOR3 down(0, 0, -1);
    EXPECT_EQ(FLT_MAX, p->Pick(&ray, &down));
}

class PhotoOpFileTest : public PhotoOpTest {
protected:
    std::string WriteScene(const std::string& elements)
    {
        return WriteText("scene.mob",
                         "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n" + elements + "</Scene>\n");
    }
    static CPhotoOp* Only()
    {
        // A wrong count is recorded without stopping, so the result may still be null and the
        // caller has to check it.
        EXPECT_EQ(1, CPhotoOp::GetCount());
        return CPhotoOp::GetFirstPhotoOp();
    }
};

TEST_F(PhotoOpFileTest, aPhotoOpComesBackFromASavedSceneAndItsOwnedNeighbourIsNotWritten)
{
    // The coordinates are exact in binary, so the written text can be compared digit for digit.
    // The window again wraps through pi, to show that a start above the end survives.
    new CPhotoOp(123.5f, 77.25f, kWindow | kUnlimited, 3.0f, -3.0f, 2.5f, 75);
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(2, 2, 10);
    const D3DXVECTOR2 angles(0, 0);
    // This owner is free-standing itself and therefore gets saved, which makes two elements in the
    // file.
    CGameObject* owner = new CPhotoOp(&size, 1);
    CPhotoOp* owned = new CPhotoOp(owner, 0, CPhotoOp::kStreetPiece, &face, &size, &angles, 1);
    const std::string path = m_folder.File("saved.mob");
    ASSERT_TRUE(CSceneFile::Save(path.c_str()));
    const std::string text = ReadFileBytes(path);
    size_t elements = 0;
    // The trailing space keeps the search to opening tags that carry attributes.
    for (size_t at = text.find("<PhotoOp "); at != std::string::npos; at = text.find("<PhotoOp ", at + 1))
        ++elements;
    EXPECT_EQ(2u, elements) << "the owned one is its owner's to save";
    // Its owner here is no street to take it away before the load.
    delete owned;
    // Flags 3 is both bits together. The threshold 75 is written although the distance is
    // unlimited, so the stored value is not lost.
    EXPECT_NE(std::string::npos, text.find("<PhotoOp Coords=\"123.5,77.25\" Flags=\"3\" StartAngle=\"3\" "
                                           "EndAngle=\"-3\" MagnificationFactor=\"2.5\" DistanceThreshold=\"75\"/>"))
        << text;
    ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
    // Two photo-ops were alive before the load and two came from the file, so loading replaces the
    // old ones instead of adding to them.
    ASSERT_EQ(2, CPhotoOp::GetCount());
    CPhotoOp* p = CPhotoOp::GetFirstPhotoOp();
    EXPECT_EQ(D3DXVECTOR3(123.5f, 77.25f, kGround + 0.5f), PositionOf(p)) << "the height comes from the ground";
    EXPECT_EQ(kWindow | kUnlimited, p->GetFlags());
    EXPECT_FLOAT_EQ(3.0f, p->GetStartAngle());
    EXPECT_FLOAT_EQ(-3.0f, p->GetEndAngle());
    EXPECT_FLOAT_EQ(2.5f, p->GetMagnificationFactor());
    // The file holds 75, but the unlimited flag makes the getter answer FLT_MAX.
    EXPECT_EQ(FLT_MAX, p->GetDistanceThreshold()) << "unlimited";
    EXPECT_FALSE(p->IsOwned());
}

// Holds one element as written in a scene file and the values expected after loading it.
struct ElementCase {
    const char* name;
    const char* element;
    float x, y;
    DWORD flags;
    float magnification, threshold;
};

class PhotoOpElementTest : public PhotoOpFileTest, public testing::WithParamInterface<ElementCase> {};

TEST_P(PhotoOpElementTest, readsWithTheDefaultsOfMissingAttributes)
{
    const ElementCase& c = GetParam();
    ASSERT_TRUE(CSceneFile::Load(WriteScene(std::string(c.element) + "\n").c_str(), nullptr));
    CPhotoOp* p = Only();
    // Must stop the test here, since the lines below dereference the pointer.
    ASSERT_NE(nullptr, p);
    EXPECT_FLOAT_EQ(c.x, PositionOf(p).x);
    EXPECT_FLOAT_EQ(c.y, PositionOf(p).y);
    EXPECT_EQ(c.flags, p->GetFlags());
    EXPECT_FLOAT_EQ(c.magnification, p->GetMagnificationFactor());
    DWORD flags;
    float x, y, threshold, magnification;
    p->GetSettings(&flags, &x, &y, &threshold, &magnification);
    EXPECT_FLOAT_EQ(c.threshold, threshold);
}

// Missing attributes read as 0, the magnification included. Three coordinates are rejected as a
// whole, leaving (0, 0) rather than (5, 6), while the flags beside them are still read. Flags 50
// is 32 + 16 + 2, of which only the 2 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoOpElementTest,
    testing::Values(ElementCase{"bare", "<PhotoOp/>", 0, 0, 0, 0, 0},
                    ElementCase{"noMagnification", "<PhotoOp Coords=\"5,6\" DistanceThreshold=\"40\"/>", 5, 6, 0, 0, 40},
                    ElementCase{"threeCoordinates", "<PhotoOp Coords=\"5,6,7\" Flags=\"1\"/>", 0, 0, 1, 0, 0},
                    // Owner bits belong to photo-ops their owners save.
                    ElementCase{"ownerBitsDropped", "<PhotoOp Coords=\"5,6\" Flags=\"50\"/>", 5, 6, 2, 0, 0}),
    [](const testing::TestParamInfo<ElementCase>& info) { return info.param.name; });

TEST_F(PhotoOpTest, theFirstPhotoOpWithoutAMainWindowSaysSoAndStillWorks)
{
    // Undoes what SetUp did, and must come before the first photo-op is created.
    CGameObject::SetMainWindow(nullptr);
    auto* p = new CPhotoOp(100, 100, 0, 0, 0, 1, 50);
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Attempt to create CPhotoOp without main window.", platform::MessageBoxService::History()[0].text);
    EXPECT_EQ("CPhotoOp::CPhotoOp()", platform::MessageBoxService::History()[0].caption);
    new CPhotoOp(100, 100, 0, 0, 0, 1, 50);
    EXPECT_EQ(1u, platform::MessageBoxService::History().size()) << "only the first instance asks";
    // One unit away is well within the threshold of 50, so the photo-op works despite the message.
    const D3DXVECTOR3 near = PositionOf(p) + D3DXVECTOR3(1, 0, 0);
    EXPECT_TRUE(p->IsSatisfiedFrom(&near));
}

TEST_F(PhotoOpTest, deleteAllTakesTheFreeStandingOnesOnly)
{
    new CPhotoOp(1, 1, 0, 0, 0, 1, 50);
    const D3DXVECTOR3 ground(0, 0, 0);
    // The owner is free-standing, so DeleteAll removes it as well; of the three photo-ops created
    // here, the owned one is left.
    CGameObject* owner = new CPhotoOp(&ground, 1);
    D3DXMATRIX face;
    D3DXMatrixIdentity(&face);
    const D3DXVECTOR3 size(2, 2, 10);
    const D3DXVECTOR2 angles(0, 0);
    auto* owned = new CPhotoOp(owner, 0, CPhotoOp::kStreetPiece, &face, &size, &angles, 1);
    CPhotoOp::DeleteAll();
    EXPECT_EQ(1, CPhotoOp::GetCount());
    EXPECT_EQ(owned, CPhotoOp::GetFirstPhotoOp());
}

} // namespace
