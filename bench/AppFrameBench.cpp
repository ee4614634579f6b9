// Frames of the mode-1 demo scenario through the application itself, at
// 1280 x 720 on OpenGL (Mesa's software rasteriser under Xvfb): frames per
// second with the frame time split into the update and the drawing; the
// same frames copied to the window instead of drawn straight into it,
// through the single fixed-function program that reads every state from
// uniforms, with every pixel program a flat colour (the floor), and the
// floor without rasterising (its vertex side); then a few frames with each
// draw counted and waited for, summed per pass. Run from the repository
// root or data/demo; never fails on timing.
#include "app/script/Scenario.h"
#include "app/services/MessageService.h"
#include "app/shell/Talvex.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/win/Application.h"
#include "scene/objects/GameObject.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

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

using platform::gfx::DeviceTestHooks;
using platform::gfx::DrawStatistics;

double SecondsPerFrame(CTimedTalvex* app, int frames)
{
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        QApplication::processEvents();
        app->RenderFrame();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// Sums of the counted work of a few frames, per pass. A frame starts with
// the sky, unless the sky comes inside the scene at the far depth; the
// first depth clear starts the scene, whose draws are told apart by program
// (the first part of an effect's program name) and by blending;
// pre-transformed draws are overlays; the present is its own. "pixels run"
// are the pixel-program invocations the driver counts (Mesa's software
// rasteriser counts 16 for every 4 x 4 block of a triangle it shades,
// however few of its pixels the triangle covers); "written" the samples
// that passed the depth and stencil tests; both per pixel of the back
// buffer.
class CPassTally {
public:
    void Add(const DrawStatistics& s)
    {
        std::string pass;
        if (s.kind == DrawStatistics::Kind::Present) {
            pass = "present";
            m_inScene = false;
        } else if (s.kind == DrawStatistics::Kind::Clear) {
            if (s.clearFlags & D3DCLEAR_ZBUFFER)
                m_inScene = true;
            pass = "clears";
        } else if (s.pretransformed) {
            pass = "overlays";
        } else if (!m_inScene || s.atFarDepth) {
            pass = "sky";
        } else if (s.blended) {
            pass = "transparent";
        } else {
            pass = "opaque " + s.program.substr(0, s.program.find(':'));
        }
        Totals& t = m_passes[pass];
        t.fragments += s.fragments;
        t.written += s.samplesPassed;
        t.vertices += s.vertices;
        t.primitives += s.primitives;
        t.seconds += s.seconds;
        ++t.calls;
        m_counted = s.counted;
    }
    void Print(int frames, double pixels) const
    {
        std::printf("%-28s %10s %12s %12s %12s %12s %8s\n", "pass (per frame)", "ms", "pixels run", "written",
            "vertices", "primitives", "calls");
        Totals sum;
        for (const auto& [name, t] : m_passes) {
            PrintRow(name, t, frames, pixels);
            sum.fragments += t.fragments;
            sum.written += t.written;
            sum.vertices += t.vertices;
            sum.primitives += t.primitives;
            sum.seconds += t.seconds;
            sum.calls += t.calls;
        }
        PrintRow("whole frame", sum, frames, pixels);
        if (!m_counted)
            std::printf("The driver has no pipeline statistics: invocations are n/a.\n");
    }

private:
    struct Totals {
        double fragments = 0, written = 0, vertices = 0, primitives = 0, seconds = 0;
        int calls = 0;
    };
    void PrintRow(const std::string& name, const Totals& t, int frames, double pixels) const
    {
        if (!m_counted) {
            std::printf("%-28s %10.2f %12s %12s %12s %12s %8.1f\n", name.c_str(), 1000 * t.seconds / frames, "n/a",
                "n/a", "n/a", "n/a", double(t.calls) / frames);
            return;
        }
        std::printf("%-28s %10.2f %12.2f %12.2f %12.0f %12.0f %8.1f\n", name.c_str(), 1000 * t.seconds / frames,
            t.fragments / frames / pixels, t.written / frames / pixels, t.vertices / frames, t.primitives / frames,
            double(t.calls) / frames);
    }

    std::map<std::string, Totals> m_passes;
    bool m_inScene = false;
    bool m_counted = false;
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
    const auto start = Clock::now();
    for (auto _ : state) {
        QApplication::processEvents();
        app->RenderFrame();
    }
    const double frameSeconds = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    const double frames = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["framemove_ms"] = 1000.0 * app->m_frameMoveSeconds / frames;
    state.counters["render_ms"] = 1000.0 * app->m_renderSeconds / frames;
    state.counters["width"] = app->GetBackBufferDesc()->Width;
    state.counters["height"] = app->GetBackBufferDesc()->Height;
    const double pixels = double(app->GetBackBufferDesc()->Width) * app->GetBackBufferDesc()->Height;

    DeviceTestHooks& hooks = DeviceTestHooks::Get();
    // Copied to the window against drawn straight into it, in turns, so
    // that a load that changes meanwhile weighs on both alike.
    double copiedSeconds = 0, intoWindowSeconds = 0;
    constexpr int kTurns = 3;
    for (int turn = 0; turn < kTurns; ++turn) {
        hooks.presentByCopy = true;
        app->RenderFrame();
        copiedSeconds += SecondsPerFrame(app, 40);
        hooks.presentByCopy = false;
        app->RenderFrame();
        intoWindowSeconds += SecondsPerFrame(app, 40);
    }
    state.counters["fps_present_by_copy"] = kTurns / copiedSeconds;
    state.counters["fps_into_window_in_turns"] = kTurns / intoWindowSeconds;
    hooks.singleFixedFunctionProgram = true;
    app->RenderFrame();
    state.counters["fps_single_program"] = 1.0 / SecondsPerFrame(app, 100);
    hooks.singleFixedFunctionProgram = false;
    hooks.flatPixelPrograms = true;
    app->RenderFrame();
    const double floorSeconds = SecondsPerFrame(app, 100);
    state.counters["fps_floor"] = 1.0 / floorSeconds;
    state.counters["frame_over_floor"] = frameSeconds / floorSeconds;
    // The floor split: with nothing rasterised, what is left is the vertex
    // side (transform, clipping, culling, the draws' set-up), the clears and
    // the present.
    hooks.discardRasterisation = true;
    app->RenderFrame();
    state.counters["fps_floor_vertices_only"] = 1.0 / SecondsPerFrame(app, 100);
    hooks.discardRasterisation = false;
    hooks.flatPixelPrograms = false;
    app->RenderFrame();

    CPassTally tally;
    constexpr int kCountedFrames = 20;
    hooks.drawStatistics = [&tally](const DrawStatistics& s) { tally.Add(s); };
    SecondsPerFrame(app, kCountedFrames);
    hooks.drawStatistics = nullptr;
    tally.Print(kCountedFrames, pixels);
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
