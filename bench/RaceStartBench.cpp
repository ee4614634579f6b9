// The start of a race through the application itself: the demo course
// (data/demo/plemwick.scn) with its default roster (the player and one
// computer driver per other vehicle record) put on the grid, and the first
// frames after the start drawn at 1280 x 720 on OpenGL (Mesa's software
// rasteriser under Xvfb). Reports frames per second and, per frame, the
// dirt sprays, tyre debris and dust voxels alive; then the same start with
// the dust intensity at 0 (no dust and no dirt: the view without the
// race's effects) for comparison. Run from the repository root or
// data/demo, with LP_NUM_THREADS to choose the rasteriser's threads; never
// fails on timing.
#include "app/script/Scenario.h"
#include "app/services/MessageService.h"
#include "app/shell/Talvex.h"
#include "environment/DustVoxel.h"
#include "platform/win/Application.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/objects/GameObject.h"
#include "vehicles/DirtEffect.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/RaceRoster.h"
#include "vehicles/TireDebris.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

int DustVoxelCount()
{
    int n = 0;
    for (CDustVoxel* p = CDustVoxel::GetFirst(); p; p = p->GetNextDustVoxel())
        ++n;
    return n;
}

CTalvex* g_pApp = nullptr;

// The application on the course, once for the whole program: a second
// scenario start in one process is not what the program does.
CTalvex* Application()
{
    if (g_pApp)
        return g_pApp;
    if (std::filesystem::exists("data/demo"))
        std::filesystem::current_path("data/demo");
    if (CScenario::Create("plemwick.scn") != 0)
        return nullptr;
    CGameObject::SetGameMode(CScenario::GetGameMode());
    g_pApp = new CTalvex();
    g_pApp->Create(nullptr, 349);
    // The first frame builds the scene and shows the window.
    g_pApp->RenderFrame();
    SetWindowPos(g_pApp->GetHwnd(), HWND_TOP, 0, 0, 1280, 720, SWP_NOZORDER | SWP_SHOWWINDOW);
    QApplication::processEvents();
    SendMessage(g_pApp->GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 720));
    g_pApp->HandleSizeChange(true);
    return g_pApp;
}

// Frames from a fresh start of the race; range 0 is 1 for the program's own
// dust intensity, 0 for none. The field starts from rest every run: the
// start is when every driven wheel spins and throws.
void BM_RaceStart(benchmark::State& state)
{
    CTalvex* app = Application();
    if (!app) {
        state.SkipWithError("data/demo/plemwick.scn does not open");
        return;
    }
    const float fDustBefore = CMeshProperties::GetDustIntensity();
    if (state.range(0) == 0)
        CMeshProperties::SetDustIntensity(0);
    CRaceRoster roster;
    CreateRaceField(&roster);
    app->RenderFrame();
    double dirt = 0, debris = 0, dust = 0, frames = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        QApplication::processEvents();
        app->RenderFrame();
        dirt += CDirtEffect::GetCount();
        debris += CTireDebris::GetCount();
        dust += DustVoxelCount();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    CMeshProperties::SetDustIntensity(fDustBefore);
    state.counters["fps"] = frames / seconds;
    state.counters["vehicles"] = double(roster.GetVehicleList().size());
    state.counters["dirt_per_frame"] = dirt / frames;
    state.counters["debris_per_frame"] = debris / frames;
    state.counters["dust_per_frame"] = dust / frames;
}

// The program's own dust intensity, then none.
BENCHMARK(BM_RaceStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The course's behaviour project needs a library a bench run may not
    // have built; its message box would wait for a click. Boxes are logged
    // and answered with their default instead.
    platform::MessageBoxService::SetScripted(true);
    platform::StartApplication(argc, argv, "xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_pApp) {
        g_pApp->Cleanup3D();
        DestroyWindow(g_pApp->GetHwnd());
        delete g_pApp;
    }
    return 0;
}
