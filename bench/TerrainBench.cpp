// Ground-height queries with normals on the town-sized demo terrain, and a
// count of heap allocations made while querying (it must stay 0: the query
// runs a hundred times per frame from all over the program).
#include "platform/math/Random.h"
#include "semgen/Shapes.h"
#include "terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

bool OpenDemoTerrain()
{
    static bool opened = [] {
        semgen::ElevationGrid grid;
        std::string path = "/tmp/brelmora-bench-demo.sem";
        return semgen::MakeShape("demo", &grid) && semgen::WriteSemFile(path, grid) &&
               CTerrain::OpenDEMfile(path.c_str());
    }();
    return opened;
}

void BM_GroundHeightWithNormal(benchmark::State& state)
{
    if (!OpenDemoTerrain()) {
        state.SkipWithError("cannot open the demo terrain");
        return;
    }
    constexpr int kPoints = 4096;
    static float xs[kPoints], ys[kPoints];
    platform::SRand(7);
    for (int i = 0; i < kPoints; ++i) {
        xs[i] = platform::Rand() * (1001.0f / 32768.0f);
        ys[i] = platform::Rand() * (1001.0f / 32768.0f);
    }
    D3DXVECTOR3 normal;
    long allocationsBefore = g_allocations;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTerrain::GetElevation(xs[i], ys[i], &normal));
        benchmark::DoNotOptimize(normal);
        i = (i + 1) & (kPoints - 1);
    }
    state.counters["allocations"] = static_cast<double>(g_allocations - allocationsBefore);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundHeightWithNormal);

} // namespace

BENCHMARK_MAIN();
