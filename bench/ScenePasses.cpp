// Time per object per frame of the update and render passes over 10,000
// trivial objects, and of the collision pass over 1,000 moving objects
// spread over a field so that a few of them touch. The render pass runs on
// the null device, which records nothing here: what is measured is the
// passes themselves.
#include "NullSceneDevice.h"
#include "scene/objects/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

class CTrivial : public CGameObject {
public:
    CTrivial() : CGameObject(0xFFFFFFFF) {}
    void FrameMove() override { GetWorldMatrix()->_41 += GetElapsedTime(); }
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    void InvalidateDeviceObjects() override {}
    void DeleteDeviceObjects() override {}
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override
    {
        GetPosition(&pVolume->vCenter);
        pVolume->fRadius = 1.5f;
        pVolume->vBoxMin = D3DXVECTOR3(-1, -1, -1);
        pVolume->vBoxMax = D3DXVECTOR3(1, 1, 1);
        return true;
    }
};

void MakeObjects(int count, bool moving)
{
    for (int i = 0; i < count; ++i) {
        CTrivial* p = new CTrivial;
        D3DXMatrixTranslation(p->GetWorldMatrix(), static_cast<float>(i % 100) * 2.5f,
                              static_cast<float>(i / 100) * 2.5f, 0);
        if (moving) {
            p->AddToMovingList();
            *p->GetVelocity() = D3DXVECTOR3(1, 0, 0);
        }
    }
}

void BM_FrameMoveAll(benchmark::State& state)
{
    MakeObjects(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        CGameObject::FrameMoveAll(1, 0.01f, 1);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CGameObject::DeleteAll();
}

void BM_RenderAll(benchmark::State& state)
{
    NullSceneDevice device;
    MakeObjects(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        CGameObject::RenderAll(device.Get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CGameObject::DeleteAll();
}

void BM_CollideAll(benchmark::State& state)
{
    MakeObjects(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        CGameObject::CollideAll();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CGameObject::DeleteAll();
}

} // namespace

BENCHMARK(BM_FrameMoveAll)->Arg(10000);
BENCHMARK(BM_RenderAll)->Arg(10000);
BENCHMARK(BM_CollideAll)->Arg(1000);

BENCHMARK_MAIN();
