// Simulation time per frame with 16 flights of 16 aircraft (256 aircraft)
// in formation on a looping route over the demo terrain, on the null
// device with the demo's aircraft model: the update pass alone, one frame of
// 50 ms of flight time each iteration; then the same with navigation,
// reports, bidding, turbulence, ellipsoids and RF sources at work. Run from the repository root or
// data/demo after a build; never fails on timing.
#include "NullSceneDevice.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "app/services/Timer.h"
#include "mission/Mission.h"
#include "mission/RFSource.h"
#include "mission/Waypoint.h"
#include "platform/time/Clock.h"
#include "scene/meshes/MeshProperties.h"
#include "semgen/Shapes.h"
#include "terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFlights = 16;
constexpr int kAircraft = 16;
constexpr double kFrameSeconds = 0.05;
constexpr int kRFSources = 20;

// A loop round the town in an array of 16, so the flights never end.
CMission* LoopRoute()
{
    const std::string path = "/tmp/brelmora-bench-flights.mis";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Aircraft=\""
                        << kAircraft << "\" Flags=\"1\">"
                        << "<Waypoint Xcoord=\"200\" Ycoord=\"200\" MetersAboveTerrain=\"150\" FormationType=\"1\" "
                           "FormationSpacing=\"30\"/>"
                        << "<Waypoint Xcoord=\"800\" Ycoord=\"200\" MetersAboveTerrain=\"150\" FormationType=\"1\" "
                           "FormationSpacing=\"30\"/>"
                        << "<Waypoint Xcoord=\"800\" Ycoord=\"800\" MetersAboveTerrain=\"150\" FormationType=\"1\" "
                           "FormationSpacing=\"30\"/>"
                        << "<Waypoint Xcoord=\"200\" Ycoord=\"800\" MetersAboveTerrain=\"150\" FormationType=\"1\" "
                           "FormationSpacing=\"30\"/></Mission>\n";
    return new CMission(path.c_str());
}

// What a run needs around its flights: the demo terrain, the aircraft
// model and the master timer it returns. Null, with the state skipped,
// when the demo is not built.
CTimer* OpenWorld(benchmark::State& state, const std::string& terrain)
{
    if (std::filesystem::exists("data/demo"))
        std::filesystem::current_path("data/demo");
    if (!std::filesystem::exists("Models/DroneAircraft.x")) {
        state.SkipWithError("no demo models: build first, and run from the repository root");
        return nullptr;
    }
    semgen::ElevationGrid grid;
    if (!semgen::MakeShape("demo", &grid) || !semgen::WriteSemFile(terrain, grid) ||
        !CTerrain::OpenDEMfile(terrain.c_str())) {
        state.SkipWithError("the demo terrain does not open");
        return nullptr;
    }
    platform::SteppedClock::Enable();
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    auto* master = new CTimer;
    CMeshProperties::LoadFile("DroneAircraft");
    return master;
}

void RunFrames(benchmark::State& state, float lap)
{
    for (auto _ : state) {
        platform::SteppedClock::Advance(kFrameSeconds);
        CGameObject::FrameMoveAll(0, static_cast<float>(kFrameSeconds), 1);
    }
    state.counters["aircraft"] = CDroneAircraft::GetCount();
    state.counters["laps"] = CFlight::GetFirstFlight() ? CFlight::GetFirstFlight()->GetDistance() / lap : 0;
}

void CloseWorld(CTimer* master, const std::string& terrain)
{
    CFlight::DeleteAll();
    CGameObject::DeleteAll();
    delete master;
    CTerrain::CloseDEMfile();
    // Written back as it was read, after the device has let go of the mesh.
    CMeshProperties::DeleteAll();
    std::remove(terrain.c_str());
}

void BM_FlightFrames(benchmark::State& state)
{
    const std::string terrain = "/tmp/brelmora-bench-flights.sem";
    CTimer* master = OpenWorld(state, terrain);
    if (!master)
        return;
    NullSceneDevice device;
    CMission* mission = LoopRoute();
    const float lap = mission->GetLength();
    for (int f = 0; f < kFlights; ++f)
        new CFlight(mission, f % 2, 1, 0, 0, lap * static_cast<float>(f) / kFlights, 0, 1.0f);
    RunFrames(state, lap);
    CloseWorld(master, terrain);
}
BENCHMARK(BM_FlightFrames)->Unit(benchmark::kMillisecond);

// The same flights with every aircraft service at work: half fly in
// formation through turbulence, half independently with progress bidding,
// both kinds of ellipsoid show, and 20 RF sources jam along the loop.
void BM_FlightFramesWithServices(benchmark::State& state)
{
    const std::string terrain = "/tmp/brelmora-bench-services.sem";
    CTimer* master = OpenWorld(state, terrain);
    if (!master)
        return;
    NullSceneDevice device;
    CMission* mission = LoopRoute();
    const float lap = mission->GetLength();
    for (int k = 0; k < kRFSources; ++k) {
        D3DXVECTOR3 p;
        mission->GetPositionAtDistance(lap * (static_cast<float>(k) + 0.5f) / kRFSources, &p);
        new CRFSource(p.x + 20, p.y, 30, k % 2 ? CRFSource::kGpsJammer : CRFSource::kComJammer | CRFSource::kShowFootprint);
    }
    for (int f = 0; f < kFlights; ++f) {
        const int independent = f % 2;
        new CFlight(mission, 0, 1 - independent, independent, independent ? CFlight::kBiddingAll : CFlight::kBiddingNone,
                    lap * static_cast<float>(f) / kFlights, 0, 1.0f);
    }
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardTurbulence);
    CDroneAircraft::SetShowAircraftEllipsoids(1);
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(1);
    RunFrames(state, lap);
    CDroneAircraft::SetShowAircraftEllipsoids(0);
    CDroneAircraft::SetShowVirtualLeaderEllipsoids(0);
    CDroneAircraft::SetHazardFlags(0);
    CRFSource::DeleteAll();
    CloseWorld(master, terrain);
}
BENCHMARK(BM_FlightFramesWithServices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
