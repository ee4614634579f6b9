// Long frames run as short steps, for the movers whose outcome depends on
// the step's length.
#include "scene/objects/GameObject.h"

#include <cmath>

namespace {

// A frame after a long stall (a debugger, a suspended machine) is not run as
// thousands of steps: past this many, the steps grow longer instead.
constexpr int kMostSlices = 3600;

} // namespace

void CGameObject::StepInSlices(const std::function<bool()>& fnStep)
{
    const float dt = s_fElapsedTime;
    const float slices = dt > kLongestStep ? std::ceil(dt / kLongestStep) : 1.0f;
    const int n = slices < float(kMostSlices) ? int(slices) : kMostSlices;
    if (n == 1) {
        fnStep();
        return;
    }
    const float fEnd = s_fTime, fRate = s_fTimeRate;
    for (int i = 1; i <= n; ++i) {
        SetSimulationTime(fEnd - dt + dt * float(i) / float(n), dt / float(n), fRate);
        if (!fnStep())
            break;
    }
    SetSimulationTime(fEnd, dt, fRate);
}
