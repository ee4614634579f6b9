// A mission-planner repaint of the demo town: the map, the roads layer
// ANDed over it and the icons of the town's streets, buildings, bombs and
// photo-ops (its few props need their mesh records), at zoom 1 and 4, painted into an image the size of the
// planner's client area. The goal is a repaint under 16 ms. Run from the
// repository root after a build, which makes the demo's map and town.
// Never fails on timing.
#include "DemoFolder.h"
#include "DemoTown.h"
#include "NullSceneDevice.h"
#include "editors/MissionPlanner.h"
#include "mission/PhotoOp.h"
#include "platform/win/Application.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "terrain/Terrain.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kClientWidth = 800, kClientHeight = 700;

void BM_PlannerRepaint(benchmark::State& state)
{
    DemoFolder folder("BuildingTextures.xml");
    if (!folder.Entered(state, "demo town"))
        return;
    NullSceneDevice device;
    CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
    CTerrain::OpenDEMfile("Terrain/demo.sem");
    LoadTownElements("Street", &CStreet::LoadFromFile);
    LoadTownElements("Building", &CBuilding::LoadFromXml);
    LoadTownElements("RoadsideBomb", &CRoadsideBomb::LoadFromFile);
    LoadTownElements("PhotoOp", &CPhotoOp::LoadFromXml);
    CStreet::RebuildAll();
    // The map and roads layer the demo scenario names, beside a terrain of
    // that name.
    CMissionPlanner* planner = CMissionPlanner::Create(nullptr, "Terrain\\demoMap.tlp", false);
    planner->Layout(kClientWidth, kClientHeight);
    const RECT area = planner->GetMapArea();
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    planner->OnCommand(CMissionPlanner::kToolZoomIn, false);
    for (int zoom = 1; zoom < state.range(0); zoom *= 2) {
        planner->OnLButtonDown(cx, cy);
        planner->OnLButtonUp();
    }
    QImage target(kClientWidth, kClientHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        planner->Paint(&painter);
    }
    state.counters["zoom"] = double(planner->GetZoom());
    state.counters["objects"] = double(CGameObject::GetObjectCount());
    CMissionPlanner::Destroy();
    CGameObject::DeleteAll();
    CGameObject::SetMainWindow(nullptr);
    CTerrain::CloseDEMfile();
}

} // namespace

BENCHMARK(BM_PlannerRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
