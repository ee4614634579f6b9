// Seconds per mission analysis of a route 10,000 grid units long with 16
// aircraft in an array, over gently rolling ground, on the null device with
// the demo's aircraft model. The route runs back and forth across a
// terrain of 1000 x 1000 units. The goal is under a second a run. Run from
// the repository root or data/demo after a build; never fails on timing.
#include "NullSceneDevice.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "app/services/Timer.h"
#include "mission/Mission.h"
#include "platform/time/Clock.h"
#include "scene/meshes/MeshProperties.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kAircraft = 16;

// Runs of 900 units joined by steps of 100, until 10,000 units are laid.
CMission* BackAndForth()
{
    const std::string path = "/tmp/brelmora-bench-analysis.mis";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Aircraft=\"" << kAircraft
        << "\" Flags=\"0\">";
    float y = 50, length = 0;
    bool east = true;
    auto point = [&](float x, float at) {
        out << "<Waypoint Xcoord=\"" << x << "\" Ycoord=\"" << at
            << "\" MetersAboveTerrain=\"150\" FormationType=\"0\" FormationSpacing=\"30\"/>";
    };
    point(50, y);
    while (length < 10000) {
        point(east ? 950.0f : 50.0f, y);
        length += 900;
        y += 100;
        point(east ? 950.0f : 50.0f, y);
        length += 100;
        east = !east;
    }
    out << "</Mission>\n";
    out.close();
    return new CMission(path.c_str());
}

void BM_AnalyzeMission(benchmark::State& state)
{
    if (std::filesystem::exists("data/demo"))
        std::filesystem::current_path("data/demo");
    if (!std::filesystem::exists("Models/DroneAircraft.x")) {
        state.SkipWithError("no demo models: build first, and run from the repository root");
        return;
    }
    const std::string terrain = "/tmp/brelmora-bench-analysis.sem";
    const semgen::ElevationGrid grid = semgen::MakeGrid(1001, 1001, 10.0f, [](int x, int y) {
        return 100.0f + 40.0f * std::sin(float(x) * 0.02f) * std::cos(float(y) * 0.015f);
    });
    if (!semgen::WriteSemFile(terrain, grid) || !CTerrain::OpenDEMfile(terrain.c_str())) {
        state.SkipWithError("the terrain does not open");
        return;
    }
    platform::SteppedClock::Enable();
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    auto* master = new CTimer;
    CMeshProperties::LoadFile("DroneAircraft");
    NullSceneDevice device;
    CMission* mission = BackAndForth();
    CMission::MakeCurrent(mission);
    for (auto _ : state)
        CFlight::AnalyzeMission();
    state.counters["route_units"] = mission->GetLength();
    state.counters["aircraft"] = kAircraft;
    CMission::MakeCurrent(nullptr);
    CMission::DeleteAll(-1);
    CGameObject::DeleteAll();
    delete master;
    CTerrain::CloseDEMfile();
    // Written back as it was read, after the device has let go of the mesh.
    CMeshProperties::DeleteAll();
    std::remove(terrain.c_str());
}
BENCHMARK(BM_AnalyzeMission)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
