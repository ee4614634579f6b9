/*
 * Holds one set of test switches for the whole process and counts its planned failures down as
 * calls come in.
 */
#include "platform/gfx/DeviceTestHooks.h"

namespace platform::gfx {

DeviceTestHooks& DeviceTestHooks::Get()
{
    static DeviceTestHooks hooks;
    return hooks;
}

void DeviceTestHooks::Reset()
{
    Get() = DeviceTestHooks{};
}

namespace {

// With 2 before and 1 failing, four calls give false, false, true, false; both counts are then 0.
bool TakeFailure(int* pFailing, int* pBefore)
{
    if (*pFailing <= 0)
        return false;
    if (*pBefore > 0) {
        --*pBefore;
        return false;
    }
    --*pFailing;
    return true;
}

} // namespace

bool DeviceTestHooks::TakeLockFailure()
{
    DeviceTestHooks& hooks = Get();
    return TakeFailure(&hooks.failingLocks, &hooks.locksBeforeFailing);
}

bool DeviceTestHooks::TakeVertexBufferFailure()
{
    DeviceTestHooks& hooks = Get();
    return TakeFailure(&hooks.failingVertexBuffers, &hooks.vertexBuffersBeforeFailing);
}

} // namespace platform::gfx
