// The order in which the window manager stacks the windows it manages, from
// the bottom up (its _NET_CLIENT_LIST_STACKING), for restacking a few of
// them without changing their order among themselves. Inside the platform
// layer only; empty without an X display or a manager that tells it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

std::vector<std::uint32_t> ClientStackingBottomUp();

} // namespace platform
