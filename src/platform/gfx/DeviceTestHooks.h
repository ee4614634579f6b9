// Test seams of the device: which backend new devices use, which creation
// attempts fail, which shader versions and maximum point size the device
// reports, device loss, and failing locks. Tests set them; the program never
// does. Reset() returns to the defaults.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace platform::gfx {

enum class BackendKind { OpenGL, Null };

// What one draw, clear or present cost on the OpenGL backend: the pipeline
// statistics (when the driver counts them) and the time until it finished.
struct DrawStatistics {
    enum class Kind { Draw, Clear, Present } kind = Kind::Draw;
    std::string program;  // the effect pass's vertex program, or "ff"
    bool pretransformed = false, blended = false;
    bool atFarDepth = false;  // the viewport puts every point at the far depth (the sky behind the scene)
    DWORD clearFlags = 0;
    bool counted = false;  // false: the driver has no pipeline statistics
    std::uint64_t fragments = 0, vertices = 0, primitives = 0;
    // Samples that passed the depth and stencil tests: the pixels written.
    std::uint64_t samplesPassed = 0;
    double seconds = 0;
};

struct DeviceTestHooks {
    BackendKind backend = BackendKind::OpenGL;
    // Behaviour-flag sets whose CreateDevice attempts fail.
    std::set<DWORD> failingBehaviorFlags;
    // Shader model reported in the capabilities: 0x200 = 2.0, 0x101 = 1.1, 0 = none.
    DWORD shaderVersion = 0x200;
    // How many of the next buffer or texture locks fail, after the next
    // locksBeforeFailing have succeeded.
    int failingLocks = 0;
    int locksBeforeFailing = 0;
    // How many of the next vertex-buffer creations fail, after the next
    // vertexBuffersBeforeFailing have succeeded.
    int failingVertexBuffers = 0;
    int vertexBuffersBeforeFailing = 0;
    // How many of the next default-pool texture creations fail as if video
    // memory had run out.
    int failingVideoTextures = 0;
    // The fixed-function stages drawn by one program that reads the whole
    // state from uniforms, instead of a program for each state: to show
    // both draw the same pixels.
    bool singleFixedFunctionProgram = false;
    // Every pixel program replaced by one flat colour: the cost of a frame
    // without pixel work, for the benchmarks.
    bool flatPixelPrograms = false;
    // Every draw stops after its vertices are transformed and clipped, before
    // any pixel is rasterised: the vertex side's share of a frame.
    bool discardRasterisation = false;
    // Frames drawn into a framebuffer of the device's and copied to the
    // window even where they could go straight into it: the copy's cost.
    bool presentByCopy = false;
    // Called after every draw, clear and present, each waited for; unset,
    // nothing is counted or waited for.
    std::function<void(const DrawStatistics&)> drawStatistics;

    static DeviceTestHooks& Get();
    static void Reset();
    // True when this lock is to fail; counts it.
    static bool TakeLockFailure();
    // True when this vertex-buffer creation is to fail; counts it.
    static bool TakeVertexBufferFailure();
};

} // namespace platform::gfx
