// Simulation time per frame of reconnaissance photos with chips in transfer:
// 100, 300 and 1,000 photos of 160 x 120 pixels on the null device, each with
// its image and four chips still arriving over the shared link, so that
// every photo's update counts every transfer. One frame of 50 ms each
// iteration; the transfers are far from complete when the run ends. Never
// fails on timing.
#include "aircraft/Snapshot.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/gfx/null/NullBackend.h"
#include "platform/win/MessageBox.h"
#include "scene/objects/GameObject.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameSeconds = 0.05f;

void BM_PhotoFrames(benchmark::State& state)
{
    platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 160;
    parameters.BackBufferHeight = 120;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                      &device);
    platform::gfx::GetNullBackend(device)->SetRecording(false);
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CGameObject::RestoreAllDeviceObjects(device);
    auto* camera = new CCamera;
    const int photos = int(state.range(0));
    for (int i = 0; i < photos; ++i) {
        CSnapshot* photo = CSnapshot::Create(camera->GetFieldOfView(), i, -2 - i);
        // Four chips of the big rectangles: about a quarter of the photo each.
        for (int c = 0; photo && c < 4; ++c)
            photo->AddChips(RECT{(c % 2) * 80, (c / 2) * 60, (c % 2) * 80 + 80, (c / 2) * 60 + 60});
    }
    float time = 0;
    for (auto _ : state) {
        time += kFrameSeconds;
        CGameObject::FrameMoveAll(time, kFrameSeconds, 1);
    }
    state.counters["photos"] = CSnapshot::GetCount();
    state.counters["transfers"] = CSnapshot::CountTransfers();
    CGameObject::DeleteAll();
    CGameObject::InvalidateAllDeviceObjects();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::InitAllDeviceObjects(nullptr);
    CGameObject::SetMainWindow(nullptr);
    device->Release();
    d3d->Release();
    platform::gfx::DeviceTestHooks::Reset();
}

BENCHMARK(BM_PhotoFrames)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
