#include "support/JourneyConsole.h"

namespace testsupport {

namespace {
// The command line's middle row above the client area's bottom edge.
constexpr int kCommandLineAboveBottom = 47;
// The middle of "Save..." from the client area's left and bottom edges.
constexpr int kSaveButtonMiddleX = 50, kSaveButtonAboveBottom = 18;
} // namespace

void ClickConsoleLine(JourneyProgram& program, unsigned long console)
{
    if (const std::optional<JourneyRect> area = program.WindowRect(console))
        program.Click(area->CentreX(), area->y + area->height - kCommandLineAboveBottom);
}

void ClickConsoleSave(JourneyProgram& program, unsigned long console)
{
    if (const std::optional<JourneyRect> area = program.WindowRect(console))
        program.Click(area->x + kSaveButtonMiddleX, area->y + area->height - kSaveButtonAboveBottom);
}

} // namespace testsupport
