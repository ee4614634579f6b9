// Particle systems: filling a 2500-particle buffer, the processor's cost of
// one system per frame on the null device (for 50 and 2500 particles, which
// should cost the same), and frames of 1, 16 and 64 systems of 2500 particles
// at 1280 x 720 on OpenGL (Mesa's software rasteriser under Xvfb). Run from
// the repository root after a build, which draws the demo's particle
// texture. Never fails on timing.
#include "NullSceneDevice.h"
#include "environment/ParticleSystem.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/math/Random.h"
#include "platform/win/Application.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kParticles = CParticleSystemType::kMaxParticles;

// The demo folder holds the particle texture.
struct DemoFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    bool ok = std::filesystem::exists("data/demo/Particle/Particle.tga");
    DemoFolder()
    {
        if (ok)
            std::filesystem::current_path("data/demo");
    }
    ~DemoFolder() { std::filesystem::current_path(previous); }
};

// A cyclical type of the given size named "Bench.par", its texture and
// particles made on the current device.
CParticleSystemType* BenchType(int nParticles)
{
    auto* t = new CParticleSystemType;
    t->SetName("Bench.par");
    t->NumParticles = nParticles;
    t->MinVelocity = {-1, -1, 1}, t->MaxVelocity = {1, 1, 3};
    t->MaxLifespan = 2, t->MinStartSize = 0.5f, t->MaxStartSize = 1;
    CParticleSystem::LoadTypeTexture(t, (CParticleSystem::GetParticleFolder() + "\\Particle.tga").c_str());
    CParticleSystem::CreateTypeVertexBuffer(t);
    return t;
}

// count systems in a row across the view, 30 units ahead of the camera.
void MakeSystems(int count)
{
    const D3DXVECTOR3 still(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const D3DXVECTOR3 at(float(i % 16) * 2.0f - 15.0f, 30, float(i / 16) * 3.0f - 4.0f);
        new CParticleSystem(&at, &still, 1.0f, "Bench.par");
    }
}

CCamera* LookNorth()
{
    D3DXMATRIX view, world;
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 1, 0), up(0, 0, 1);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &view);
    auto* camera = new CCamera;
    camera->SetMatrix(&world);
    camera->UpdateProjectionMatrix();
    camera->BeginRender();
    return camera;
}

void Clear()
{
    CParticleSystem::DeleteAll();
    CParticleSystem::InvalidateStaticDeviceObjects();
    CCamera::DeleteAll();
    CGameObject::DeleteAll();
}

void BM_FillParticleBuffer(benchmark::State& state)
{
    CParticleSystemType t;
    t.NumParticles = kParticles;
    t.SphericalDistribution = 1;
    std::vector<PARTICLEVERTEX> vertices(kParticles);
    platform::SRand(5);
    for (auto _ : state) {
        CParticleSystem::FillParticles(&t, vertices.data());
        benchmark::DoNotOptimize(vertices.data());
    }
}

void BM_ParticleSystemProcessorCost(benchmark::State& state)
{
    DemoFolder folder;
    if (!folder.ok) {
        state.SkipWithError("no particle texture: build first, run from the repository root");
        return;
    }
    NullSceneDevice device;
    CParticleSystem::RestoreStaticDeviceObjects(device.Get());
    BenchType(int(state.range(1)));
    MakeSystems(int(state.range(0)));
    LookNorth();
    for (auto _ : state) {
        for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem()) {
            p->Render(device.Get());
            p->RenderTransparent(device.Get());
        }
    }
    state.counters["systems"] = double(state.range(0));
    state.counters["per system"] = benchmark::Counter(double(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    Clear();
}

void BM_ParticleFrame(benchmark::State& state)
{
    DemoFolder folder;
    if (!folder.ok) {
        state.SkipWithError("no particle texture: build first, run from the repository root");
        return;
    }
    platform::gfx::DeviceTestHooks::Reset();
    platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::OpenGL;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 1280;
    pp.BackBufferHeight = 720;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &device))) {
        d3d->Release();
        state.SkipWithError("no device (OpenGL needs a display)");
        return;
    }
    D3DSURFACE_DESC backBuffer{};
    backBuffer.Width = 1280, backBuffer.Height = 720;
    CGameObject::SetBackBufferDesc(&backBuffer);
    CGameObject::RestoreAllDeviceObjects(device);
    CParticleSystem::RestoreStaticDeviceObjects(device);
    BenchType(kParticles);
    MakeSystems(int(state.range(0)));
    CCamera* camera = LookNorth();
    device->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
    device->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        device->BeginScene();
        for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem())
            p->RenderTransparent(device);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Waits for the frame, so the time includes the drawing.
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        device->CreateOffscreenPlainSurface(1280, 720, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        device->GetRenderTargetData(back, copy);
        copy->Release();
        back->Release();
    }
    state.counters["particles/s"] = benchmark::Counter(double(state.range(0)) * kParticles,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    Clear();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetBackBufferDesc(nullptr);
    device->Release();
    d3d->Release();
}

} // namespace

BENCHMARK(BM_FillParticleBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleSystemProcessorCost)->Args({1, 50})->Args({1, kParticles})->Args({64, 50})->Args({64, kParticles})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
