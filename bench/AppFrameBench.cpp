// Frames of the mode-1 demo scenario through the application itself, at
// 1280 x 720 on OpenGL (Mesa's software rasteriser under Xvfb): frames per
// second with the frame time split into the update and the drawing. Run
// from the repository root or data/demo; never fails on timing.
#include "app/Scenario.h"
#include "app/MessageService.h"
#include "app/Talvex.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/Application.h"
#include "scene/GameObject.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

// The application with its two frame steps timed.
class CTimedTalvex : public CTalvex {
public:
    HRESULT FrameMove() override
    {
        return Timed([this] { return CTalvex::FrameMove(); }, m_frameMoveSeconds);
    }
    HRESULT Render() override
    {
        return Timed([this] { return CTalvex::Render(); }, m_renderSeconds);
    }

    double m_frameMoveSeconds = 0;
    double m_renderSeconds = 0;

private:
    template <typename Step>
    static HRESULT Timed(Step step, double& total)
    {
        const auto start = Clock::now();
        const HRESULT hr = step();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        return hr;
    }
};

void BM_DemoFrames(benchmark::State& state)
{
    if (std::filesystem::exists("data/demo"))
        std::filesystem::current_path("data/demo");
    if (CScenario::Create("demo.scn") != 0) {
        state.SkipWithError("data/demo/demo.scn does not open");
        return;
    }
    CGameObject::SetGameMode(CScenario::GetGameMode());
    auto* app = new CTimedTalvex();
    app->Create(nullptr, 349);
    // The first frame builds the scene and shows the window; it is not
    // measured.
    app->RenderFrame();
    SetWindowPos(app->GetHwnd(), HWND_TOP, 0, 0, 1280, 720, SWP_NOZORDER | SWP_SHOWWINDOW);
    QApplication::processEvents();
    SendMessage(app->GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 720));
    app->HandleSizeChange(true);
    app->m_frameMoveSeconds = app->m_renderSeconds = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        app->RenderFrame();
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["framemove_ms"] = 1000.0 * app->m_frameMoveSeconds / frames;
    state.counters["render_ms"] = 1000.0 * app->m_renderSeconds / frames;
    state.counters["width"] = app->GetBackBufferDesc()->Width;
    state.counters["height"] = app->GetBackBufferDesc()->Height;
    app->Cleanup3D();
    DestroyWindow(app->GetHwnd());
    delete app;
}

BENCHMARK(BM_DemoFrames)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
