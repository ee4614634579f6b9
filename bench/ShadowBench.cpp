// Stencil shadows of the demo town: re-extruding every building's volume as
// the sun turns (null backend: the extrusion alone; goal: a whole town under
// 2 ms on a core), and frames of the town at 1280 x 720 on OpenGL (Mesa's
// software rasteriser under Xvfb) without shadows, with the sun's, and with
// the sun's and the town lamps'. Run from the repository root after a build;
// never fails on timing.
#include "BenchApplication.h"
#include "BenchCamera.h"
#include "DemoFolder.h"
#include "DemoTown.h"
#include "GlBenchDevice.h"
#include "NullSceneDevice.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ShadowVolume.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

namespace {

void CloseScene()
{
    CLight::DeleteAll();
    CCamera::DeleteAll();
    CGameObject::DeleteAll();
    CShadowVolume::InvalidateStaticDeviceObjects();
    CLight::InvalidateStaticDeviceObjects();
    CEllipsoid::InvalidateStaticDeviceObjects();
    CTerrain::CloseDEMfile();
}

void BM_ReextrudeTownAsTheSunTurns(benchmark::State& state)
{
    DemoFolder folder("BuildingTextures.xml");
    if (!folder.Entered(state, "demo town"))
        return;
    platform::MessageBoxService::SetScripted(true);
    NullSceneDevice device;
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownBuildings();
    NewCameraLooking(D3DXVECTOR3(500, 499, 300), D3DXVECTOR3(500, 500, 24))->BeginRender();
    CShadowVolume::RenderAll(device.Get());
    for (auto _ : state) {
        MatrixRotateWorldAxes(GetLightDirectionMatrix(), 0, 0, 0.01f);
        CShadowVolume::RenderAll(device.Get());
    }
    int ready = 0;
    for (CShadowVolume* p = CShadowVolume::GetFirst(); p; p = p->GetNextVolume())
        ready += p->IsReady();
    state.counters["volumes"] = double(ready);
    CloseScene();
    CGameObject::SetMainWindow(nullptr);
}

void BM_TownFrame(benchmark::State& state)
{
    DemoFolder folder("BuildingTextures.xml");
    if (!folder.Entered(state, "demo town"))
        return;
    platform::MessageBoxService::SetScripted(true);
    GlBenchDevice gl;
    if (!gl.Ready(state))
        return;
    IDirect3DDevice9* device = gl.Get();
    const int shadows = int(state.range(0)); // 0 none, 1 the sun, 2 the sun and the lamps
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects(device);
    CEllipsoid::RestoreStaticDeviceObjects(device);
    CLight::RestoreStaticDeviceObjects(device);
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownBuildings();
    if (shadows == 2)
        LoadTownElements("Light", &CLight::LoadFromFile);
    CCamera* camera = NewCameraLooking(D3DXVECTOR3(500, 420, 45), D3DXVECTOR3(500, 500, 24));
    camera->BeginRender();
    gl.RunFrames(state, *camera, 0xFF6080A0, [device, shadows] {
        for (CBuilding* b = CBuilding::GetFirstBuilding(); b; b = b->GetNextBuilding())
            b->Render(device);
        if (shadows)
            CShadowVolume::RenderAll(device);
    });
    state.counters["lights"] = double(CLight::GetCount());
    CloseScene();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
}

} // namespace

BENCHMARK(BM_ReextrudeTownAsTheSunTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
