// One frame of a race on the demo circuit's shape (twelve gates on a circle
// of radius 120): 4, 8 and 16 bots drive themselves through the gates with
// the full driving physics, and the collision pass runs between them, on
// the null graphics backend. One iteration is one frame of 1/60 s. Reports
// microseconds per frame; never fails on timing.
#include "NullSceneDevice.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"
#include "vehicles/Vehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Race {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "brelmora-race-bench";
    std::unique_ptr<NullSceneDevice> device;
    float time = 0;

    bool Create(int count)
    {
        std::filesystem::create_directories(folder / "Models");
        std::filesystem::current_path(folder);
        device = std::make_unique<NullSceneDevice>();
        if (!device->Get())
            return false;
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        CGameObject::SetGameMode(0);
        const auto ground = semgen::MakeGrid(401, 401, 1.0f, [](int, int) { return 0.0f; });
        if (!semgen::WriteSemFile((folder / "ground.sem").string(), ground) ||
            !CTerrain::OpenDEMfile((folder / "ground.sem").string().c_str()))
            return false;
        CMission* course = Circuit();
        CMeshProperties* record = Record();
        // Rows of four, 12 apart across the course and 12 further ahead.
        for (int i = 0; i < count; ++i) {
            const D3DXVECTOR2 grid(12.0f + 12.0f * float(i / 4), -18.0f + 12.0f * float(i % 4));
            auto* v = new CVehicle(course->GetFirstWaypoint()->GetWorldMatrix(), record, &grid);
            v->AssignRaceCourse(course);
        }
        // Past the start, so the field is spread out and racing.
        for (int n = 0; n < 300; ++n)
            Frame();
        return true;
    }

    static CMission* Circuit()
    {
        auto* course = new CMission;
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 6.2831855f / 12;
            (new CWaypoint(200 + 120 * std::cos(a), 200 + 120 * std::sin(a), course))->SetMetersAboveTerrain(0);
        }
        course->SetFlags(course->GetFlags() | CMission::kFlagLoop);
        course->RebuildSpline();
        CMission::MakeCurrent(course);
        return course;
    }

    CMeshProperties* Record() const
    {
        meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
        meshgen::XMesh mesh;
        mesh.name = "BodyMesh";
        meshgen::XMaterial grey;
        grey.diffuse = {0.5f, 0.5f, 0.5f, 1};
        mesh.materials = {grey};
        meshgen::AddBox(&mesh, {-4, -2, 0}, {4, 2, 3}, 0);
        frame.meshes.push_back(mesh);
        std::ofstream(folder / "Models" / "Racer.x", std::ios::binary) << meshgen::WriteXText({frame});
        auto* record = new CMeshProperties("Racer.x");
        record->SetClass(OBJTYPE_VEHICLE);
        return record;
    }

    void Frame()
    {
        CGameObject::IncrementFrameCount();
        time += kDt;
        CGameObject::FrameMoveAll(time, kDt, 1);
        CGameObject::CollideAll();
    }

    void Destroy()
    {
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        CGameObject::SetGameMode(1);
        device.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
};

void BM_RaceFieldFrame(benchmark::State& state)
{
    Race race;
    if (!race.Create(int(state.range(0)))) {
        state.SkipWithError("could not set the race up");
        race.Destroy();
        return;
    }
    for (auto _ : state)
        race.Frame();
    // A race that stood still would measure nothing: report its laps.
    int laps = 0;
    for (CVehicle* v = CVehicle::GetFirst(); v; v = v->GetNext())
        laps += v->GetLapCount();
    state.counters["laps"] = laps;
    race.Destroy();
}

BENCHMARK(BM_RaceFieldFrame)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
