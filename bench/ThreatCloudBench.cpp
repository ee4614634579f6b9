// One threat cloud on 10 x 10 and 20 x 20 street grids, on the null device:
// making it (the spread over the whole network, the strips with their
// costs and their vertex buffers) and one frame of its update (the spread
// advanced and every strip's shade written into its buffer). The goal for
// a frame on the 20 x 20 grid is under 1 ms on one core.
#include "NullSceneDevice.h"
#include "StreetGrid.h"

#include "routing/DijkstraNetwork.h"
#include "routing/Street.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CloudConstruction(benchmark::State& state)
{
    NullSceneDevice device;
    LayOutStreetGrid(int(state.range(0)), false);
    for (auto _ : state) {
        auto* cloud = new CDijkstraNetwork(CStreet::GetFirst(), 0, 1.0f);
        benchmark::DoNotOptimize(cloud->GetHighestCost());
        delete cloud;
    }
    ClearStreetGrid();
}

void BM_CloudFrame(benchmark::State& state)
{
    NullSceneDevice device;
    LayOutStreetGrid(int(state.range(0)), false);
    auto* cloud = new CDijkstraNetwork(CStreet::GetFirst(), 0, 1.0f);
    size_t vertices = 0;
    for (const CLOUDSTRIP& strip : cloud->GetCloudStrips())
        vertices += size_t(strip.nVertexCount);
    // Sets the frame's elapsed time the cloud reads: 1/30 s.
    CGameObject::FrameMoveAll(0.0f, 1.0f / 30, 1.0f);
    int frames = 0;
    for (auto _ : state) {
        cloud->FrameMove();
        // Start the spread again now and then, so that most frames shade a
        // front that is still moving.
        if (++frames % 600 == 0)
            cloud->SetTimeOffset(0);
        benchmark::DoNotOptimize(cloud->GetSpreadRadius());
    }
    state.counters["strip_vertices"] = double(vertices);
    delete cloud;
    ClearStreetGrid();
}

} // namespace

BENCHMARK(BM_CloudConstruction)->Arg(10)->Arg(20)->ArgName("k")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloudFrame)->Arg(10)->Arg(20)->ArgName("k")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
