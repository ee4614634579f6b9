// Test seams of the device: which backend new devices use, which creation
// attempts fail, which shader versions and maximum point size the device
// reports, device loss, and failing locks. Tests set them; the program never
// does. Reset() returns to the defaults.
#pragma once

#include "platform/win/WinTypes.h"

#include <set>

namespace platform::gfx {

enum class BackendKind { OpenGL, Null };

struct DeviceTestHooks {
    BackendKind backend = BackendKind::OpenGL;
    // Behaviour-flag sets whose CreateDevice attempts fail.
    std::set<DWORD> failingBehaviorFlags;
    // Shader model reported in the capabilities: 0x200 = 2.0, 0x101 = 1.1, 0 = none.
    DWORD shaderVersion = 0x200;
    // How many of the next buffer or texture locks fail.
    int failingLocks = 0;

    static DeviceTestHooks& Get();
    static void Reset();
};

} // namespace platform::gfx
