// Convoy members stepped per frame on the null graphics backend: 1, 10 and
// 100 convoy trucks (with wheels and headlights) snaking along the streets
// of a town grid, and 1 and 16 driven convoy vehicles on a mission route.
// One iteration is one frame of 1/60 s through the all-object update pass.
// A convoy that reaches its end is launched again outside the timing.
// Reports frames per second; never fails on timing.
#include "BenchWorld.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/ConvoyManifest.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Street i lies at 50 * (i + 1), so the eleven run from 50 to 550.
constexpr int kStreets = 11; // each way, 50 apart

// Holds one benchmark run's world, streets and convoy. A Make call must come before the first
// launch, because both launches go through manifest. The world is a member, so it outlives the
// destructor's body and the followers and manifests go while the device and terrain still exist.
struct Town {
    BenchWorld world{"brelmora-convoy-bench"};
    std::vector<CStreet*> alongX, alongY;
    CConvoyManifest* manifest = nullptr;
    CMission* mission = nullptr;

    bool Create()
    {
        // The terrain is tried only when there is a device. On false nothing further has been
        // made, and the caller must skip the run.
        if (!world.HasDevice() || !world.OpenTerrain(semgen::MakeGrid(600, 600, 1.0f, [](int, int) { return 0.0f; })))
            return false;
        for (int i = 0; i < kStreets; ++i) {
            const float at = 50.0f * float(i + 1);
            // Each street overshoots the outermost crossings by 25, so it meets all eleven of the
            // other direction.
            const D3DXVECTOR2 a(25, at), b(575, at), c(at, 25), d(at, 575);
            alongX.push_back(new CStreet(&a, &b, 4));
            alongY.push_back(new CStreet(&c, &d, 4));
        }
        WriteModels();
        return true;
    }

    void WriteModels() const
    {
        // The box is 6 long and 2.4 wide. The hubs lie within that footprint at x 2.2 and -2.2,
        // and the headlight sits on the front face at x 3.
        meshgen::XFrame truck = meshgen::XFrame::At("Body", {0, 0, 0});
        truck.meshes.push_back(meshgen::GreyBox("BoxMesh", {-3, -1.2f, 0.7f}, {3, 1.2f, 2.6f}));
        truck.children.push_back(meshgen::XFrame::At("GroundReference", {0, 0, 0}));
        truck.children.push_back(meshgen::XFrame::At("Headlight", {3, 0, 1.4f}));
        truck.children.push_back(meshgen::XFrame::At("LeftFrontHub", {2.2f, -1.1f, 0.56f}));
        truck.children.push_back(meshgen::XFrame::At("RightFrontHub", {2.2f, 1.1f, 0.56f}));
        truck.children.push_back(meshgen::XFrame::At("LeftRearHub", {-2.2f, -1.1f, 0.56f}));
        truck.children.push_back(meshgen::XFrame::At("RightRearHub", {-2.2f, 1.1f, 0.56f}));
        std::ofstream(world.Folder() / "Models" / "BenchTruck.x", std::ios::binary) << meshgen::WriteXText({truck});
        meshgen::XFrame wheel = meshgen::XFrame::At("Wheel", {0, 0, 0});
        wheel.meshes.push_back(meshgen::GreyBox("BoxMesh", {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}));
        std::ofstream(world.Folder() / "Models" / "ConvoyVehicleWheel.x", std::ios::binary) << meshgen::WriteXText({wheel});
        meshgen::XFrame car = meshgen::XFrame::At("Body", {0, 0, 0});
        car.meshes.push_back(meshgen::GreyBox("BoxMesh", {-2, -1, 0}, {2, 1, 2}));
        std::ofstream(world.Folder() / "Models" / "BenchDriven.x", std::ios::binary) << meshgen::WriteXText({car});
    }


    // East along the first street, up one block, west along the next, ...
    std::vector<PATHSEGMENT> SnakeRoute() const
    {
        // Row 0 takes crossings 0 to 10 eastwards and then column 10 from 0 to 1; row 1 takes 10
        // back to 0 and then column 0 from 1 to 2. Ten rows of ten blocks, each with one step up,
        // give 110 segments. The last step ends on the top street, which is never driven along.
        std::vector<PATHSEGMENT> route;
        for (int row = 0; row + 1 < kStreets; ++row) {
            const bool east = row % 2 == 0;
            for (int k = 0; k + 1 < kStreets; ++k)
                route.emplace_back(alongX[size_t(row)], east ? k : kStreets - 1 - k, east ? k + 1 : kStreets - 2 - k);
            const int column = east ? kStreets - 1 : 0;
            route.emplace_back(alongY[size_t(column)], row, row + 1);
        }
        return route;
    }

    void MakeManifest(const char* xFile, int nClass, int members, float spacing)
    {
        // All members share this one record, so the class set here applies to the whole convoy.
        auto* record = new CMeshProperties(xFile);
        record->m_dwFlags = 0x11;
        record->SetClass(nClass);
        manifest = new CConvoyManifest("Bench", 2.0f);
        manifest->SetSpacing(spacing);
        for (int i = 0; i < members; ++i) {
            CONVOYMEMBER member;
            member.pProperties = record;
            manifest->AddMember(member);
        }
    }

    void LaunchTrucks()
    {
        const std::vector<PATHSEGMENT> route = SnakeRoute();
        manifest->PopulatePath(new CPathFollower(route.data(), int(route.size()), manifest->GetSpeed(), "Bench"));
    }

    void LaunchDriven()
    {
        // The mission is built on the first launch and reused by later ones, so a relaunch adds no
        // second set of waypoints. The last point stops 50 short of the first, which leaves the
        // route open. The spline is rebuilt once all five points are in.
        if (!mission) {
            mission = new CMission;
            for (D3DXVECTOR2 p : {D3DXVECTOR2(50, 50), D3DXVECTOR2(550, 50), D3DXVECTOR2(550, 550),
                                  D3DXVECTOR2(50, 550), D3DXVECTOR2(50, 100)})
                new CWaypoint(p.x, p.y, mission);
            mission->RebuildSpline();
        }
        manifest->Launch(mission);
    }

    void Frame()
    {
        world.FrameMove(kDt);
    }

    ~Town()
    {
        CPathFollower::DeleteAll();
        // This ends only because deleting a manifest takes it off the list that GetFirst reads.
        while (CConvoyManifest::GetFirst())
            delete CConvoyManifest::GetFirst();
    }
};

// The launch is passed in as a member function, so trucks and driven vehicles share one loop. The
// first launch comes before the loop and is therefore not timed.
void RunFrames(benchmark::State& state, Town& town, void (Town::*launch)())
{
    (town.*launch)();
    for (auto _ : state) {
        // No path follower left means that the convoy has finished. Without a relaunch the
        // remaining iterations would time an empty town.
        if (CPathFollower::GetCount() == 0) {
            state.PauseTiming();
            (town.*launch)();
            state.ResumeTiming();
        }
        town.Frame();
    }
    // The rate divides by measured time, which leaves out the paused relaunches.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ConvoyTrucks(benchmark::State& state)
{
    // The library may call this function several times for one argument while it settles the
    // iteration count, so each call builds its own town and takes it down again.
    Town town;
    if (!town.Create()) {
        state.SkipWithError("no null device or terrain");
        return;
    }
    // This names the wheel file written by WriteModels.
    new CMeshProperties("ConvoyVehicleWheel.x");
    town.MakeManifest("BenchTruck.x", CConvoyManifest::kClassConvoyVehicle, int(state.range(0)), 10.0f);
    RunFrames(state, town, &Town::LaunchTrucks);
}
BENCHMARK(BM_ConvoyTrucks)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_DynamicConvoyVehicles(benchmark::State& state)
{
    Town town;
    if (!town.Create()) {
        state.SkipWithError("no null device or terrain");
        return;
    }
    // This model is a single box with no hub or headlight frames, and no wheel record is made for
    // it.
    town.MakeManifest("BenchDriven.x", CConvoyManifest::kClassDynamicConvoyVehicle, int(state.range(0)), 12.0f);
    RunFrames(state, town, &Town::LaunchDriven);
}
BENCHMARK(BM_DynamicConvoyVehicles)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
