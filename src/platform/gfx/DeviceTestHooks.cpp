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

} // namespace platform::gfx
