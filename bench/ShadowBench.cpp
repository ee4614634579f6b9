// Stencil shadows of the demo town: re-extruding every building's volume as
// the sun turns (null backend: the extrusion alone; goal: a whole town under
// 2 ms on a core), and frames of the town at 1280 x 720 on OpenGL (Mesa's
// software rasteriser under Xvfb) without shadows, with the sun's, and with
// the sun's and the town lamps'. Run from the repository root after a build;
// never fails on timing.
#include "DemoTown.h"
#include "GlBenchDevice.h"
#include "NullSceneDevice.h"
#include "environment/Light.h"
#include "environment/Lighting.h"
#include "environment/ShadowVolume.h"
#include "platform/win/Application.h"
#include "platform/win/MessageBox.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

namespace {

CCamera* MakeCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at)
{
    D3DXMATRIX view, world;
    const D3DXVECTOR3 up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &view);
    auto* camera = new CCamera;
    camera->SetMatrix(&world);
    camera->UpdateProjectionMatrix();
    return camera;
}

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
    DemoFolder folder;
    if (!folder.ok) {
        state.SkipWithError("no demo town: build first, run from the repository root");
        return;
    }
    platform::MessageBoxService::SetScripted(true);
    NullSceneDevice device;
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownBuildings();
    MakeCamera(D3DXVECTOR3(500, 499, 300), D3DXVECTOR3(500, 500, 24))->BeginRender();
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
    DemoFolder folder;
    if (!folder.ok) {
        state.SkipWithError("no demo town: build first, run from the repository root");
        return;
    }
    platform::MessageBoxService::SetScripted(true);
    GlBenchDevice gl;
    IDirect3DDevice9* device = gl.Get();
    if (!device) {
        state.SkipWithError("no device (OpenGL needs a display)");
        return;
    }
    const int shadows = int(state.range(0)); // 0 none, 1 the sun, 2 the sun and the lamps
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects(device);
    CEllipsoid::RestoreStaticDeviceObjects(device);
    CLight::RestoreStaticDeviceObjects(device);
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownBuildings();
    if (shadows == 2)
        LoadTownElements("Light", &CLight::LoadFromFile);
    CCamera* camera = MakeCamera(D3DXVECTOR3(500, 420, 45), D3DXVECTOR3(500, 500, 24));
    camera->BeginRender();
    device->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
    device->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF6080A0, 1.0f, 0);
        device->BeginScene();
        for (CBuilding* b = CBuilding::GetFirstBuilding(); b; b = b->GetNextBuilding())
            b->Render(device);
        if (shadows)
            CShadowVolume::RenderAll(device);
        device->EndScene();
        gl.PresentAndWait();
    }
    state.counters["lights"] = double(CLight::GetCount());
    CloseScene();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
}

} // namespace

BENCHMARK(BM_ReextrudeTownAsTheSunTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
