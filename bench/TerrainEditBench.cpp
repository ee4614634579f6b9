// The terrain editor's tools on a generated 2,001 x 2,001 terrain of 30 m
// cells, on the null device:
// - a Brush stroke of 100 applications (Box and Sphere, Height 3, Range 10)
//   at the editor's first view (90,000 samples) and zoomed out to about
//   2,000,000 samples;
// - a Point Box edit followed by its three auto-smooth passes.
// Every application writes the whole view into the elevation file and
// refills the terrain tiles, as it does in the program. Figure: applications
// per second (items_per_second); the goal is 60 at the first view. Never
// fails on timing.
#include "NullSceneDevice.h"
#include "editors/ProfileCurveDialog.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainToolPanel.h"
#include "platform/win/Application.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kGrid = 2001;
constexpr int kApplications = 100;
const char* kTerrainPath = "/tmp/brelmora-bench-terrainedit.sem";

bool OpenEditTerrain()
{
    static bool written = [] {
        // Rolling ground, so the tools and the smoothing meet real slopes.
        return semgen::WriteSemFile(kTerrainPath, semgen::MakeGrid(kGrid, kGrid, 30.0f, [](int x, int y) {
                                        return 500.0f + 200.0f * std::sin(float(x) * 0.02f) * std::cos(float(y) * 0.03f);
                                    }));
    }();
    return written && CTerrain::OpenDEMfile(kTerrainPath);
}

// An editor over the terrain's centre in a host window, its panel set to
// the tool, shape and values of a run.
struct EditorSession {
    NullSceneDevice device;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    CCamera* camera = nullptr;
    CTerrainEditor* editor = nullptr;
    bool ok = false;

    EditorSession(int nTool, int nShape, bool bAutoSmooth, int nZoomOuts)
    {
        static std::string config = [] {
            char pattern[] = "/tmp/brelmora-bench-XXXXXX";
            return std::string(mkdtemp(pattern) ? pattern : "/tmp");
        }();
        setenv("BRELMORA_CONFIG_DIR", config.c_str(), 1);
        platform::MessageBoxService::SetScripted(true);
        if (!OpenEditTerrain())
            return;
        camera = new CCamera;
        D3DXMATRIX frame(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, kGrid / 2.0f, kGrid / 2.0f, 3000, 1);
        camera->SetMatrix(&frame);
        host->resize(1000, 900);
        editor = new CTerrainEditor(platform::HandleFromWidget(host.get()));
        editor->Layout(1000, 900);
        editor->LoadHeightField();
        const RECT sv = editor->GetScreenView();
        for (int i = 0; i < nZoomOuts; ++i)
            editor->Zoom((sv.left + sv.right) / 2, (sv.top + sv.bottom) / 2, 0.5f);
        CTerrainToolPanel* panel = editor->GetPanel();
        panel->SetShape(nShape);
        editor->OnCommand(nTool);
        panel->SetHeightText("3");
        panel->SetRangeText("10");
        panel->SetMode(CTerrainEditor::kModeArithmetic);
        panel->SetAutoSmooth(bAutoSmooth);
        CProfileCurveDialog::SetAutoSmoothPasses(3);
        ok = true;
    }
    ~EditorSession()
    {
        delete editor;
        CCamera::DeleteAll();
        CGameObject::DeleteAll();
        CTerrain::CloseDEMfile();
    }
    POINT Centre() const
    {
        const RECT sv = editor->GetScreenView();
        return {(sv.left + sv.right) / 2, (sv.top + sv.bottom) / 2};
    }
};

void ReportView(benchmark::State& state, const CTerrainEditor* editor)
{
    const RECT& v = editor->GetView();
    state.counters["view_samples"] = double(v.right - v.left) * double(v.bottom - v.top);
    state.counters["message_boxes"] = double(platform::MessageBoxService::History().size());
}

// Arguments: shape, zoom-outs from the first view.
void BM_BrushStroke(benchmark::State& state)
{
    EditorSession session(CTerrainEditor::kToolBrush, int(state.range(0)), false, int(state.range(1)));
    if (!session.ok) {
        state.SkipWithError("cannot write or open the terrain");
        return;
    }
    CTerrainEditor* e = session.editor;
    const POINT c = session.Centre();
    platform::MessageBoxService::ClearHistory();
    for (auto _ : state) {
        state.PauseTiming();
        e->OnMouseMove(0, c.x - kApplications, c.y);
        e->OnLButtonDown(MK_LBUTTON, c.x - kApplications, c.y);
        state.ResumeTiming();
        // The window's steps along a drag, two pixels apart.
        for (int i = 0; i < kApplications; ++i) {
            e->m_ptLastBrush = {c.x - kApplications + 2 * i, c.y};
            e->m_ptMouse = e->m_ptLastBrush;
            e->ModifyHeightField();
        }
        state.PauseTiming();
        e->OnLButtonUp();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kApplications);
    ReportView(state, e);
}
BENCHMARK(BM_BrushStroke)
    ->Args({CTerrainEditor::kShapeBox, 0})
    ->Args({CTerrainEditor::kShapeSphere, 0})
    ->Args({CTerrainEditor::kShapeBox, 5})
    ->Args({CTerrainEditor::kShapeSphere, 5})
    ->Unit(benchmark::kMillisecond);

// A Point Box click with Auto smooth on: the edit's commit and three
// smoothing passes, each with its own commit.
void BM_PointEditWithAutoSmooth(benchmark::State& state)
{
    EditorSession session(CTerrainEditor::kToolPoint, CTerrainEditor::kShapeBox, true, int(state.range(0)));
    if (!session.ok) {
        state.SkipWithError("cannot write or open the terrain");
        return;
    }
    CTerrainEditor* e = session.editor;
    const POINT c = session.Centre();
    e->OnMouseMove(0, c.x, c.y);
    platform::MessageBoxService::ClearHistory();
    for (auto _ : state)
        e->ModifyHeightField();
    state.SetItemsProcessed(state.iterations());
    ReportView(state, e);
}
BENCHMARK(BM_PointEditWithAutoSmooth)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
