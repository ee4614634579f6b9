// Frames of a scene of 2,000 textured, lit meshes drawn through the Mesh
// effect at 1280 x 720: on OpenGL (Mesa's software rasteriser under Xvfb)
// and on the null backend, which measures the simulation side of a draw.
// Reports frame time and draws per frame; never fails on timing.
#include "BenchApplication.h"
#include "GlBenchDevice.h"
#include "platform/gfx/effects/D3DXEffectFunctions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// RunScene creates a Scene on the chosen backend and times its Frame method. Create fills one box
// mesh, one texture and one effect, and has to succeed before Frame may run. Frame binds these
// once, then draws the same box kMeshes times, changing just the matrices between draws. The
// destructor unbinds and releases what Create made while the device is still alive.
constexpr int kMeshes = 2000;

// Has to agree with the 0x112 vertex format given to CreateVertexBuffer and SetFVF; its size is
// also the stream stride.
struct MeshVertex {
    float x, y, z, nx, ny, nz, u, v;
};

struct Scene {
    // Must stay declared above device, whose initializer calls bench.Get(); members are
    // initialized in order of declaration.
    GlBenchDevice bench;
    IDirect3DDevice9* device = bench.Get();
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* texture = nullptr;
    ID3DXEffect* effect = nullptr;

    explicit Scene(platform::gfx::BackendKind backend) : bench(backend) {}

    // Returns false without a device or when the effect cannot be created. The pointers start out
    // null, so the destructor can clean up after either exit.
    bool Create()
    {
        if (!device)
            return false;
        MakeBox();
        // Zero levels asks for the full mip chain, seven levels from 64 x 64 down to 1 x 1, which
        // is why the loop below fills each level.
        device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
            D3DLOCKED_RECT locked;
            D3DSURFACE_DESC desc;
            texture->GetLevelDesc(level, &desc);
            texture->LockRect(level, &locked, nullptr, 0);
            for (UINT i = 0; i < desc.Width * desc.Height; ++i)
                static_cast<D3DCOLOR*>(locked.pBits)[i] = (i & 1) ? 0xFFC0A080 : 0xFF406080;
            texture->UnlockRect(level);
        }
        return SUCCEEDED(D3DXCreateEffectFromResourceA(device, nullptr, MAKEINTRESOURCEA(962), nullptr, nullptr, 0,
            nullptr, &effect, nullptr));
    }

    // Builds 24 vertices and 36 indices, the counts Frame's draw call relies on. Faces do not
    // share corners, since each corner needs the normal and texture coordinates of its own face.
    void MakeBox()
    {
        std::vector<MeshVertex> v;
        std::vector<WORD> i;
        const float n[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        for (const auto& face : n) {
            const WORD base = WORD(v.size());
            for (int corner = 0; corner < 4; ++corner) {
                const float a = (corner & 1) ? 1.0f : -1.0f, b = (corner & 2) ? 1.0f : -1.0f;
                float p[3];
                // The axis the face looks along takes the face's own sign; the other two take a
                // and b in turn. For face {0, 0, -1}, corner 1 has a = 1 and b = -1, which gives
                // (1, -1, -1).
                for (int k = 0; k < 3; ++k)
                    p[k] = face[k] != 0 ? face[k] : (k == (face[0] != 0 ? 1 : 0) ? a : b);
                v.push_back({p[0], p[1], p[2], face[0], face[1], face[2], (a + 1) / 2, (b + 1) / 2});
            }
            // Two triangles that share the edge between corners 1 and 2; the second face, with
            // base 4, gets 4, 5, 6 and 6, 5, 7.
            for (WORD k : {0, 1, 2, 2, 1, 3})
                i.push_back(WORD(base + k));
        }
        device->CreateVertexBuffer(UINT(v.size() * sizeof(MeshVertex)), D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED,
            &vertices, nullptr);
        device->CreateIndexBuffer(UINT(i.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices,
            nullptr);
        void* data = nullptr;
        // A size of zero locks the whole buffer.
        vertices->Lock(0, 0, &data, 0);
        std::copy(v.begin(), v.end(), static_cast<MeshVertex*>(data));
        vertices->Unlock();
        indices->Lock(0, 0, &data, 0);
        std::copy(i.begin(), i.end(), static_cast<WORD*>(data));
        indices->Unlock();
    }

    void Frame()
    {
        D3DXMATRIX view, projection, world, worldView, worldViewProj, inverse;
        const D3DXVECTOR3 eye(0, -60, 40), at(0, 0, 0), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.785f, 1280.0f / 720.0f, 1.0f, 1000.0f);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6080A0, 1.0f, 0);
        device->BeginScene();
        device->SetFVF(0x112);
        device->SetStreamSource(0, vertices, 0, sizeof(MeshVertex));
        device->SetIndices(indices);
        device->SetTexture(0, texture);
        const D3DXVECTOR4 light(0.3f, 0.5f, -0.8f, 0), diffuse(0.8f, 0.8f, 0.8f, 1), ambient(0.2f, 0.2f, 0.2f, 1);
        effect->SetVector("vecLight", &light);
        effect->SetVector("TotalDiffuse", &diffuse);
        effect->SetVector("TotalAmbient", &ambient);
        effect->SetTechnique("Default_2_0");
        UINT passes = 0;
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        for (int mesh = 0; mesh < kMeshes; ++mesh) {
            // Lays the boxes out in 40 rows of 50, from (-62.5, -50) for mesh 0 to (60, 47.5) for
            // mesh 1999. The boxes are 2 wide, so a step of 2.5 leaves gaps of 0.5.
            D3DXMatrixTranslation(&world, float(mesh % 50 - 25) * 2.5f, float(mesh / 50 - 20) * 2.5f, 0);
            // D3DX multiplies row vectors from the left, so the world matrix comes first and the
            // projection last.
            worldView = world * view;
            worldViewProj = worldView * projection;
            D3DXMatrixInverse(&inverse, nullptr, &world);
            effect->SetMatrix("matWorld", &world);
            effect->SetMatrix("matWorldView", &worldView);
            effect->SetMatrix("matWorldViewProj", &worldViewProj);
            effect->SetMatrix("matInverseWorld", &inverse);
            // Parameters set inside a pass reach the device only through this call; without it the
            // box would be drawn with matrices from before.
            effect->CommitChanges();
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
        }
        effect->EndPass();
        effect->End();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // Unbinds the texture and buffers before releasing them, so the device is not left set to
    // objects that are gone. The body runs before bench is destroyed, so device is still valid
    // here.
    ~Scene()
    {
        if (effect)
            effect->Release();
        if (device) {
            device->SetTexture(0, nullptr);
            device->SetStreamSource(0, nullptr, 0, 0);
            device->SetIndices(nullptr);
        }
        for (auto* object : {static_cast<platform::gfx::RefCounted*>(texture), static_cast<platform::gfx::RefCounted*>(vertices),
                 static_cast<platform::gfx::RefCounted*>(indices)})
            if (object)
                object->Release();
    }
};

void RunScene(benchmark::State& state, platform::gfx::BackendKind backend)
{
    Scene scene(backend);
    if (!scene.Create()) {
        state.SkipWithError("no device (OpenGL needs a display)");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        // Frame times include the drawing.
        if (backend == platform::gfx::BackendKind::OpenGL)
            scene.bench.WaitForFrame();
    }
    state.counters["draws_per_frame"] = kMeshes;
    // The library divides the iteration count by the elapsed time: wall time for the OpenGL run
    // because of UseRealTime, processor time for the null backend.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SceneOnOpenGL(benchmark::State& state)
{
    RunScene(state, platform::gfx::BackendKind::OpenGL);
}

void BM_SceneOnNullBackend(benchmark::State& state)
{
    RunScene(state, platform::gfx::BackendKind::Null);
}

// Wall time also counts waiting and work on other threads, which the main thread's processor time
// would miss.
BENCHMARK(BM_SceneOnOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SceneOnNullBackend)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
