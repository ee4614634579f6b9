// Driving-physics steps of 1, 16 and 64 vehicles circling on open ground, on
// the null graphics backend (the step draws nothing). One iteration is one
// frame: the clock advances by 1/500 s and every vehicle takes its step with
// its four wheel updates, contact passes and tyre tracks. Reports frames
// per second for the whole field; never fails on timing.
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "platform/gfx/D3D9.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 500.0f;

struct Field {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "brelmora-vehicle-bench";
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    CMeshProperties* record = nullptr;
    float time = 0;

    bool Create(int count)
    {
        std::filesystem::create_directories(folder / "Models");
        std::filesystem::current_path(folder);
        platform::gfx::DeviceTestHooks::Reset();
        platform::gfx::DeviceTestHooks::Get().backend = platform::gfx::BackendKind::Null;
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 640;
        pp.BackBufferHeight = 480;
        pp.Windowed = TRUE;
        if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0x40, &pp, &device)))
            return false;
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::RestoreAllDeviceObjects(device);
        // Gently rolling ground, so the springs and the contact pass work.
        const auto ground = semgen::MakeGrid(600, 600, 1.0f, [](int x, int y) {
            return float(std::lround(2 * std::sin(x * 0.05) + 2 * std::cos(y * 0.04)));
        });
        if (!semgen::WriteSemFile((folder / "ground.sem").string(), ground) ||
            !CTerrain::OpenDEMfile((folder / "ground.sem").string().c_str()))
            return false;
        WriteBox();
        record = new CMeshProperties("Quad.x");
        record->SetClass(OBJTYPE_VEHICLE);
        for (int i = 0; i < count; ++i) {
            const float x = 100.0f + 50.0f * float(i % 8), y = 100.0f + 50.0f * float(i / 8);
            D3DXMATRIX world;
            D3DXMatrixTranslation(&world, x, y, CTerrain::GetElevation(x, y));
            new CVehicle(&world, record, nullptr);
        }
        return true;
    }

    void WriteBox() const
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "BodyMesh";
        meshgen::XMaterial grey;
        grey.diffuse = {0.5f, 0.5f, 0.5f, 1};
        mesh.materials = {grey};
        meshgen::AddBox(&mesh, {-4, -2, 0}, {4, 2, 3}, 0);
        frame.meshes.push_back(mesh);
        std::ofstream(folder / "Models" / "Quad.x", std::ios::binary) << meshgen::WriteXText({frame});
    }

    void Frame()
    {
        CGameObject::IncrementFrameCount();
        time += kDt;
        CGameObject::FrameMoveAll(time, kDt, 1);
        for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
            v->UpdateDrivingPhysics(1.0f, 0.5f, 0.0f, false);
    }

    void Destroy()
    {
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
        platform::gfx::DeviceTestHooks::Reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

void BM_DrivingPhysicsFrame(benchmark::State& state)
{
    Field field;
    if (!field.Create(int(state.range(0)))) {
        state.SkipWithError("could not set the field up");
        field.Destroy();
        return;
    }
    for (auto _ : state)
        field.Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vehicle steps/s"] =
        benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
    // A field that stood still would measure nothing: report how fast it drove.
    double speed = 0;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        speed += D3DXVec3Length(v->GetVelocity());
    state.counters["mean speed"] = speed / double(state.range(0));
    field.Destroy();
}

BENCHMARK(BM_DrivingPhysicsFrame)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
