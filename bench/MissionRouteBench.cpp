// Route queries on a 20 km mission over the demo terrain (5 m cells, so 4000
// grid units): the point and frame at a distance, and the projection of a
// ground point with a hint window (what a vehicle or an aircraft asks each
// frame) and without one. Reported as queries per second.
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/math/Random.h"
#include "semgen/Shapes.h"
#include "terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kQueries = 1024;

CMission* TwentyKilometreRoute()
{
    static CMission* mission = [] {
        semgen::ElevationGrid grid;
        std::string path = "/tmp/brelmora-bench-missions.sem";
        if (!semgen::MakeShape("demo", &grid) || !semgen::WriteSemFile(path, grid) ||
            !CTerrain::OpenDEMfile(path.c_str()))
            return static_cast<CMission*>(nullptr);
        // Sweeps across the town, one row after another, until 20 km are flown.
        CMission* route = new CMission;
        const float wanted = CTerrain::MetersToGrid(20000.0f);
        float length = 0, lastX = 100, lastY = 100;
        new CWaypoint(lastX, lastY, route);
        for (int row = 0; length < wanted; ++row) {
            float x = row % 2 ? 100.0f : 900.0f;
            float y = 100.0f + 40.0f * static_cast<float>(row);
            float leg = std::hypot(x - lastX, y - lastY);
            if (length + leg > wanted) {
                float f = (wanted - length) / leg;
                x = lastX + f * (x - lastX);
                y = lastY + f * (y - lastY);
                leg = wanted - length;
            }
            new CWaypoint(x, y, route);
            length += leg;
            lastX = x;
            lastY = y;
        }
        route->RebuildSpline();
        return route;
    }();
    return mission;
}

std::vector<float> RandomDistances(float length)
{
    platform::SRand(16);
    std::vector<float> distances(kQueries);
    for (float& d : distances)
        d = length * static_cast<float>(platform::Rand()) / 32768.0f;
    return distances;
}

void Report(benchmark::State& state, const CMission* route)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["metres"] = CTerrain::GridToMeters(route->GetLength());
    state.counters["samples"] = route->GetSampleCount();
}

void BM_PointAtDistance(benchmark::State& state)
{
    CMission* route = TwentyKilometreRoute();
    if (!route) {
        state.SkipWithError("cannot open the demo terrain");
        return;
    }
    std::vector<float> distances = RandomDistances(route->GetLength());
    D3DXVECTOR3 position;
    D3DXMATRIX matrix;
    float height;
    size_t i = 0;
    for (auto _ : state) {
        bool found = route->GetPointAtDistance(distances[i++ % kQueries], &position, &matrix, &height, nullptr);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(matrix);
    }
    Report(state, route);
}
BENCHMARK(BM_PointAtDistance);

// A ground point 10 units beside the route, with the route distance it had
// a moment ago as the hint; window 0 scans every sample instead.
void ProjectBeside(benchmark::State& state, bool bHint)
{
    CMission* route = TwentyKilometreRoute();
    if (!route) {
        state.SkipWithError("cannot open the demo terrain");
        return;
    }
    std::vector<float> distances = RandomDistances(route->GetLength());
    std::vector<D3DXVECTOR3> points(kQueries);
    for (int k = 0; k < kQueries; ++k) {
        route->GetPositionAtDistance(distances[k], &points[k]);
        points[k].x += 10.0f;
    }
    float along, cross;
    size_t i = 0;
    for (auto _ : state) {
        size_t k = i++ % kQueries;
        float hint = bHint ? distances[k] : -1.0f;
        int flags = route->ProjectOntoRoute(points[k].x, points[k].y, &along, &cross, hint, -1.0f);
        benchmark::DoNotOptimize(flags);
        benchmark::DoNotOptimize(along);
    }
    Report(state, route);
}

void BM_ProjectWithHintWindow(benchmark::State& state) { ProjectBeside(state, true); }
BENCHMARK(BM_ProjectWithHintWindow);

void BM_ProjectFullScan(benchmark::State& state) { ProjectBeside(state, false); }
BENCHMARK(BM_ProjectFullScan);

} // namespace

BENCHMARK_MAIN();
