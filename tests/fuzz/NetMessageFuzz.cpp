// Datagrams of any bytes: the decoder must stay inside the datagram, and
// whatever it accepts must hold finite, clamped values and write back to
// a datagram of the same type that decodes again.
#include "vehicles/NetMessage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so a read past its end is caught.
    const std::vector<std::uint8_t> datagram(data, data + size);
    NETMESSAGE msg;
    std::string why;
    if (!DecodeNetMessage(datagram.data(), int(datagram.size()), &msg, &why))
        return 0;
    if (std::fabs(msg.fThrottle) > 1 || std::fabs(msg.fSteering) > 1 || std::fabs(msg.fLean) > 1)
        __builtin_trap();
    for (float f : msg.afPosition)
        if (!std::isfinite(f))
            __builtin_trap();
    std::uint8_t again[kNetMessageMax];
    const int n = EncodeNetMessage(msg, again);
    NETMESSAGE back;
    if (n <= 0 || !DecodeNetMessage(again, n, &back, &why) || back.nType != msg.nType)
        __builtin_trap();
    return 0;
}
