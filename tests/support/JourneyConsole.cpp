#include "support/JourneyConsole.h"

namespace testsupport {

namespace {
// The command line's middle row above the client area's bottom edge.
constexpr int kCommandLineAboveBottom = 47;
} // namespace

void ClickConsoleLine(JourneyProgram& program, unsigned long console)
{
    if (const std::optional<JourneyRect> area = program.WindowRect(console))
        program.Click(area->CentreX(), area->y + area->height - kCommandLineAboveBottom);
}

} // namespace testsupport
