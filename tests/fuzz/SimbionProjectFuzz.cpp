// The stand-in engine's project reader on arbitrary text: it must never
// crash, and a project it accepts must hold only steps it can run.
#include "SimbionProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSimbionProject project;
    std::string error;
    const bool read = project.Parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (read != error.empty())
        std::abort();
    for (const SimbionBehavior& behavior : project.GetBehaviors()) {
        if (behavior.strName.empty() || project.Find(behavior.strName.c_str()) != &behavior)
            std::abort();
        for (const SimbionStep& step : behavior.steps)
            if (step.kind == SimbionStep::kWait && (step.nValue < 1 || step.nValue > CSimbionProject::kMaxWait))
                std::abort();
    }
    return 0;
}
