// The main of the benchmarks that draw on OpenGL or use widgets: the
// application on X is started before the benchmarks run.
#pragma once

#include "platform/win/Application.h"

#include <benchmark/benchmark.h>

inline int RunBenchmarksInApplication(int argc, char** argv)
{
    platform::StartApplication(argc, argv, "xcb");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
