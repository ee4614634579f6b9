// The program's own windows beside its main window, as a journey opens them:
// how a user brings each one up, what its title bar says, and whether it
// remembers where it stood. One table for every journey that goes round them
// all, so that a window added to the program is added once here.
#pragma once

#include "support/Journey.h"

#include <string>
#include <vector>

namespace testsupport {

struct ToolWindow {
    // As the user calls it, for messages.
    const char* name;
    // The demo scenario it is opened in.
    const char* scenario;
    // Its title, a regular expression as xdotool reads it.
    const char* title;
    // Keys typed into the main window that open it (xdotool names); empty
    // for a window opened otherwise.
    const char* keys;
    // Reopened, it stands where it stood when it was closed.
    bool remembersPlace;
    // How a user opens a window no key in the main window opens: a click
    // on the scene, the view's right-click menu, a key in another window.
    // Null for a key's window and for one the scenario opens by itself.
    void (*open)(JourneyProgram&);
    // What the scenario needs before its start for the window to be opened
    // (an object to click on); null for nothing.
    void (*prepare)(JourneyProgram&);
    // A mode of the mission planner's own window (the terrain editor): it
    // is the planner, which the scenario opened and nothing opens again, so
    // it refuses to close and is minimised and restored only.
    bool plannersMode;
};

// Every tool window and modeless dialog a key, a click on the scene or the
// view's menu opens, and the windows the demo scenarios open at their start.
const std::vector<ToolWindow>& ToolWindows();

// The ones opened in one scenario.
std::vector<ToolWindow> ToolWindowsOf(const std::string& scenario);
// One of `count` nearly equal runs of a scenario's windows, in their order:
// a journey that goes round the operator's demo's many windows in one start
// takes more than a third of its time on a loaded two-core machine.
struct ToolWindowPart {
    int index = 0, count = 1;
};
std::vector<ToolWindow> ToolWindowsOf(const std::string& scenario, ToolWindowPart part);

// The properties of what stands at a terrain point (grid units) on the map
// of the planner window titled so, as a user opens them there: the select
// tool, a click on the object, a right click and "Properties...".
void OpenPropertiesOnPlannerMap(JourneyProgram& program, const char* plannerTitle, float x, float y);

// Whether a user can open it again once it is closed.
bool CanReopen(const ToolWindow& window);

// Opens the window as a user does, with the keyboard in the main window;
// its window once shown, 0 when none showed.
unsigned long OpenToolWindow(JourneyProgram& program, const ToolWindow& window);

// After a minimised window is restored the program must draw this many
// frames over at least this long before it is judged to run on: a program a
// minimise ends goes a second or two later, not at once.
constexpr long kFramesAfterRestore = 5;
constexpr std::chrono::milliseconds kRunsOnAfterRestore = 5s;

// The planner's window in any of its modes (Mission Planner, Course Editor,
// Terrain Editor), as xdotool reads its title.
constexpr const char* kPlannerWindowTitles = "^(Mission Planner|Course Editor|Terrain Editor)";

// Whether the window manager stacks the window above the other one.
bool IsStackedAbove(const JourneyProgram& program, unsigned long window, unsigned long other);

// Whether the window manager manages the window: a window of the program's
// own, not a child inside one.
bool IsManagedByTheWindowManager(const JourneyProgram& program, unsigned long window);

// Whether the window manager shows the window on the screen: a minimised
// window it does not.
bool IsShownOnScreen(const JourneyProgram& program, unsigned long window);
// Waits until the window is shown, or until it is not; false when it did not
// come so in time or the program ended meanwhile.
bool WaitUntilShownOnScreen(JourneyProgram& program, unsigned long window, bool shown);
// Has the window manager minimise the window, as its minimise button does,
// and waits until it has left the screen; false when it did not in time or
// the program ended meanwhile.
bool MinimiseByWindowManager(JourneyProgram& program, unsigned long window);

} // namespace testsupport
