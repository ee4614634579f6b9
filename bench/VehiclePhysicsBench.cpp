// Driving-physics steps of 1, 16 and 64 vehicles circling on open ground, on
// the null graphics backend (the step draws nothing). One iteration is one
// frame: the clock advances by 1/500 s and every vehicle takes its step with
// its four wheel updates, contact passes and tyre tracks. Reports frames
// per second for the whole field; never fails on timing.
#include "BenchWorld.h"
#include "vehicles/Vehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 500.0f;

struct Field {
    BenchWorld world{"brelmora-vehicle-bench"};

    bool Create(int count)
    {
        // Gently rolling ground, so the springs and the contact pass work.
        const auto rolling = semgen::MakeGrid(600, 600, 1.0f, [](int x, int y) {
            return float(std::lround(2 * std::sin(x * 0.05) + 2 * std::cos(y * 0.04)));
        });
        if (!world.HasDevice() || !world.OpenTerrain(rolling))
            return false;
        CMeshProperties* record = world.BoxVehicleRecord("Quad.x");
        for (int i = 0; i < count; ++i) {
            const float x = 100.0f + 50.0f * float(i % 8), y = 100.0f + 50.0f * float(i / 8);
            D3DXMATRIX world;
            D3DXMatrixTranslation(&world, x, y, CTerrain::GetElevation(x, y));
            new CVehicle(&world, record, nullptr);
        }
        return true;
    }

    void Frame()
    {
        world.FrameMove(kDt);
        for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
            v->UpdateDrivingPhysics(1.0f, 0.5f, 0.0f, false);
    }

};

void BM_DrivingPhysicsFrame(benchmark::State& state)
{
    Field field;
    if (!MeasureFrames(state, field, "could not set the field up"))
        return;
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vehicle steps/s"] =
        benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    // A field that stood still would measure nothing: report how fast it drove.
    double speed = 0;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        speed += D3DXVec3Length(v->GetVelocity());
    state.counters["mean speed"] = speed / double(state.range(0));
}

BENCHMARK(BM_DrivingPhysicsFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
