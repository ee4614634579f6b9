// One frame of a race on the demo circuit's shape (twelve gates on a circle
// of radius 120): 4, 8 and 16 bots drive themselves through the gates with
// the full driving physics, and the collision pass runs between them, on
// the null graphics backend. One iteration is one frame of 1/60 s. Reports
// microseconds per frame; never fails on timing.
#include "BenchWorld.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "vehicles/Vehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Race {
    BenchWorld world{"brelmora-race-bench"};

    bool Create(int count)
    {
        if (!world.HasDevice())
            return false;
        CGameObject::SetGameMode(0);
        if (!world.OpenTerrain(semgen::MakeGrid(401, 401, 1.0f, [](int, int) { return 0.0f; })))
            return false;
        CMission* course = Circuit();
        CMeshProperties* record = world.BoxVehicleRecord("Racer.x");
        // Rows of four, 12 apart across the course and 12 further ahead.
        for (int i = 0; i < count; ++i) {
            const D3DXVECTOR2 grid(12.0f + 12.0f * float(i / 4), -18.0f + 12.0f * float(i % 4));
            auto* v = new CVehicle(course->GetFirstWaypoint()->GetWorldMatrix(), record, &grid);
            v->AssignRaceCourse(course);
        }
        // Past the start, so the field is spread out and racing.
        for (int n = 0; n < 300; ++n)
            Frame();
        return true;
    }

    static CMission* Circuit()
    {
        auto* course = new CMission;
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 6.2831855f / 12;
            (new CWaypoint(200 + 120 * std::cos(a), 200 + 120 * std::sin(a), course))->SetMetersAboveTerrain(0);
        }
        course->SetFlags(course->GetFlags() | CMission::kFlagLoop);
        course->RebuildSpline();
        CMission::MakeCurrent(course);
        return course;
    }

    void Frame()
    {
        world.FrameMove(kDt);
        CGameObject::CollideAll();
    }

    ~Race() { CGameObject::SetGameMode(1); }
};

void BM_RaceFieldFrame(benchmark::State& state)
{
    Race race;
    if (!MeasureFrames(state, race, "could not set the race up"))
        return;
    // A race that stood still would measure nothing: report its laps.
    int laps = 0;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        laps += v->GetLapCount();
    state.counters["laps"] = laps;
}

BENCHMARK(BM_RaceFieldFrame)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
