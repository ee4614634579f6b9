// Long frames run as short steps, for the movers whose outcome depends on
// the step's length.
#include "scene/objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace {

// A frame after a long stall (a debugger, a suspended machine) is not run as
// thousands of steps: past this many, the steps grow longer instead.
constexpr int kMostSlices = 3600;
constexpr float kRounding = 1e-4f;

} // namespace

void CGameObject::StepInSlices(const std::function<bool()>& fnStep)
{
    StepSpanInSlices(fnStep, s_fElapsedTime);
}

void CGameObject::StepInSlices(const std::function<bool()>& fnStep, float fSince)
{
    StepSpanInSlices(fnStep, fSince <= s_fTime ? s_fTime - fSince : s_fElapsedTime);
}

// The last dt seconds up to the frame's end, in slices.
void CGameObject::StepSpanInSlices(const std::function<bool()>& fnStep, float dt)
{
    const float fEnd = s_fTime, fFrame = s_fElapsedTime, fRate = s_fTimeRate;
    // A frame a rounding error longer than a step is one step.
    const float slices = std::ceil(dt / kLongestStep - kRounding);
    // Held in float first: a span that is not a number or out of int's range
    // is no count of steps.
    const int n = slices > 1.0f ? int(std::min(slices, float(kMostSlices))) : 1;
    if (n == 1 && dt == fFrame) {
        fnStep();
        return;
    }
    for (int i = 1; i <= n; ++i) {
        SetSimulationTime(fEnd - dt + dt * float(i) / float(n), dt / float(n), fRate);
        if (!fnStep())
            break;
    }
    SetSimulationTime(fEnd, fFrame, fRate);
}
