// The demo's race course on the demo terrain: a vehicle left at the start
// stands still by the driving step alone, on the level pad the terrain has
// there; the start faces the first gate's opening, so the README's first
// drive, the accelerator held without steering, passes through it; and the
// vehicle then rolls to rest in a hollow well inside the terrain.
#include "RaceFixture.h"

#include "vehicles/NetworkRole.h"

#include <algorithm>
#include <cmath>

namespace vehicletest {
namespace {

using CourseStart = RaceTest;

// The grid is 1001 units across; a vehicle this far from its edges is well
// inside it.
constexpr float kInside = 150.0f;

float DistanceFromTheEdge(const D3DXVECTOR3& p)
{
    return std::min({p.x, p.y, 1000.0f - p.x, 1000.0f - p.y});
}

TEST_F(CourseStart, theFirstDriveOfTheReadmePassesTheFirstGateAndRollsToRestInsideTheTerrain)
{
    CMission* course = OpenDemoCourse();
    CGameObject::SetGameMode(0);
    for (float hold : {3.0f, 5.0f, 8.0f}) {
        for (float frame : {kDt, 0.2f}) {
            D3DXMATRIX start = *course->GetFirstWaypoint()->GetWorldMatrix();
            start._43 = CTerrain::GetElevation(start._41, start._42);
            CVehicle* v = new CVehicle(&start, TruckRecord(), nullptr);
            CWaypoint* firstGate = v->GetNextGate();
            ASSERT_EQ(course->GetFirstWaypoint()->GetNext(), firstGate);
            const int hits = GetSentMessageCount(kMessageCollision);
            float nearestEdge = DistanceFromTheEdge(Position(v));
            for (float t = 0; t < 180; t += frame) {
                Step(v, t < hold ? 1.0f : 0.0f, 0, 0, false, frame);
                nearestEdge = std::min(nearestEdge, DistanceFromTheEdge(Position(v)));
            }
            EXPECT_NE(firstGate, v->GetNextGate()) << "hold " << hold << " frame " << frame << ": the first gate was not passed";
            EXPECT_EQ(hits, GetSentMessageCount(kMessageCollision)) << "hold " << hold << " frame " << frame << ": a post was hit";
            EXPECT_GT(nearestEdge, kInside) << "hold " << hold << " frame " << frame;
            EXPECT_LT(Speed(v), 2.0f) << "hold " << hold << " frame " << frame << ": still rolling after three minutes";
            CVehicle::DeleteAll();
        }
    }
}

TEST_F(CourseStart, aVehicleLeftAtTheDemoCourseStartStandsStill)
{
    CMission* course = OpenDemoCourse();
    ASSERT_NE(nullptr, course->GetFirstWaypoint());

    // Placed as a race places the player: on the ground at the start,
    // facing along the course.
    D3DXMATRIX start = *course->GetFirstWaypoint()->GetWorldMatrix();
    start._43 = CTerrain::GetElevation(start._41, start._42);
    CVehicle* v = new CVehicle(&start, VehicleRecord(), nullptr);
    for (int n = 0; n < 2 * 60; ++n)
        Step(v, 0);
    const D3DXVECTOR3 settled = Position(v);
    for (int n = 0; n < 10 * 60; ++n)
        Step(v, 0);
    const D3DXVECTOR3 moved = Position(v) - settled;
    EXPECT_LT(std::hypot(moved.x, moved.y), 0.05f);
    EXPECT_LT(Speed(v), 0.01f);
}

} // namespace
} // namespace vehicletest
