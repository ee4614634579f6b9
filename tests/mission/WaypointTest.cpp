/*
 * Checks how waypoints are placed, edited, picked, named and deleted, and how each change reaches
 * the mission that holds them. Load builds a mission from short lists of x, y, metres above the
 * terrain, flags and roll angle; leaving out trailing values is allowed. Heights in these lists
 * are metres while positions and matrices use grid units of 10 m, so 100 m above flat ground at 10
 * gives a z of 20. Selection, game mode and hiding are class-wide settings, and several results
 * depend on what was set before the call.
 */
#include "MissionFixture.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using namespace missiontest;

class WaypointTest : public MissionTest {};

// With no earlier waypoint to copy from, the constructor fills in defaults, and it selects the new
// waypoint.
TEST_F(WaypointTest, theFirstPlacedWaypointTakesThePlannersDefaults)
{
    CMission* mission = new CMission;
    CWaypoint* first = new CWaypoint(30, 40, mission);
    EXPECT_EQ(first, CGameObject::GetSelected());
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FLOAT_EQ(100.0f, first->GetMetersAboveTerrain()); // 10 grid units
    EXPECT_EQ(CWaypoint::kFormationArray, first->GetFormationType());
    EXPECT_FLOAT_EQ(66.7f, first->GetFormationSpacing());
    EXPECT_FLOAT_EQ(1.0f, first->GetAltitudeTolerance()); // 10 m
    EXPECT_FLOAT_EQ(1.0f, first->GetDistanceTolerance());
    EXPECT_FLOAT_EQ(1.0f, first->GetSpacingTolerance());
    EXPECT_EQ(0u, first->GetFlags());
    EXPECT_EQ(D3DXVECTOR2(100, 100), first->GetSearchAreaSize()); // 1000 m
    EXPECT_EQ(OBJTYPE_WAYPOINT, first->GetType());
    EXPECT_EQ(3, first->GetEditFlags());
    EXPECT_EQ(1, CWaypoint::GetWaypointCount());
}

// Height and roll come from the previous waypoint, but of its many flags just the terrain-hugging
// one carries over. The distance of 50 is the 3-4-5 triangle from (0, 0) to (30, 40).
TEST_F(WaypointTest, theNextOneCopiesThePreviousButOnlyItsHugFlag)
{
    CMission* mission = Load(CMission::kTypeCas, 0, {{0, 0, 250, 0x3F | CWaypoint::kFlagRun, 0.3f}});
    CWaypoint* previous = mission->GetFirstWaypoint();
    CWaypoint* next = new CWaypoint(30, 40, mission);
    EXPECT_EQ(previous, next->GetPrevious());
    EXPECT_FLOAT_EQ(250.0f, next->GetMetersAboveTerrain());
    EXPECT_FLOAT_EQ(0.3f, next->GetRollAngle());
    EXPECT_EQ(CWaypoint::kFlagHugTerrain, next->GetFlags());
    EXPECT_FLOAT_EQ(50.0f, next->GetDistance()); // on the ground, until the route is rebuilt
}

TEST_F(WaypointTest, aPlacedWaypointFollowsTheSelectedOneOfItsMission)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0}, {10, 0}, {20, 0}});
    CMission* other = Load(CMission::kTypeUav, 0, {{0, 0}});

    // Index 2 after the insertion is the waypoint that was at index 1 before.
    CGameObject::SetSelected(mission->GetWaypoint(0));
    CWaypoint* inserted = new CWaypoint(5, 5, mission);
    EXPECT_EQ(1, inserted->GetIndex());
    EXPECT_EQ(mission->GetWaypoint(2), inserted->GetNext());
    EXPECT_EQ(inserted, CGameObject::GetSelected());
    // The waypoint just inserted is now selected, so this one lands behind it at index 2 and not
    // at the end.
    CWaypoint* afterIt = new CWaypoint(6, 6, mission);
    EXPECT_EQ(2, afterIt->GetIndex());

    // A selection in another mission gives no place in this one, so the new waypoint is appended.
    CGameObject::SetSelected(other->GetFirstWaypoint());
    CWaypoint* appended = new CWaypoint(30, 0, mission);
    EXPECT_EQ(appended, mission->GetLastWaypoint());
    EXPECT_EQ(6, mission->GetWaypointCount());
}

// Attributes missing from a file read as zero; the defaults given to a first placed waypoint do
// not apply.
TEST_F(WaypointTest, aWaypointWithoutAttributesStandsOnTheGroundAtTheOrigin)
{
    CMission* mission = LoadText("<Mission><Waypoint/></Mission>");
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    EXPECT_EQ(D3DXVECTOR2(0, 0), waypoint->GetCoordinates());
    EXPECT_FLOAT_EQ(0.0f, waypoint->GetMetersAboveTerrain());
    EXPECT_EQ(0, waypoint->GetFormationType());
    EXPECT_FLOAT_EQ(0.0f, waypoint->GetDistanceTolerance());
    EXPECT_FLOAT_EQ(10.0f, waypoint->GetWorldMatrix()->_43);
    EXPECT_EQ(nullptr, CGameObject::GetSelected()); // read, not placed
}

// dz is in grid units and metersAbove in metres: raising 100 m by 4 units gives 140 m, and
// lowering it by 2.5 gives 75 m. metersAbove and roll are the expected results.
struct EditCase {
    const char* name;
    int type;
    float angle, dz;
    float metersAbove, roll;
};

class WaypointEditTest : public WaypointTest, public testing::WithParamInterface<EditCase> {};

TEST_P(WaypointEditTest, raisingAndRollingRebuildsTheRoute)
{
    const EditCase& c = GetParam();
    CMission* mission = Load(c.type, 0, {{0, 0, 100, 0, 0.1f}, {300, 0, 100, 0, 0.1f}});
    CWaypoint* waypoint = mission->GetLastWaypoint();
    // Coverage is marked first so that the edit has something to clear, and the mission must still
    // count as unmodified before it.
    mission->MarkCoverage(10, 1);
    mission->FlagCoveredLegs();
    ASSERT_FALSE(mission->IsModified());

    waypoint->RotateAndRaise(c.angle, c.dz);
    EXPECT_FLOAT_EQ(c.metersAbove, waypoint->GetMetersAboveTerrain());
    EXPECT_FLOAT_EQ(c.roll, waypoint->GetRollAngle());
    EXPECT_FLOAT_EQ(10.0f + c.metersAbove / 10.0f, waypoint->GetWorldMatrix()->_43);
    EXPECT_TRUE(mission->IsModified());
    EXPECT_FALSE(mission->ClearCoverage()); // cleared already
    EXPECT_EQ(0u, waypoint->GetFlags());
    // Both ends start at the same height and just the last one moves, so dz is the whole climb
    // over the 300-unit leg.
    float rise = c.dz;
    EXPECT_FLOAT_EQ(std::sqrt(300.0f * 300.0f + rise * rise), mission->GetLength());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaypointEditTest,
                         testing::Values(EditCase{"uavIgnoresTheAngle", CMission::kTypeUav, 0.5f, 4, 140, 0.1f},
                                         EditCase{"casRolls", CMission::kTypeCas, 0.5f, 4, 140, 0.6f},
                                         EditCase{"lowered", CMission::kTypeConvoy, -1.0f, -2.5f, 75, 0.1f}),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The moved waypoint keeps its height above the ground, and the route is rebuilt at once: length,
// heading and positions along it are all new without a separate call.
TEST_F(WaypointTest, movingAWaypointMovesTheRoute)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0, 100}, {300, 0, 100}});
    CWaypoint* waypoint = mission->GetLastWaypoint();
    waypoint->MoveTo(0, 400);
    EXPECT_EQ(D3DXVECTOR2(0, 400), waypoint->GetCoordinates());
    EXPECT_FLOAT_EQ(400.0f, mission->GetLength());
    EXPECT_TRUE(mission->IsModified());
    // The first row of the matrix is the heading, so facing north puts the 1 in _12.
    const D3DXMATRIX& m = *waypoint->GetWorldMatrix();
    EXPECT_FLOAT_EQ(20.0f, m._43);
    EXPECT_NEAR(1.0f, m._12, 1e-6f); // now facing north
    D3DXVECTOR3 end;
    ASSERT_TRUE(mission->GetPositionAtDistance(399.5f, &end));
    EXPECT_NEAR(399.5f, end.y, 1e-3f);
}

// In game mode 0 the ray is tested against the gate, in the other modes used here against the
// marker.
struct PickCase {
    const char* name;
    int gameMode;
    bool hideAll, inUse;
    unsigned flags;
    D3DXVECTOR3 origin, direction;
    float distance; // FLT_MAX: a miss
};

class WaypointPickTest : public WaypointTest, public testing::WithParamInterface<PickCase> {};

// On a slope rising half a unit per unit east: the ground under (20, 30) is
// at 11.25, the waypoint 10 units (100 m) above it at 21.25.
TEST_P(WaypointPickTest, hitsTheMarkerOrTheGateWhereTheyAreDrawn)
{
    const PickCase& c = GetParam();
    OpenTerrain("sloped");
    CMission* mission = Load(CMission::kTypeUav, 0, {{20, 30, 100, c.flags}, {60, 30, 100}});
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    // Both settings are class-wide, so every case sets them, even to their usual values.
    CGameObject::SetGameMode(c.gameMode);
    CWaypoint::SetHideWaypoints(c.hideAll);
    if (c.inUse)
        mission->AddUser();

    // The matrix supplies just the ray's origin; the direction is passed separately.
    D3DXMATRIX ray;
    D3DXMatrixTranslation(&ray, c.origin.x, c.origin.y, c.origin.z);
    float distance = waypoint->Pick(&ray, &c.direction);
    if (c.distance == FLT_MAX)
        EXPECT_EQ(FLT_MAX, distance);
    else
        EXPECT_NEAR(c.distance, distance, 1e-3f);
}

// Unit vectors along the axes, so an expected distance is a plain difference of coordinates.
const D3DXVECTOR3 kDown(0, 0, -1);
const D3DXVECTOR3 kEastward(1, 0, 0);

// The marker's top is at 21.4, 0.15 above the waypoint. The gate is measured from the ground at
// 11.25: its banner ends 23 units up at 34.25 and its posts 25 up at 36.25, standing 10.5 units to
// either side of y = 30. Eastward rays stop short of x = 20 by 0.1 at the banner and by 0.75 at a
// post. Flag 8 makes the gate unpickable but not the marker, while hiding all waypoints or using
// the mission stops picking.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaypointPickTest,
    testing::Values(PickCase{"marker", 1, false, false, 0, {20, 30, 40}, kDown, 40 - 21.4f},
                    PickCase{"besideTheMarker", 1, false, false, 0, {24, 30, 40}, kDown, FLT_MAX},
                    PickCase{"hiddenStillPickedOutsideRaces", 1, false, false, 8, {20, 30, 40}, kDown, 40 - 21.4f},
                    PickCase{"allHidden", 2, true, false, 0, {20, 30, 40}, kDown, FLT_MAX},
                    PickCase{"missionInUse", 1, false, true, 0, {20, 30, 40}, kDown, FLT_MAX},
                    PickCase{"throughTheGatesOpening", 0, false, false, 0, {0, 30, 23}, kEastward, FLT_MAX},
                    PickCase{"gateBanner", 0, false, false, 0, {0, 30, 32}, kEastward, 19.9f},
                    PickCase{"besideTheBanner", 0, false, false, 0, {0, 30, 35}, kEastward, FLT_MAX},
                    PickCase{"gatePostOnOneSide", 0, false, false, 0, {0, 19.5f, 12}, kEastward, 19.25f},
                    PickCase{"gatePostOnTheOther", 0, false, false, 0, {0, 40.5f, 12}, kEastward, 19.25f},
                    PickCase{"belowTheGate", 0, false, false, 0, {0, 30, 10}, kEastward, FLT_MAX},
                    PickCase{"gateTop", 0, false, false, 0, {20, 30, 60}, kDown, 60 - 34.25f},
                    PickCase{"postTop", 0, false, false, 0, {20, 19.5f, 60}, kDown, 60 - 36.25f},
                    PickCase{"hiddenGate", 0, false, false, 8, {0, 30, 32}, kEastward, FLT_MAX},
                    PickCase{"gatesWhenAllHidden", 0, true, false, 0, {0, 30, 32}, kEastward, FLT_MAX}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The gate takes its height from the terrain, not from the waypoint 10 units above it. The route
// runs east, so its first axis is +x.
TEST_F(WaypointTest, theGateStandsOnTheGroundUnderTheWaypoint)
{
    OpenTerrain("sloped");
    CMission* mission = Load(CMission::kTypeUav, 0, {{20, 30, 100}, {60, 30, 100}});
    D3DXMATRIX gate;
    mission->GetFirstWaypoint()->GetGateMatrix(&gate);
    EXPECT_FLOAT_EQ(11.25f, gate._43);
    EXPECT_FLOAT_EQ(1.0f, gate._11);
    EXPECT_FLOAT_EQ(21.25f, mission->GetFirstWaypoint()->GetWorldMatrix()->_43);
}

TEST_F(WaypointTest, isNamedAfterItsMissionsFile)
{
    CMission* mission = LoadText(MissionText(0, 0, {{0, 0}}), "Recon.mis");
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    char name[16];
    EXPECT_EQ(0, waypoint->GetName(name, sizeof name));
    EXPECT_STREQ("Recon.mis", name);
    char tiny[4];
    // Nine characters and the terminator make 10, the size reported when the buffer is too small.
    EXPECT_EQ(10, waypoint->GetName(tiny, sizeof tiny));
}

TEST_F(WaypointTest, fadesAndHidesThroughClassWideAndOwnSettings)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0}});
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    // Fading changes the alpha of the diffuse and ambient colours and leaves the colour itself
    // alone.
    waypoint->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(0.25f, waypoint->GetMaterial()->Diffuse.a);
    EXPECT_FLOAT_EQ(0.25f, waypoint->GetMaterial()->Ambient.a);
    EXPECT_FLOAT_EQ(1.0f, waypoint->GetMaterial()->Diffuse.g); // still yellow
    EXPECT_FLOAT_EQ(0.0f, waypoint->GetMaterial()->Diffuse.b);
    // The setter returns the previous setting, so the second call reports true and also turns
    // hiding off again.
    EXPECT_FALSE(CWaypoint::SetHideWaypoints(true));
    EXPECT_TRUE(CWaypoint::SetHideWaypoints(false));
}

// Removing both ends leaves the middle waypoint as first and last, with no neighbours.
TEST_F(WaypointTest, deletingAWaypointRepairsTheChain)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0}, {100, 0}, {200, 0}});
    delete mission->GetFirstWaypoint();
    delete mission->GetLastWaypoint();
    ASSERT_EQ(1, mission->GetWaypointCount());
    CWaypoint* only = mission->GetFirstWaypoint();
    EXPECT_EQ(only, mission->GetLastWaypoint());
    EXPECT_EQ(nullptr, only->GetPrevious());
    EXPECT_EQ(nullptr, only->GetNext());
    // Until the route is rebuilt it names no deleted waypoint.
    D3DXVECTOR3 point;
    // Distance 150 lay on the old route, yet no position is given for it now, and the lookup by
    // distance falls back to the waypoint that remains.
    EXPECT_FALSE(mission->GetPositionAtDistance(150.0f, &point));
    EXPECT_EQ(only, mission->GetWaypointAtDistance(150.0f));
    new CWaypoint(100, 100, mission);
    // The rebuild makes a new route from (100, 0) to (100, 100), both at equal height, hence the
    // length of 100.
    mission->RebuildSpline();
    EXPECT_FLOAT_EQ(100.0f, mission->GetLength());
}

} // namespace
