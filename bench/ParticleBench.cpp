// Particle systems: filling a 2500-particle buffer, the processor's cost of
// one system per frame on the null device (for 50 and 2500 particles, which
// should cost the same), and frames of 1, 16 and 64 systems of 2500 particles
// at 1280 x 720 on OpenGL (Mesa's software rasteriser under Xvfb). Run from
// the repository root after a build, which draws the demo's particle
// texture. Never fails on timing.
#include "BenchApplication.h"
#include "BenchCamera.h"
#include "DemoFolder.h"
#include "GlBenchDevice.h"
#include "NullSceneDevice.h"
#include "environment/ParticleSystem.h"
#include "platform/math/Random.h"
#include "view/Camera.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kParticles = CParticleSystemType::kMaxParticles;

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
    CCamera* camera = NewCameraLooking(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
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
    DemoFolder folder("Particle/Particle.tga");
    if (!folder.Entered(state, "particle texture"))
        return;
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
    GlBenchDevice gl;
    DemoFolder folder("Particle/Particle.tga");
    if (!gl.Ready(state) || !folder.Entered(state, "particle texture"))
        return;
    IDirect3DDevice9* device = gl.Get();
    D3DSURFACE_DESC backBuffer{};
    backBuffer.Width = GlBenchDevice::kWidth, backBuffer.Height = GlBenchDevice::kHeight;
    CGameObject::SetBackBufferDesc(&backBuffer);
    CGameObject::RestoreAllDeviceObjects(device);
    CParticleSystem::RestoreStaticDeviceObjects(device);
    BenchType(kParticles);
    MakeSystems(int(state.range(0)));
    gl.RunFrames(state, *LookNorth(), 0xFF203040, [device] {
        for (CParticleSystem* p = CParticleSystem::GetFirstParticleSystem(); p; p = p->GetNextParticleSystem())
            p->RenderTransparent(device);
    });
    state.counters["particles/s"] = benchmark::Counter(double(state.range(0)) * kParticles,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    Clear();
    CGameObject::DeleteAllDeviceObjects();
    CGameObject::RestoreAllDeviceObjects(nullptr);
    CGameObject::SetBackBufferDesc(nullptr);
}

} // namespace

BENCHMARK(BM_FillParticleBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleSystemProcessorCost)->Args({1, 50})->Args({1, kParticles})->Args({64, 50})->Args({64, kParticles})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
