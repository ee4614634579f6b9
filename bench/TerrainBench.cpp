// The terrain on the town-sized demo terrain:
// - ground-height queries with normals, and a count of heap allocations made
//   while querying (it must stay 0: the query runs a hundred times per frame
//   from all over the program);
// - the footprint update and tile reassignment along a scripted flight (time
//   per update, tiles moved per update), with and without the mesh cache;
// - opening the terrain with its mesh cache (time, and the cache's memory);
// - frames of the terrain alone at 1280 x 720 on OpenGL (Mesa's software
//   rasteriser under Xvfb; skipped without a display).
// Reports figures; never fails on timing.
#include "BenchApplication.h"
#include "GlBenchDevice.h"
#include "platform/math/Random.h"
#include "semgen/SemWriter.h"
#include "semgen/Shapes.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

const char* kDemoPath = "/tmp/brelmora-bench-demo.sem";

bool OpenDemoTerrain()
{
    static bool written = [] {
        semgen::ElevationGrid grid;
        return semgen::MakeShape("demo", &grid) && semgen::WriteSemFile(kDemoPath, grid);
    }();
    if (!written)
        return false;
    return CTerrain::GetDEMFileName() || CTerrain::OpenDEMfile(kDemoPath);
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

// A device of the given backend with a 1280 x 720 back buffer, made the
// scene objects' device.
struct Device {
    GlBenchDevice bench;
    IDirect3DDevice9* device = bench.Get();

    explicit Device(platform::gfx::BackendKind backend) : bench(backend)
    {
        CGameObject::RestoreAllDeviceObjects(device);
    }
    ~Device()
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::InitAllDeviceObjects(nullptr);
    }
};

// Where the scripted flight is after a number of steps: a wide circle over
// the town, 60 units above the ground, looking ahead and down.
void FlightFrame(int step, D3DXMATRIX* pFrame)
{
    const float angle = step * 0.004f;
    const float x = 500 + 300 * std::cos(angle), y = 500 + 300 * std::sin(angle);
    const D3DXVECTOR3 eye(x, y, CTerrain::GetElevation(x, y) + 60);
    const D3DXVECTOR3 forward(-std::sin(angle) * 0.9f, std::cos(angle) * 0.9f, -0.44f);
    D3DXVECTOR3 right, up, f;
    D3DXVec3Normalize(&f, &forward);
    const D3DXVECTOR3 z(0, 0, 1);
    D3DXVec3Cross(&right, &f, &z);
    D3DXVec3Normalize(&right, &right);
    D3DXVec3Cross(&up, &right, &f);
    *pFrame = D3DXMATRIX(right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, f.x, f.y, f.z, 0, eye.x, eye.y,
                         eye.z, 1);
}

void BM_FootprintAlongFlight(benchmark::State& state)
{
    CTerrain::CloseDEMfile();
    CTerrain::SetMeshCacheOption(int(state.range(0)));
    Device device(platform::gfx::BackendKind::Null);
    if (!OpenDemoTerrain()) {
        state.SkipWithError("cannot open the demo terrain");
        return;
    }
    CCamera* camera = new CCamera;
    camera->UpdateProjectionMatrix();
    int step = 0;
    long moved = 0;
    std::vector<RECT> before;
    for (auto _ : state) {
        state.PauseTiming();
        before.clear();
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
            before.push_back(*p->GetBlock());
        D3DXMATRIX frame;
        FlightFrame(step++, &frame);
        *camera->GetWorldMatrix() = frame;
        state.ResumeTiming();
        CTerrain::UpdateViewFootprint(camera);
        state.PauseTiming();
        int i = 0;
        for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile(), ++i)
            moved += p->GetBlock()->left != before[i].left || p->GetBlock()->top != before[i].top;
        state.ResumeTiming();
    }
    state.counters["tiles_moved_per_update"] = double(moved) / double(state.iterations());
    state.counters["cached"] = double(CTerrain::IsMeshCacheBuilt());
    CTerrain::CloseDEMfile();
    CTerrain::SetMeshCacheOption(1);
}
BENCHMARK(BM_FootprintAlongFlight)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_OpenWithMeshCache(benchmark::State& state)
{
    Device device(platform::gfx::BackendKind::Null);
    CTerrain::CloseDEMfile();
    for (auto _ : state) {
        if (!OpenDemoTerrain()) {
            state.SkipWithError("cannot open the demo terrain");
            return;
        }
        state.PauseTiming();
        CTerrain::CloseDEMfile();
        state.ResumeTiming();
    }
    OpenDemoTerrain();
    // Per cached block: its elevation table with the ring and its vertices.
    const double perBlock = (CTerrain::kBlockSize + 3.0) * (CTerrain::kBlockSize + 3.0) * sizeof(float) +
                            (CTerrain::kBlockSize + 1.0) * (CTerrain::kBlockSize + 1.0) * sizeof(TERRAINVERTEX);
    state.counters["cached_blocks"] = CTerrain::GetCachedBlockCount();
    state.counters["cache_MiB"] = CTerrain::GetCachedBlockCount() * perBlock / (1024.0 * 1024.0);
    CTerrain::CloseDEMfile();
}
BENCHMARK(BM_OpenWithMeshCache)->Unit(benchmark::kMillisecond);

void BM_TerrainFrameOnOpenGL(benchmark::State& state)
{
    Device device(platform::gfx::BackendKind::OpenGL);
    if (!device.bench.Ready(state))
        return;
    IDirect3DDevice9* d = device.device;
    d->SetRenderState(D3DRS_LIGHTING, TRUE);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    CTerrain::CloseDEMfile();
    if (!OpenDemoTerrain()) {
        state.SkipWithError("cannot open the demo terrain");
        return;
    }
    D3DXVECTOR3 centre;
    CCamera::SetHomePoint(CTerrain::GetCenterPoint(&centre));
    CCamera* camera = new CCamera;
    camera->UpdateProjectionMatrix();
    camera->MoveToHomeView();
    int tiles = 0;
    for (CTerrain* p = CTerrain::GetFirstTile(); p; p = p->GetNextTile())
        tiles += (p->GetFlags() & CTerrain::kFlagDrawn) ? 1 : 0;
    IDirect3DSurface9* pixel = nullptr;
    d->CreateOffscreenPlainSurface(1280, 720, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pixel, nullptr);
    for (auto _ : state) {
        CGameObject::IncrementFrameCount();
        d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF4060A0, 1.0f, 0);
        d->BeginScene();
        CGameObject::RenderAll(d);
        d->EndScene();
        // Reading a pixel waits until the rasteriser has finished the frame.
        IDirect3DSurface9* backBuffer = nullptr;
        d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
        d->GetRenderTargetData(backBuffer, pixel);
        backBuffer->Release();
    }
    pixel->Release();
    state.counters["tiles_drawn"] = tiles;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    CTerrain::CloseDEMfile();
}
BENCHMARK(BM_TerrainFrameOnOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
