/*
 * Checks the geometry that a mission derives from its waypoints: the spaced samples, the length,
 * the position and frame at a distance, and the way back from a point to a distance. Coverage
 * marks, the searches for waypoints and the preview's fading build on the same distances. The
 * routes are lines and squares over flat ground at 10 grid units, so the expected numbers can be
 * worked out by hand. Load writes the waypoints as a file and reads it back, so the route is ready
 * as soon as it returns. Distances are in grid units, while the heights in the waypoint lists are
 * in metres.
 */
#include "MissionFixture.h"

#include <cmath>
#include <set>

namespace {

using namespace missiontest;

constexpr float kPi = 3.14159265f;

// D3DX matrices keep the translation in the fourth row. In the route's matrices row 0 points
// forward, row 1 to the side and row 2 up.
D3DXVECTOR3 Position(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Compares each component by itself, so a failure names the axis that is off.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class MissionRouteTest : public MissionTest {
protected:
    // Along +x at 200 m above ground at 100 m: z = 30 grid units.
    CMission* Straight(float length) { return Load(CMission::kTypeUav, 0, {{100, 100, 200}, {100 + length, 100, 200}}); }
    // A 400-unit square, closed back to its first corner.
    CMission* Square(int type = CMission::kTypeUav)
    {
        // Four level sides of 400 give a length of 1600, the number behind the wrapping cases.
        return Load(type, CMission::kFlagLoop, {{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    }
    // A waypoint every 100 units, so waypoint n lies at distance 100 * n.
    CMission* Row4() { return Load(CMission::kTypeUav, 0, {{0, 0}, {100, 0}, {200, 0}, {300, 0}}); }
};

// A route and the sampling it must lead to: the spacing, the number of samples and the distance of
// the last one.
struct ResampleCase {
    const char* name;
    std::vector<WaypointText> waypoints;
    unsigned flags;
    float step;
    int count;
    float lastDistance;
};

class ResampleTest : public MissionRouteTest, public testing::WithParamInterface<ResampleCase> {};

TEST_P(ResampleTest, spacesSamplesAtMostOneGridUnitApart)
{
    const ResampleCase& c = GetParam();
    CMission* mission = Load(CMission::kTypeUav, c.flags, c.waypoints);
    EXPECT_FLOAT_EQ(c.step, mission->GetStep());
    ASSERT_EQ(c.count, mission->GetSampleCount());
    const ROUTESAMPLE* samples = mission->GetSamples();
    EXPECT_FLOAT_EQ(c.lastDistance, samples[c.count - 1].distance);
    for (int j = 1; j < c.count; ++j)
        ASSERT_LE(samples[j - 1].distance, samples[j].distance) << j;
    // Every sample knows its leg, and the route passes through each waypoint.
    for (CWaypoint* w = mission->GetFirstWaypoint(); w; w = w->GetNext()) {
        // The index of the sample nearest to the waypoint. At 1500.5 with step 1, lround gives
        // 1501, which is the extra sample at the exact end of that route.
        int j = static_cast<int>(std::lround(w->GetDistance() / c.step));
        if (j < c.count && mission->IsLoop() == false) {
            ExpectNear(Position(*w->GetWorldMatrix()), Position(samples[j].matrix), 1e-3f);
        }
    }
    EXPECT_EQ(mission->GetFirstWaypoint(), samples[0].pLegStart);
    EXPECT_NE(nullptr, samples[c.count - 1].pLegEnd);
}

// The 500 and 250 unit routes are cut into 1000 steps (500 / 1000 = 0.5), the longer ones into
// steps of 1. An open route has a sample at each whole step, the start included, and one more at
// its exact end: 1500 + 1 + 1 = 1502 for a length of 1500.5. When the length is a whole number of
// steps the last two can share a distance, so the order check allows equal neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleTest,
    testing::Values(ResampleCase{"long", {{0, 0}, {2000, 0}}, 0, 1.0f, 2002, 2000.0f},
                    ResampleCase{"short", {{0, 0}, {500, 0}}, 0, 0.5f, 1002, 500.0f},
                    ResampleCase{"notWholeSteps", {{0, 0}, {1500.5f, 0}}, 0, 1.0f, 1502, 1500.5f},
                    ResampleCase{"threeLegs", {{0, 0}, {100, 0}, {100, 100}, {50, 100}}, 0, 0.25f, 1002, 250.0f},
                    // The samples closing a loop within a step of its start are dropped.
                    ResampleCase{"loop", {{0, 0}, {400, 0}, {400, 400}, {0, 400}}, CMission::kFlagLoop, 1.0f, 1600,
                                 1599.0f}),
    [](const testing::TestParamInfo<ResampleCase>& info) { return std::string(info.param.name); });

TEST_F(MissionRouteTest, distancesClimbInThreeDimensionsButALoopClosesOnTheGround)
{
    // 40 units apart on the ground, 30 units (300 m) higher.
    std::vector<WaypointText> climb = {{0, 0, 0}, {40, 0, 300}};
    CMission* open = Load(CMission::kTypeUav, 0, climb);
    EXPECT_FLOAT_EQ(0.0f, open->GetFirstWaypoint()->GetDistance());
    // 300 m are 30 grid units, so the leg is sqrt(40 * 40 + 30 * 30) = 50.
    EXPECT_FLOAT_EQ(50.0f, open->GetLastWaypoint()->GetDistance());
    EXPECT_FLOAT_EQ(50.0f, open->GetLength());
    CMission* loop = Load(CMission::kTypeUav, CMission::kFlagLoop, climb);
    // The leg out counts 50 with its climb, but the closing leg counts its 40 on the ground, which
    // makes 90 and not 100.
    EXPECT_FLOAT_EQ(90.0f, loop->GetLength());

    CMission* straight = Straight(2000);
    // 2000 grid units are 20000 metres; divided by 30.87 that is about 647.9.
    EXPECT_NEAR(20000.0f / 30.87f, straight->GetDuration(), 1e-2f);
}

TEST_F(MissionRouteTest, aRouteWithoutLengthHasNoSamplesAndAnswersNothing)
{
    // No waypoint, one waypoint, and two at the same place and height. The loop flag is set, so a
    // closing leg must not create a length either.
    for (const std::vector<WaypointText>& waypoints :
         {std::vector<WaypointText>{}, {{50, 50}}, {{50, 50, 100}, {50, 50, 100}}}) {
        CMission* mission = Load(CMission::kTypeUav, CMission::kFlagLoop, waypoints);
        EXPECT_FLOAT_EQ(0.0f, mission->GetLength());
        EXPECT_EQ(0, mission->GetSampleCount());
        D3DXVECTOR3 point;
        EXPECT_FALSE(mission->GetPositionAtDistance(0.0f, &point));
        // A value that no projection would give, to show that along is left as it was when there
        // is no route.
        float along = -7, cross = -7;
        EXPECT_EQ(CMission::kProjectNoRoute, mission->ProjectOntoRoute(1, 1, &along, &cross));
        EXPECT_EQ(-7.0f, along);
        // Without samples the search falls back to the first waypoint, which is null for the empty
        // mission.
        EXPECT_EQ(mission->GetFirstWaypoint(), mission->GetWaypointAtDistance(3.0f));
        delete mission;
    }
}

// The cases are built before SetUp has opened the terrain and so cannot hold a mission; they name
// a route, and Make() loads it inside the test.
enum Route { kStraight, kSquare, kBanked, kHugging, kNotHugging };

struct PointCase {
    const char* name;
    Route route;
    float s;
    bool found;
    D3DXVECTOR3 position; // x = NAN: not checked
    D3DXVECTOR3 forward;
    D3DXVECTOR3 up;
    // Height above the ground in grid units on a leg whose start waypoint hugs the terrain, 0 on
    // other legs.
    float height;
};

class PointAtDistanceTest : public MissionRouteTest, public testing::WithParamInterface<PointCase> {
protected:
    CMission* Make(Route route)
    {
        switch (route) {
        case kStraight: return Straight(2000);
        case kSquare: return Square();
        // A CAS mission, since the frames of the other type tested here stay level. The roll goes
        // from 0 to 0.6 along the leg, so halfway the up vector is tilted by 0.3.
        case kBanked: return Load(CMission::kTypeCas, 0, {{100, 100, 200, 0, 0.0f}, {2100, 100, 200, 0, 0.6f}});
        // The height goes from 10 to 30 units over 1000 on the ground, so the leg is sqrt(1000 *
        // 1000 + 20 * 20), about 1000.2 long. A quarter of that is 250.05, where the height is 10
        // + 20 / 4 = 15.
        case kHugging: return Load(CMission::kTypeUav, 0, {{0, 0, 100, CWaypoint::kFlagHugTerrain}, {1000, 0, 300}});
        // The flag sits on the waypoint that ends the leg, which has no say: the leg does not hug
        // and the height is 0.
        case kNotHugging: return Load(CMission::kTypeUav, 0, {{0, 0, 100}, {1000, 0, 300, CWaypoint::kFlagHugTerrain}});
        }
        return nullptr;
    }
};

TEST_P(PointAtDistanceTest, givesThePositionFrameAndHeight)
{
    const PointCase& c = GetParam();
    CMission* mission = Make(c.route);
    D3DXVECTOR3 position;
    D3DXMATRIX matrix;
    // No case expects -1, so a height that was not written would be noticed.
    float height = -1;
    CWaypoint* waypoint = nullptr;
    ASSERT_EQ(c.found, mission->GetPointAtDistance(c.s, &position, &matrix, &height, &waypoint));
    // When no point is found the outputs are not checked, and the table leaves them empty.
    if (!c.found)
        return;
    if (!std::isnan(c.position.x)) {
        ExpectNear(c.position, position, 2e-3f);
        ExpectNear(c.position, Position(matrix), 2e-3f);
    }
    ExpectNear(c.forward, Row(matrix, 0), 2e-3f);
    ExpectNear(c.up, Row(matrix, 2), 2e-3f);
    D3DXVECTOR3 side = Row(matrix, 1);
    // The table has no side vector; its length is checked to show that the frame is not stretched.
    EXPECT_NEAR(1.0f, D3DXVec3Length(&side), 1e-4f);
    EXPECT_NEAR(c.height, height, 1e-4f);
    // Both lookups have to agree on the waypoint that starts the leg.
    EXPECT_EQ(mission->GetWaypointAtDistance(c.s), waypoint);
}

const D3DXVECTOR3 kEast(1, 0, 0);
const D3DXVECTOR3 kUp(0, 0, 1);
// The component of a unit vector at 45 degrees. Where two sides of the square meet, the route
// heads midway between them.
const float kDiagonal = std::sqrt(0.5f);

// An open route answers from 0 up to but not including its length: 1999.5 is found, 2000 is not. A
// loop takes off whole laps first, so 3 * 1600 + 800 becomes 800, the corner at (400, 400). A
// negative distance is refused on both.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointAtDistanceTest,
    testing::Values(
        PointCase{"start", kStraight, 0.0f, true, {100, 100, 30}, kEast, kUp, 0},
        PointCase{"between samples", kStraight, 500.25f, true, {600.25f, 100, 30}, kEast, kUp, 0},
        PointCase{"just before the end", kStraight, 1999.5f, true, {2099.5f, 100, 30}, kEast, kUp, 0},
        PointCase{"at the end", kStraight, 2000.0f, false, {}, {}, {}, 0},
        PointCase{"past the end", kStraight, 2500.0f, false, {}, {}, {}, 0},
        PointCase{"negative", kStraight, -0.01f, false, {}, {}, {}, 0},
        PointCase{"loop corner", kSquare, 400.0f, true, {400, 0, 10}, {kDiagonal, kDiagonal, 0}, kUp, 0},
        PointCase{"loop wraps at its length", kSquare, 1600.0f, true, {0, 0, 10}, {kDiagonal, -kDiagonal, 0}, kUp, 0},
        PointCase{"loop wraps many times", kSquare, 3 * 1600.0f + 800.0f, true, {400, 400, 10},
                  {-kDiagonal, kDiagonal, 0}, kUp, 0},
        PointCase{"loop negative", kSquare, -1.0f, false, {}, {}, {}, 0},
        PointCase{"banked start", kBanked, 0.0f, true, {100, 100, 30}, kEast, kUp, 0},
        PointCase{"banked halfway", kBanked, 1000.0f, true, {1100, 100, 30}, kEast,
                  {0, -std::sin(0.3f), std::cos(0.3f)}, 0},
        PointCase{"hugging quarter", kHugging, 250.05f, true, {NAN, 0, 0}, kEast, kUp, 15.0f},
        PointCase{"hugging start", kHugging, 0.0f, true, {0, 0, 20}, kEast, kUp, 10.0f},
        PointCase{"leg start does not hug", kNotHugging, 250.0f, true, {NAN, 0, 0}, kEast, kUp, 0.0f}),
    [](const testing::TestParamInfo<PointCase>& info) {
        // The case names have spaces, which googletest does not accept in a test name.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(MissionRouteTest, aLoopRepeatsItselfAfterItsLength)
{
    CMission* mission = Square();
    for (float s : {10.0f, 333.3f, 1234.5f}) {
        D3DXVECTOR3 once, again;
        ASSERT_TRUE(mission->GetPositionAtDistance(s, &once));
        // Two laps are 3200 units, so 10 and 3210 must give the same point.
        ASSERT_TRUE(mission->GetPositionAtDistance(s + 2 * mission->GetLength(), &again));
        ExpectNear(once, again, 2e-2f);
    }
}

TEST_F(MissionRouteTest, neighbourMatricesLookOneUnitBehindAndAhead)
{
    CMission* mission = Straight(2000);
    D3DXMATRIX behind, here, ahead;
    ASSERT_TRUE(mission->GetNeighbourMatricesAtDistance(1000, &behind, &here, &ahead));
    // The route starts at x = 100, so distances 999 and 1001 lie at x = 1099 and 1101.
    ExpectNear(D3DXVECTOR3(1099, 100, 30), Position(behind), 2e-3f);
    ExpectNear(D3DXVECTOR3(1101, 100, 30), Position(ahead), 2e-3f);
    ExpectNear(kEast, Row(behind, 0), 1e-4f);
    ExpectNear(kEast, Row(ahead, 0), 1e-4f);
    // All three points must exist. From 0.5 the one behind would be at -0.5, and from 1999.5 the
    // one ahead would be at 2000.5, beyond the end.
    EXPECT_FALSE(mission->GetNeighbourMatricesAtDistance(0.5f, &behind, &here, &ahead));
    EXPECT_FALSE(mission->GetNeighbourMatricesAtDistance(1999.5f, &behind, &here, &ahead));
}

TEST_F(MissionRouteTest, anOrbitCirclesAheadOfTheAircraftForEver)
{
    CMission* flight = new CMission;
    CWaypoint* leg = new CWaypoint(0.0f, 0.0f, flight); // with the planner's tolerances
    // A heading that is not along an axis, so that a sine and a cosine exchanged by mistake would
    // show.
    const float h = 0.7f;
    D3DXMATRIX at;
    // Fills the whole matrix, so the position has to be written after it.
    D3DXMatrixRotationZ(&at, h);
    at._41 = 500;
    at._42 = 500;
    at._43 = 40; // 30 grid units above the ground
    CMission* orbit = new CMission(leg, &at);

    EXPECT_EQ(CMission::kTypeComOrbit, orbit->GetMissionType());
    EXPECT_EQ(1, orbit->GetAircraftCount());
    // One entry point and 18 on the circle. Waypoint 18 lies on waypoint 2, so the ring overlaps
    // its own beginning.
    ASSERT_EQ(19, orbit->GetWaypointCount());
    CWaypoint* entry = orbit->GetFirstWaypoint();
    // The entry lies one unit behind the aircraft along its heading.
    EXPECT_NEAR(500 - std::cos(h), entry->GetCoordinates().x, 1e-4f);
    EXPECT_NEAR(500 - std::sin(h), entry->GetCoordinates().y, 1e-4f);
    EXPECT_EQ(CWaypoint::kFormationDefilade, entry->GetFormationType());
    // The aircraft is at 40 and the ground at 10; the 30 units between are 300 m.
    EXPECT_FLOAT_EQ(300.0f, entry->GetMetersAboveTerrain());
    EXPECT_FLOAT_EQ(1.0f, entry->GetSpacingTolerance());
    // Tolerances and spacing are taken from the waypoint handed to the constructor.
    EXPECT_FLOAT_EQ(leg->GetSpacingTolerance(), entry->GetSpacingTolerance());
    EXPECT_FLOAT_EQ(leg->GetAltitudeTolerance(), entry->GetAltitudeTolerance());
    EXPECT_FLOAT_EQ(leg->GetFormationSpacing(), entry->GetFormationSpacing());

    // 32 units (320 m) round a centre three radii ahead, starting on the left.
    const float r = 32.0f;
    // Three radii are 96 units along the heading, which puts the centre near (573.4, 561.8).
    const D3DXVECTOR2 centre(500 + 3 * r * std::cos(h), 500 + 3 * r * std::sin(h));
    // For a heading (cos h, sin h) the left side is (-sin h, cos h), so this is where the first
    // point of the circle belongs.
    D3DXVECTOR2 left = orbit->GetWaypoint(1)->GetCoordinates() - centre;
    EXPECT_NEAR(-std::sin(h) * r, left.x, 1e-3f);
    EXPECT_NEAR(std::cos(h) * r, left.y, 1e-3f);
    EXPECT_EQ(orbit->GetWaypoint(2)->GetCoordinates(), orbit->GetWaypoint(18)->GetCoordinates());
    for (int i = 1; i < 19; ++i) {
        D3DXVECTOR2 offset = orbit->GetWaypoint(i)->GetCoordinates() - centre;
        EXPECT_NEAR(r, D3DXVec2Length(&offset), 1e-3f);
        EXPECT_FLOAT_EQ(300.0f, orbit->GetWaypoint(i)->GetMetersAboveTerrain());
    }
    D3DXVECTOR2 second = orbit->GetWaypoint(2)->GetCoordinates() - centre;
    // The z of the cross product from the first offset to the second; negative means the angle
    // falls from one to the next.
    EXPECT_LT(left.x * second.y - left.y * second.x, 0.0f); // clockwise

    const float end = orbit->GetLength();
    // The orbit goes on past its length without leaving the circle, even after a million units.
    // The curve is allowed 2 % of the radius, 0.64 units, between its waypoints.
    for (float s : {end, end + 1.0f, end + 123.4f, 10 * end, 1e6f}) {
        D3DXVECTOR3 point;
        ASSERT_TRUE(orbit->GetPositionAtDistance(s, &point)) << s;
        D3DXVECTOR2 offset(point.x - centre.x, point.y - centre.y);
        EXPECT_NEAR(r, D3DXVec2Length(&offset), 0.02f * r) << s;
        EXPECT_NEAR(40.0f, point.z, 1e-3f);
    }
}

// The route starts at (100, 100) and runs along +x, so for a point beside it along is x - 100 and
// cross is the distance of y from 100.
struct ProjectionCase {
    const char* name;
    float length; // of the straight route
    // The hint is the distance around which to search and the window how far to each side; a hint
    // of -1 searches the whole route.
    float x, y, hint, window;
    float along, cross;
    int flags;
};

class ProjectionTest : public MissionRouteTest, public testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionTest, findsTheNearestRoutePoint)
{
    const ProjectionCase& c = GetParam();
    CMission* mission = Straight(c.length);
    float along = -1, cross = -1;
    EXPECT_EQ(c.flags, mission->ProjectOntoRoute(c.x, c.y, &along, &cross, c.hint, c.window));
    EXPECT_NEAR(c.along, along, 2e-3f);
    EXPECT_NEAR(c.cross, cross, 2e-3f);
}

// Beyond an end, cross is the straight distance to that end: (90, 80) is 10 before and 20 beside
// the start, so sqrt(500). With hint 1000 and window 50 the last sample scanned is at 1051, x =
// 1151, which is 749 short of the point at 1900. A hint far past the route still yields its end
// point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectionTest,
    testing::Values(
        ProjectionCase{"besideTheMiddle", 2000, 1100, 130, -1, -1, 1000, 30, 0},
        ProjectionCase{"onTheRoute", 2000, 600.5f, 100, -1, -1, 500.5f, 0, 0},
        ProjectionCase{"beforeTheStart", 2000, 50, 100, -1, -1, 0, 50, CMission::kProjectBeforeStart},
        ProjectionCase{"besideTheStart", 2000, 90, 80, -1, -1, 0, std::sqrt(500.0f), CMission::kProjectBeforeStart},
        ProjectionCase{"pastTheEndOfWholeSteps", 2000, 2200, 100, -1, -1, 2000, 100, CMission::kProjectPastEnd},
        ProjectionCase{"pastTheEnd", 2000.5f, 2200, 100, -1, -1, 2000.5f, 99.5f, CMission::kProjectPastEnd},
        ProjectionCase{"besideTheEnd", 2000.5f, 2100, 60, -1, -1, 2000, 40, 0},
        // The hint window (here 50 units, and 500 m by default) is all that is scanned.
        ProjectionCase{"outsideTheWindow", 2000, 1900, 130, 1000, 50, 1051, std::hypot(749.0f, 30.0f), 0},
        ProjectionCase{"outsideTheDefaultWindow", 2000, 1900, 130, 1000, -1, 1051, std::hypot(749.0f, 30.0f), 0},
        ProjectionCase{"insideTheWindow", 2000, 1900, 130, 1790, 50, 1800, 30, 0},
        ProjectionCase{"windowPastTheRoute", 2000, 2150, 90, 5000, 50, 2000, std::hypot(50.0f, 10.0f),
                       CMission::kProjectPastEnd},
        ProjectionCase{"windowWiderThanTheRoute", 2000, 1100, 130, 10, 1e9f, 1000, 30, 0}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return std::string(info.param.name); });

TEST_F(MissionRouteTest, aHintedProjectionKeepsToItsWindowOnARouteThatDoublesBack)
{
    // Out 100 units and back 4 units beside the way out: the point lies
    // nearer the way back, but the hint puts it on the way out.
    CGameObject::SetGameMode(1);
    // The route is about 100 + 4 + 100 = 204 units long. On the way back x = 20 is reached at 104
    // + 80 = 184, which is beyond the hinted window's end at 20 + 150 = 170.
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0}, {100, 0}, {100, 4}, {0, 4}});
    const float x = 20.0f, y = 2.5f;
    float along = -1, cross = -1;
    // The window (150 units either side of 20) is wider than the route but
    // reaches only 66 units into the way back.
    // (The resampled route rounds its corners, so the legs lie a little
    // inside the waypoints' lines.)
    mission->ProjectOntoRoute(x, y, &along, &cross, 20.0f, 150.0f);
    EXPECT_NEAR(20.0f, along, 0.5f);
    EXPECT_NEAR(2.5f, cross, 0.25f);
    mission->ProjectOntoRoute(x, y, &along, &cross, -1, -1);
    // The way back runs at y = 4, which is 1.5 from the point, while the way out at y = 0 is 2.5
    // from it.
    EXPECT_NEAR(184.0f, along, 0.5f); // no hint: the nearer leg
    EXPECT_NEAR(1.5f, cross, 0.25f);
}

TEST_F(MissionRouteTest, aRaceCourseProjectsAcrossItsStartLine)
{
    // Just short of the start, on the leg that closes the course.
    CMission* course = Square();
    // The straight side x = 0 is 4 units away, but the curve swings wide of the corner and passes
    // within 2 units of this point.
    const float x = -4.0f, y = 4.0f;
    float along, cross;

    CGameObject::SetGameMode(0);
    // In game mode 0 the window of 20 around distance 2 reaches back over the start into the last
    // units of the lap, so along comes out just below the length.
    EXPECT_EQ(0, course->ProjectOntoRoute(x, y, &along, &cross, 2.0f, 20.0f));
    EXPECT_GT(along, course->GetLength() - 10.0f);
    EXPECT_LE(along, course->GetLength());
    EXPECT_LT(cross, 2.0f);

    CGameObject::SetGameMode(1);
    // In mode 1 the window ends at the start. The nearest point left is the start itself, sqrt(32)
    // or about 5.66 units away, and it is reported as lying before the route.
    EXPECT_EQ(CMission::kProjectBeforeStart, course->ProjectOntoRoute(x, y, &along, &cross, 2.0f, 20.0f));
    EXPECT_FLOAT_EQ(0.0f, along);
    EXPECT_FLOAT_EQ(std::hypot(x, y), cross);
}

// The distances that are marked and the indices of the waypoints that must carry the covered flag
// afterwards.
struct CoverageCase {
    const char* name;
    std::vector<float> marks;
    std::set<int> flagged;
};

class CoverageTest : public MissionRouteTest, public testing::WithParamInterface<CoverageCase> {};

TEST_P(CoverageTest, flagsBothEndsOfEachCoveredLeg)
{
    const CoverageCase& c = GetParam();
    CMission* mission = Load(CMission::kTypeUav, 0, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    mission->GetWaypoint(4)->SetFlags(CWaypoint::kFlagCovered); // stale, from an earlier analysis
    for (float mark : c.marks)
        mission->MarkCoverage(mark, 1);
    // Works the flags out anew from the marks, so the stale one on waypoint 4 has to go unless the
    // last leg was marked.
    mission->FlagCoveredLegs();
    std::set<int> flagged;
    for (CWaypoint* w = mission->GetFirstWaypoint(); w; w = w->GetNext())
        if (w->GetFlags() & CWaypoint::kFlagCovered)
            flagged.insert(w->GetIndex());
    EXPECT_EQ(c.flagged, flagged);
}

// The legs are 100 units each: 250.5 lies between waypoints 2 and 3, so both are flagged. Marks
// outside the route, such as 401 and -3, are ignored, while 400, the exact end, counts for the
// last leg.
INSTANTIATE_TEST_SUITE_P(Cases, CoverageTest,
                         testing::Values(CoverageCase{"none", {}, {}},
                                         CoverageCase{"insideTheThirdLeg", {250.5f}, {2, 3}},
                                         CoverageCase{"firstAndLastLegs", {50, 399}, {0, 1, 3, 4}},
                                         CoverageCase{"pastTheEnd", {401, 5000, -3}, {}},
                                         CoverageCase{"atTheEnd", {400}, {3, 4}}),
                         [](const testing::TestParamInfo<CoverageCase>& info) { return std::string(info.param.name); });

TEST_F(MissionRouteTest, coverageIsOneByteAGridUnitUntilCleared)
{
    CMission* mission = Row4();
    // False means there was nothing to clear; the call further down returns true because a mark
    // has been set by then.
    EXPECT_FALSE(mission->ClearCoverage());
    // The fraction is cut off, so 120.9 goes into the byte for 120 and the one for 121 stays 0.
    mission->MarkCoverage(120.9f, 7);
    EXPECT_EQ(7, mission->GetCoverage(120.0f));
    EXPECT_EQ(0, mission->GetCoverage(121.0f));
    // Asking outside the route's 300 units gives 0 rather than an error.
    EXPECT_EQ(0, mission->GetCoverage(301.0f));
    EXPECT_EQ(0, mission->GetCoverage(-1.0f));
    mission->FlagCoveredLegs();
    EXPECT_TRUE(mission->GetWaypoint(2)->GetFlags() & CWaypoint::kFlagCovered);
    EXPECT_TRUE(mission->ClearCoverage());
    EXPECT_EQ(0, mission->GetCoverage(120.0f));
    // Clearing the marks also takes the covered flag off the waypoints.
    EXPECT_FALSE(mission->GetWaypoint(2)->GetFlags() & CWaypoint::kFlagCovered);
}

TEST_F(MissionRouteTest, findsTheWaypointsOfADistanceAndAhead)
{
    CMission* mission = Row4();
    EXPECT_EQ(mission->GetWaypoint(0), mission->GetWaypointAtDistance(0.0f));
    // A distance that falls on a waypoint belongs to the leg that starts there, so 100 gives
    // waypoint 1; 299.9 is still on the leg from waypoint 2.
    EXPECT_EQ(mission->GetWaypoint(1), mission->GetWaypointAtDistance(100.0f));
    EXPECT_EQ(mission->GetWaypoint(2), mission->GetWaypointAtDistance(299.9f));

    struct {
        float x;
        int start; // -1: none given
        // Previous and next wrap round even on this open route: the neighbours of waypoint 0 are 3
        // and 1. Past the last waypoint, at x = 350, the answer is the first. In the two rows with
        // a start given, that start is what comes back.
        int found, previous, next;
    } cases[] = {{150, -1, 2, 1, 3}, {-5, -1, 0, 3, 1}, {350, -1, 0, 3, 1}, {50, 3, 3, 2, 0}, {350, 2, 2, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        D3DXVECTOR3 position(c.x, 5, 10);
        WAYPOINTAHEAD around;
        CWaypoint* start = c.start < 0 ? nullptr : mission->GetWaypoint(c.start);
        EXPECT_EQ(mission->GetWaypoint(c.found), mission->FindWaypointAhead(&position, start, &around));
        EXPECT_EQ(mission->GetWaypoint(c.found), around.pWaypoint);
        EXPECT_EQ(mission->GetWaypoint(c.previous), around.pPrevious);
        EXPECT_EQ(mission->GetWaypoint(c.next), around.pNext);
    }
}

TEST_F(MissionRouteTest, hiddenWaypointsAreNoGates)
{
    CMission* mission = Load(CMission::kTypeUav, CMission::kFlagLoop,
                             {{0, 0}, {100, 0, 0, CWaypoint::kFlagHidden}, {200, 0}, {300, 0}, {300, 100, 0, 8}});
    // Gates are numbered among the visible waypoints alone: waypoints 0, 2 and 3 become 0, 1 and
    // 2, and the two others give -1.
    int expected[] = {0, -1, 1, 2, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], mission->GetVisibleWaypointIndex(mission->GetWaypoint(i))) << i;
    EXPECT_EQ(-1, mission->GetVisibleWaypointIndex(nullptr));
    EXPECT_EQ(mission->GetWaypoint(2), mission->GetVisibleWaypoint(1));
    // There are three gates, so index 3 is one past the last.
    EXPECT_EQ(nullptr, mission->GetVisibleWaypoint(3));
    // Before gate 0 comes the last gate, waypoint 3; the waypoint 4 in between is no gate and is
    // skipped.
    EXPECT_EQ(mission->GetWaypoint(3), mission->GetPreviousVisibleWaypoint(0));
    EXPECT_EQ(mission->GetWaypoint(2), mission->GetPreviousVisibleWaypoint(2));
    // A hidden waypoint still shapes the route.
    EXPECT_FLOAT_EQ(100.0f, mission->GetWaypoint(2)->GetDistance() - mission->GetWaypoint(1)->GetDistance());
}

TEST_F(MissionRouteTest, thePreviewFadesTheWaypointsJustAhead)
{
    CMission* mission = Row4();
    mission->FadeWaypointsAhead(150.0f);
    // At distance 150 waypoint 2 is 50 units ahead and half faded. Waypoint 3, 150 units ahead,
    // and the two already passed keep their full alpha.
    float expected[] = {1.0f, 1.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[i], mission->GetWaypoint(i)->GetAlpha()) << i;
}

TEST_F(MissionRouteTest, framesOfARouteAreLevelUnlessItIsACasMission)
{
    // Climbs 50 units over a ground distance of 200 and comes down again, with the same roll at
    // each waypoint, so that both slope and roll could tilt a frame.
    std::vector<WaypointText> climbing = {{0, 0, 0, 0, 0.4f}, {200, 0, 500, 0, 0.4f}, {200, 300, 0, 0, 0.4f}};
    CMission* level = Load(CMission::kTypeUav, 0, climbing);
    CMission* cas = Load(CMission::kTypeCas, 0, climbing);
    // Looks at one sample in 97, which spreads the checks over both legs without testing each
    // sample.
    for (int j = 0; j < level->GetSampleCount(); j += 97)
        ExpectNear(kUp, Row(level->GetSamples()[j].matrix, 2), 1e-5f);
    // The CAS waypoint faces up the climb and rolls by its angle.
    const D3DXMATRIX& first = *cas->GetFirstWaypoint()->GetWorldMatrix();
    D3DXVECTOR3 forward = Row(first, 0);
    EXPECT_GT(forward.z, 0.1f);
    D3DXVECTOR3 side = Row(first, 1);
    // Without roll the side vector is horizontal. The roll turns it towards the up vector, whose z
    // on a climb along x equals forward.x, so its own z becomes sin(0.4) times that.
    EXPECT_NEAR(std::sin(0.4f) * forward.x, side.z, 1e-4f);
}

} // namespace
