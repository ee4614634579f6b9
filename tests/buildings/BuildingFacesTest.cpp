// A building's faces: the face a ray hits, the frames of the face
// photo-ops, clicks on faces, red flags and the threat status, and street
// pieces marked along a side.
#include "buildings/BuildingFixture.h"

#include "mission/PhotoOp.h"

#include <cfloat>
#include <cmath>

using buildingtest::BuildingFixture;
using buildingtest::kGround;

namespace {

// Checks the numbered faces of one box-shaped building standing on flat ground: picking them with
// a ray, placing photo-ops on them, and deriving flags from those photo-ops. A pick stores the
// face it hit, and a click then acts on that stored face, so the order of the two calls matters.
// Each side and the roof has a bit in the description and a slot for a photo-op, and the tests
// check that the two agree. Red flags on the photo-ops travel back to the building as its threat
// status.
class BuildingFacesTest : public BuildingFixture {
protected:
    // A building 10 x 6 x 4 at (50, 50).
    CBuilding* Make(int flags = 0)
    {
        BldgDesc d;
        d.Xdim = 10, d.Ydim = 6, d.Stories = 1, d.GrndFloorHeight = 4, d.Flags = flags;
        d.XdoorRepeat = 5, d.YdoorRepeat = 3;
        d.ComputeHeights();
        return new CBuilding(50, 50, d);
    }
    // Counting in the list of all game objects also finds a photo-op that has left its building's
    // slot without being deleted.
    static int PhotoOpCount()
    {
        int n = 0;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            n += p->GetType() == OBJTYPE_PHOTOOP;
        return n;
    }
};

// The ray's start is passed as a matrix; only its translation row is filled, and the rotation
// stays identity.
D3DXMATRIX RayFrom(float x, float y, float z)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

} // namespace

TEST_F(BuildingFacesTest, ARayPickStoresTheFaceItHits)
{
    CBuilding* building = Make();
    struct Case {
        D3DXVECTOR3 from, dir;
        int face;
        float distance;
    } cases[] = {
        {{70, 50, kGround + 2}, {-1, 0, 0}, 0, 15},
        {{30, 51, kGround + 1}, {1, 0, 0}, 1, 15},
        {{50, 60, kGround + 2}, {0, -1, 0}, 2, 7},
        {{52, 40, kGround + 2}, {0, 1, 0}, 3, 7},
        {{50, 50, kGround + 14}, {0, 0, -1}, 4, 10},
    };
    // The box spans x 45 to 55, y 47 to 53 and z 2 to 6, which gives the distances: from x = 70 to
    // the +X face it is 70 - 55 = 15, and from z = 16 to the roof 16 - 6 = 10. The faces count +X,
    // -X, +Y, -Y, roof.
    for (const Case& c : cases) {
        const D3DXMATRIX frame = RayFrom(c.from.x, c.from.y, c.from.z);
        EXPECT_NEAR(c.distance, building->Pick(&frame, &c.dir), 1e-4f) << c.face;
        EXPECT_EQ(c.face, building->GetLastPickedFace());
    }
    // A miss keeps the last face.
    const D3DXMATRIX frame = RayFrom(70, 70, kGround + 2);
    const D3DXVECTOR3 away(1, 0, 0);
    // FLT_MAX stands for no hit, so that any real hit is nearer. The 4 below is left over from the
    // last case of the loop.
    EXPECT_EQ(FLT_MAX, building->Pick(&frame, &away));
    EXPECT_EQ(4, building->GetLastPickedFace());
}

TEST_F(BuildingFacesTest, FaceFramesLieOnTheirFacesWithTheFacesSize)
{
    CBuilding* building = Make();
    struct Case {
        int face;
        D3DXVECTOR3 origin, normal;
        float w, h;
    } cases[] = {
        {0, {55, 50, kGround + 2}, {1, 0, 0}, 6, 4},
        {1, {45, 50, kGround + 2}, {-1, 0, 0}, 6, 4},
        {2, {50, 53, kGround + 2}, {0, 1, 0}, 10, 4},
        {3, {50, 47, kGround + 2}, {0, -1, 0}, 10, 4},
        {4, {50, 50, kGround + 4}, {0, 0, 1}, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        D3DXMATRIX m;
        D3DXVECTOR2 size;
        // A side's frame sits at half the height, z = 2 + 4 / 2 = 4, and the roof's at the top, z
        // = 6. The width runs along the side, so the X faces are 6 wide and the Y faces 10.
        building->GetFaceFrame(c.face, &m, &size);
        // The fourth row of the matrix holds the position.
        EXPECT_NEAR(c.origin.x, m._41, 1e-4f);
        EXPECT_NEAR(c.origin.y, m._42, 1e-4f);
        EXPECT_NEAR(c.origin.z, m._43, 1e-4f);
        // The frame's z axis points out of the face.
        EXPECT_NEAR(c.normal.x, m._31, 1e-4f);
        EXPECT_NEAR(c.normal.y, m._32, 1e-4f);
        EXPECT_NEAR(c.normal.z, m._33, 1e-4f);
        EXPECT_EQ(c.w, size.x);
        EXPECT_EQ(c.h, size.y);
    }
}

TEST_F(BuildingFacesTest, ClicksInTheDataFusionViewTogglePhotoOps)
{
    CBuilding* building = Make();
    Look({50, 20, 20}, {50, 50, 0}, CCamera::kViewModeLowResolution);
    const D3DXMATRIX above = RayFrom(50, 50, 20);
    const D3DXVECTOR3 down(0, 0, -1);
    // The click carries no position, so this pick is what chooses the roof.
    building->Pick(&above, &down);
    building->OnFaceClicked(1);
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kPhotoOpRoof);
    ASSERT_NE(nullptr, building->GetFacePhotoOp(4));
    EXPECT_EQ(1.0f, building->GetFacePhotoOp(4)->GetMagnificationFactor());
    // No new pick is needed: the roof is still the stored face, and the second click undoes the
    // first.
    building->OnFaceClicked(1);
    EXPECT_FALSE(building->GetDesc().Flags & BldgDesc::kPhotoOpRoof);
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(4));
    // The photo-op was deleted and not merely taken out of its slot.
    EXPECT_EQ(0, PhotoOpCount());
    // A side photo-op magnifies three times.
    const D3DXMATRIX east = RayFrom(70, 50, kGround + 1);
    const D3DXVECTOR3 west(-1, 0, 0);
    building->Pick(&east, &west);
    building->OnFaceClicked(1);
    ASSERT_NE(nullptr, building->GetFacePhotoOp(0));
    EXPECT_EQ(3.0f, building->GetFacePhotoOp(0)->GetMagnificationFactor());
    // The bottom has no photo-op to toggle.
    const D3DXMATRIX below = RayFrom(50, 50, kGround - 5);
    const D3DXVECTOR3 up(0, 0, 1);
    building->Pick(&below, &up);
    ASSERT_EQ(5, building->GetLastPickedFace());
    // The flags still hold the +X photo-op set above, so the comparison would also notice a click
    // that removed it.
    const int flags = building->GetDesc().Flags;
    building->OnFaceClicked(1);
    EXPECT_EQ(flags, building->GetDesc().Flags);
    // In the normal view a click edits nothing.
    Look({50, 20, 20}, {50, 50, 0}, 0);
    // This is the same ray to the roof that switched a photo-op before, so only the view mode can
    // make the difference.
    building->Pick(&above, &down);
    building->OnFaceClicked(1);
    EXPECT_EQ(flags, building->GetDesc().Flags);
}

TEST_F(BuildingFacesTest, ARedFlagMakesAKnownThreatUntilNoFlagIsLeft)
{
    CBuilding* building = Make(BldgDesc::kPhotoOpPosX | BldgDesc::kPhotoOpRoof | BldgDesc::kPotentialThreat);
    // The constructor leaves the photo-ops to this call, which also works
    // out the status afresh; the editor then marks a potential threat.
    building->UpdateFacePhotoOps();
    // No photo-op has a red flag yet, so working out the status clears the potential threat passed
    // to the constructor.
    EXPECT_FALSE(building->GetDesc().Flags & BldgDesc::kPotentialThreat);
    // The bit is set directly and without another update, which would clear it again.
    building->GetDescForEdit().Flags |= BldgDesc::kPotentialThreat;
    CPhotoOp* side = building->GetFacePhotoOp(0);
    CPhotoOp* roof = building->GetFacePhotoOp(4);
    ASSERT_TRUE(side && roof);
    side->ChangeRedFlagCount(true);
    // A known threat replaces the potential one; the two bits do not stand together.
    EXPECT_EQ(BldgDesc::kKnownThreat, building->GetDesc().Flags & (BldgDesc::kKnownThreat | BldgDesc::kPotentialThreat));
    roof->ChangeRedFlagCount(true);
    side->ChangeRedFlagCount(false);
    // The side has lost its flag but the roof still has one, and one is enough.
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kKnownThreat);
    roof->ChangeRedFlagCount(false);
    // The last flag has gone, and the potential threat that was overwritten does not come back.
    EXPECT_EQ(0, building->GetDesc().Flags & (BldgDesc::kKnownThreat | BldgDesc::kPotentialThreat));
    roof->ChangeRedFlagCount(false); // never below none
    // Had the count dropped to -1 above, this step would only bring it back to 0 and there would
    // be no threat.
    roof->ChangeRedFlagCount(true);
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kKnownThreat);
    // Clearing the flagged face's bit deletes its photo-op and the status.
    building->GetDescForEdit().Flags &= ~BldgDesc::kPhotoOpRoof;
    // Editing the bits alone does nothing to the photo-ops; this call brings them and the status
    // into line.
    building->UpdateFacePhotoOps();
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(4));
    EXPECT_FALSE(building->GetDesc().Flags & BldgDesc::kKnownThreat);
    // A photo-op deleted by anyone else leaves no dangling slot.
    side->ChangeRedFlagCount(true);
    delete side;
    // The building is told of the deletion, so it empties the slot and works out its status again
    // without the lost flag.
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(0));
    EXPECT_FALSE(building->GetDesc().Flags & BldgDesc::kKnownThreat);
}

TEST_F(BuildingFacesTest, StreetPiecesAlongASideMarkItsFace)
{
    // The +X side runs along y from 47 to 53 at x = 55.
    struct Case {
        // The side is 6 long, so 47 to 50.6 covers 3.6 / 6 = 60 % and 47 to 49.4 covers 40 %; the
        // share needed lies between them. A piece running past the end counts only as far as the
        // side goes: 49 to 53 is two thirds. The piece at x = 61 is 6 away, beyond the 5 allowed.
        const char* name;
        D3DXVECTOR2 a, b;
        bool marked;
    } cases[] = {
        {"60 % of the side, 2 outside", {57, 47}, {57, 50.6f}, true},
        {"reaching past the side's end", {57, 49}, {57, 70}, true},
        {"40 % of the side", {57, 47}, {57, 49.4f}, false},
        {"crossing the side's line", {54, 47}, {57, 52}, false},
        {"beyond the distance", {61, 47}, {61, 53}, false},
        {"on the line", {55, 47}, {55, 53}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBuilding* building = Make();
        // This static form goes through the buildings itself, while the calls below act on one
        // building.
        CBuilding::MarkAllFacesAlongSegment(&c.a, &c.b, 5, true);
        EXPECT_EQ(c.marked, (building->GetDesc().Flags & BldgDesc::kPhotoOpPosX) != 0);
        EXPECT_EQ(c.marked, building->GetFacePhotoOp(0) != nullptr);
        EXPECT_EQ(0, building->GetDesc().Flags & (BldgDesc::kPhotoOpNegX | BldgDesc::kPhotoOpPosY |
                                                  BldgDesc::kPhotoOpNegY | BldgDesc::kPhotoOpRoof));
        // Clearing takes it away again; setting twice changes nothing.
        building->MarkFacesAlongSegment(&c.a, &c.b, 5, true);
        EXPECT_EQ(c.marked, building->GetFacePhotoOp(0) != nullptr);
        building->MarkFacesAlongSegment(&c.a, &c.b, 5, false);
        EXPECT_EQ(nullptr, building->GetFacePhotoOp(0));
        // Each case needs a building without marks, and the static call should find no other one.
        delete building;
    }
}

TEST_F(BuildingFacesTest, MarkingFollowsATurnedBuilding)
{
    CBuilding* building = Make();
    building->RotateAndRaise(std::acos(-1.0f) / 2, 0); // +X now faces +Y: its side at y = 55
    // After the quarter turn the side runs along x from 47 to 53, so this piece covers 60 % of it
    // from 2 away. The bit that gets set is still +X, since faces are named in the building's own
    // axes.
    const D3DXVECTOR2 a(47, 57), b(50.6f, 57);
    building->MarkFacesAlongSegment(&a, &b, 5, true);
    EXPECT_TRUE(building->GetDesc().Flags & BldgDesc::kPhotoOpPosX);
    ASSERT_NE(nullptr, building->GetFacePhotoOp(0));
    EXPECT_NEAR(55, building->GetFacePhotoOp(0)->GetWorldMatrix()->_42, 1e-4f);
    // Moving the building takes its photo-ops along.
    building->MoveTo(60, 60);
    EXPECT_NEAR(65, building->GetFacePhotoOp(0)->GetWorldMatrix()->_42, 1e-4f);
    // The ground is flat, so the move leaves the building at the terrain's height.
    EXPECT_FLOAT_EQ(kGround, building->GetWorldMatrix()->_43);
}
