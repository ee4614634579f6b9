/*
 * Converts whole milliseconds from the environment to seconds, so 20 gives 0.02; read afresh on
 * each call.
 */
#include "platform/time/FixedFrameStep.h"

#include <cstdlib>

namespace platform {

float FixedFrameStep()
{
    const char* text = std::getenv("BRELMORA_STEP_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    return ms > 0 ? float(ms) / 1000.0f : 0.0f;
}

} // namespace platform
