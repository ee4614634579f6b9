// One recorded video frame: a 1280 x 960 copy of the window scaled to
// 640 x 480 by area average and by nearest pixel, then appended to an
// uncompressed AVI. Goal: under 33 ms a frame, so recording keeps 30 fps.
#include "view/CaptureModule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSourceWidth = 1280;
constexpr int kSourceHeight = 960;

const std::vector<std::uint8_t>& SourceCopy()
{
    static const std::vector<std::uint8_t> copy = [] {
        std::vector<std::uint8_t> bytes(std::size_t(kSourceWidth) * kSourceHeight * 4);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t((i * 2654435761u) >> 24);
        return bytes;
    }();
    return copy;
}

void CaptureFrame(benchmark::State& state)
{
    const bool areaAverage = state.range(0) != 0;
    CCaptureModule::m_dwFlags = CCaptureModule::kFlagWindow | CCaptureModule::kFlagNoLimit;
    CCaptureModule::m_strFileName = "/tmp/brelmora-bench-capture.avi";
    CCaptureModule::StartCapture();
    for (auto _ : state) {
        const std::vector<std::uint8_t> image = CCaptureModule::MakeFrameImage(
            SourceCopy().data(), kSourceWidth, kSourceHeight, 640, 480, areaAverage);
        CCaptureModule::OutputFrameToAVI(image);
    }
    CCaptureModule::EndCapture();
    std::remove("/tmp/brelmora-bench-capture.avi");
    state.SetLabel(areaAverage ? "area average" : "nearest pixel");
}
BENCHMARK(CaptureFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
