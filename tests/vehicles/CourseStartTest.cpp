// The demo's race course starts where a vehicle left alone stands still by
// the driving step alone: on the level pad the demo terrain has there.
#include "VehicleFixture.h"

#include "BuildPaths.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "semgen/Shapes.h"

#include <cmath>

namespace vehicletest {
namespace {

using CourseStart = VehicleTest;

TEST_F(CourseStart, aVehicleLeftAtTheDemoCourseStartStandsStill)
{
    semgen::ElevationGrid grid;
    ASSERT_TRUE(semgen::MakeShape("demo", &grid));
    const std::string path = m_models.Models().parent_path().string() + "/demo.sem";
    ASSERT_TRUE(semgen::WriteSemFile(path, grid));
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    auto* course = new CMission(BRELMORA_SOURCE_DIR "/data/demo/Missions/Circuit.mis");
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
