// Counts what one piece of work costs on the OpenGL backend, for the
// benchmarks: the pixel-program and vertex-program invocations and the
// primitives (where the driver has pipeline-statistics queries), the
// samples that passed the depth and stencil tests, and the time until the
// work finished.
#pragma once

#include "platform/gfx/DeviceTestHooks.h"

#include <chrono>

class QOpenGLFunctions_3_3_Core;

namespace platform::gfx {

class GlPipelineStatistics {
public:
    ~GlPipelineStatistics();
    void Init(QOpenGLFunctions_3_3_Core* gl, bool driverCounts);
    void Release();

    // Waits for the work before, and starts counting.
    void Begin();
    // Waits for the work since Begin() and hands its figures to the hook.
    void End(DrawStatistics statistics);

private:
    QOpenGLFunctions_3_3_Core* m_gl = nullptr;
    bool m_driverCounts = false;
    unsigned m_queries[4] = {};
    std::chrono::steady_clock::time_point m_start;
};

} // namespace platform::gfx
