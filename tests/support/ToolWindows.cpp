#include "support/ToolWindows.h"

#include <thread>

namespace testsupport {

const std::vector<ToolWindow>& ToolWindows()
{
    // The windows a scenario opens by itself come after those a key opens.
    static const std::vector<ToolWindow> windows = {
        {"flight manager", "demo.scn", "^Flight manager$", "f", true},
        {"console", "demo.scn", "^Brelmora console$", "grave", true},
        {"script window", "demo.scn", "^Scrub forward", "s", false},
        {"lighting manager", "demo.scn", "^Lighting manager$", "ctrl+d", false},
        {"terrain manager", "demo.scn", "^Terrain Manager$", "ctrl+b", false},
        {"sound control", "demo.scn", "^Sound control$", "alt+s", true},
        {"edit options", "demo.scn", "^Edit options$", "ctrl+e", false},
        {"quadtree parameters", "demo.scn", "^Quadtree Parameters$", "q", false},
        {"mission planner", "demo.scn", "^Mission Planner", "", false},
        {"course editor", "plemwick.scn", "^Course Editor", "", false},
        {"networking", "plemwick.scn", "^Networking$", "ctrl+n", false},
    };
    return windows;
}

std::vector<ToolWindow> ToolWindowsOf(const std::string& scenario)
{
    std::vector<ToolWindow> chosen;
    for (const ToolWindow& window : ToolWindows())
        if (scenario == window.scenario)
            chosen.push_back(window);
    return chosen;
}

unsigned long OpenToolWindow(JourneyProgram& program, const ToolWindow& window)
{
    if (*window.keys) {
        if (!program.Focus(program.MainWindow()))
            return 0;
        program.Key(window.keys);
    }
    return program.WaitForWindow(window.title);
}

bool IsShownOnScreen(const JourneyProgram& program, unsigned long window)
{
    for (unsigned long shown : program.FindWindows("."))
        if (shown == window)
            return true;
    return false;
}

bool WaitUntilShownOnScreen(JourneyProgram& program, unsigned long window, bool shown)
{
    const auto deadline = std::chrono::steady_clock::now() + kJourneyPatience;
    while (IsShownOnScreen(program, window) != shown) {
        if (std::chrono::steady_clock::now() > deadline || !program.IsRunning())
            return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

} // namespace testsupport
