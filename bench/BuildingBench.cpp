// Procedural buildings: generating the geometry of 1,000 random buildings
// (buildings per second), and frames of the demo town's buildings at
// 1280 x 720 on OpenGL (Mesa's software rasteriser under Xvfb). Run from the
// repository root after a build, which generates the demo's atlas and town.
// Never fails on timing.
#include "BenchApplication.h"
#include "BenchCamera.h"
#include "DemoFolder.h"
#include "DemoTown.h"
#include "GlBenchDevice.h"
#include "buildings/Building.h"
#include "buildings/BuildingMeshWriter.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/math/Random.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBuildings = 1000;

std::vector<BldgDesc> RandomDescriptions()
{
    platform::SRand(19);
    std::vector<BldgDesc> out;
    while (int(out.size()) < kBuildings) {
        BldgDesc d;
        d.Xdim = 2.2f + 3.0f * float(platform::Rand()) / 32768.0f;
        d.Ydim = 2.2f + 3.0f * float(platform::Rand()) / 32768.0f;
        if (CBuilding::GenerateRandomDescription(d))
            out.push_back(d);
    }
    return out;
}

void BM_GenerateBuildingGeometry(benchmark::State& state)
{
    DemoFolder folder("BuildingTextures.xml");
    if (!folder.Entered(state, "demo atlas"))
        return;
    const std::vector<BldgDesc> descriptions = RandomDescriptions();
    std::vector<BUILDINGVERTEX> vertices(CBuilding::kMaxVertices);
    std::vector<WORD> indices(CBuilding::kMaxIndices);
    long long triangles = 0;
    for (auto _ : state) {
        for (BldgDesc d : descriptions) {
            // Counted, then built, as a restore does.
            CBuildingMeshWriter counter;
            BldgDesc counted = d;
            CBuilding::GenerateMesh(counted, counter);
            CBuildingMeshWriter writer(vertices.data(), CBuilding::kMaxVertices, indices.data(),
                                       CBuilding::kMaxIndices);
            CBuilding::GenerateMesh(d, writer);
            triangles += writer.GetWrittenIndexCount() / 3;
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["buildings/s"] = benchmark::Counter(double(kBuildings), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["triangles/building"] =
        double(triangles) / double(kBuildings) / double(state.iterations());
}

void BM_DemoTownFrame(benchmark::State& state)
{
    DemoFolder folder("BuildingTextures.xml");
    GlBenchDevice gl;
    if (!folder.Entered(state, "demo town") || !gl.Ready(state))
        return;
    IDirect3DDevice9* device = gl.Get();
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects(device);
    // The buildings stand on the demo terrain.
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownBuildings();
    // Over the town's south edge, looking north across it.
    CCamera* camera = NewCameraLooking(D3DXVECTOR3(500, 420, 45), D3DXVECTOR3(500, 500, 24));
    camera->BeginRender();
    gl.RunFrames(state, *camera, 0xFF6080A0, [device] {
        for (CBuilding* b = CBuilding::GetFirstBuilding(); b; b = b->GetNextBuilding())
            b->Render(device);
    });
    state.counters["buildings"] = double(CBuilding::GetCount());
    CGameObject::DeleteAll();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
    CTerrain::CloseDEMfile();
}

} // namespace

BENCHMARK(BM_GenerateBuildingGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoTownFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
