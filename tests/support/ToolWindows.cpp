#include "support/ToolWindows.h"

#include "support/JourneyMenu.h"
#include "support/JourneyPlanner.h"
#include "support/StrikeScene.h"
#include "support/XConnection.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

namespace {

// Enough of the program's own frames for it to have read a key and made the
// window the key opens.
constexpr long kFramesForAWindow = 20;

// Whether the program has made a window titled so, shown or not yet: the
// window manager of a loaded machine may show it a good while later.
bool HasMadeWindow(const JourneyProgram& program, const std::string& title)
{
    return !program.Xdotool({"search", "--name", title}).empty();
}

// The view's right-click menu: Hazards is its eleventh item, COM Jamming the
// third of Hazards. Its items have no mnemonics, so the menu is walked with
// the arrow keys.
constexpr int kHazardsItem = 11, kComJammingItem = 3;

void OpenComJamming(JourneyProgram& program)
{
    ClickInMainView(program, 1.0 / 3, 0.5, 3);
    if (!WaitForMenu(program))
        return;
    // Right opens the submenu on its first item; the keys after it wait
    // for the submenu, which a busy program shows late.
    std::vector<std::string> words = {"key", "--delay", "100"};
    words.insert(words.end(), kHazardsItem, "Down");
    words.push_back("Right");
    program.Xdotool(words);
    if (!WaitUntil([&] { return ShownPopups(program).size() >= 2; }))
        return;
    words = {"key", "--delay", "100"};
    words.insert(words.end(), kComJammingItem - 1, "Down");
    words.push_back("Return");
    program.Xdotool(words);
}

// The demo town as the scenario starts: a building's wall above the left
// truck, and the street's surface right of the fire, clear of the crates.
// Shares of the main window's client area.
void ClickADemoBuilding(JourneyProgram& program) { ClickInMainView(program, 0.253, 0.274); }
void ClickADemoStreet(JourneyProgram& program) { ClickInMainView(program, 0.683, 0.345); }

// "Properties..." is the second item of the planner map's right-click menu
// on the object chosen with the select tool.
constexpr int kPropertiesItem = 2;

} // namespace

void OpenPropertiesOnPlannerMap(JourneyProgram& program, const char* plannerTitle, float x, float y)
{
    const unsigned long planner = program.WaitForWindow(plannerTitle);
    const std::optional<JourneyRect> map = program.WindowRect(planner);
    if (planner == 0 || !map || !program.Focus(planner))
        return;
    ClickPlannerTool(program, *map, PlannerTool::kSelect);
    ClickPlannerMap(program, *map, x, y);
    ClickPlannerMap(program, *map, x, y, 3);
    if (!WaitForMenu(program))
        return;
    std::vector<std::string> words = {"key", "--delay", "100"};
    words.insert(words.end(), kPropertiesItem, "Down");
    words.push_back("Return");
    program.Xdotool(words);
}

namespace {

// The course's first waypoint, at the top of its loop on the course
// editor's map.
void OpenMissionProperties(JourneyProgram& program)
{
    OpenPropertiesOnPlannerMap(program, "^Course Editor", 316, 486);
}

// The first waypoint of the demo's TownRecon route, at the map's top left,
// away from every other object: the planner is the dialog's parent.
void OpenMissionPropertiesFromThePlanner(JourneyProgram& program)
{
    OpenPropertiesOnPlannerMap(program, kPlannerTitle, 150, 200);
}

// The demo town's photo-op at (500, 460): the map offers the first object
// whose mark is under the click, and the roadside bomb 30 units away comes
// before it, so it is clicked on its side away from the bomb, off the
// streets.
void OpenPhotoOpProperties(JourneyProgram& program) { OpenPropertiesOnPlannerMap(program, kPlannerTitle, 500, 450); }

// The course's chase camera keeps the player's vehicle in the middle of
// the main window, a little above its centre: a click there opens its mesh
// properties, whose Position page has the "Driving Dynamics..." button at
// the left, at its text's width (points from the window's top-left corner).
constexpr int kPositionTabX = 140, kPositionTabY = 24, kDrivingDynamicsButtonX = 60, kDrivingDynamicsButtonY = 351;

void OpenDrivingDynamics(JourneyProgram& program)
{
    ClickInMainView(program, 0.5, 0.48);
    const unsigned long properties = program.WaitForWindow("^Mesh properties$");
    const std::optional<JourneyRect> box = program.SettledWindowRect(properties);
    if (properties == 0 || !box)
        return;
    // A loaded machine may show the Position page after the button's click
    // came: the page is asked for again until the editor opens.
    for (int attempt = 0; attempt < 3; ++attempt) {
        program.Click(box->x + kPositionTabX, box->y + kPositionTabY);
        program.WaitForFrames(2, 1s);
        program.Click(box->x + kDrivingDynamicsButtonX, box->y + kDrivingDynamicsButtonY);
        if (program.WaitForWindow("^Driving Dynamics$", 15s))
            return;
    }
}

// Q switches the quadtree view and opens its dialog with it. The dialog's
// close box leaves the view on, and then Q ends the view: a second Q brings
// both back.
void OpenQuadtreeParameters(JourneyProgram& program)
{
    if (!program.Focus(program.MainWindow()))
        return;
    program.Key("q");
    program.WaitForFrames(kFramesForAWindow);
    if (!HasMadeWindow(program, "^Quadtree Parameters$"))
        program.Key("q");
}

// Ctrl+T in the mission planner.
void OpenTerrainEditor(JourneyProgram& program)
{
    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    if (planner != 0 && program.Focus(planner))
        program.Key("ctrl+t");
}

} // namespace

const std::vector<ToolWindow>& ToolWindows()
{
    // The windows a scenario opens by itself come after those a key opens.
    // A click on the scene comes first, while the view is still the one the
    // scenario starts with: the windows after change what it shows.
    static const std::vector<ToolWindow> windows = {
        {"building properties", "demo.scn", "^Building Properties$", "", true, ClickADemoBuilding, nullptr, false},
        {"street properties", "demo.scn", "^Street properties$", "", true, ClickADemoStreet, nullptr, false},
        {"flight manager", "demo.scn", "^Flight manager$", "f", true, nullptr, nullptr, false},
        {"console", "demo.scn", "^Brelmora console$", "grave", true, nullptr, nullptr, false},
        {"script window", "demo.scn", "^Scrub forward", "s", false, nullptr, nullptr, false},
        {"lighting manager", "demo.scn", "^Lighting manager$", "ctrl+d", false, nullptr, nullptr, false},
        {"terrain manager", "demo.scn", "^Terrain Manager$", "ctrl+b", false, nullptr, nullptr, false},
        {"sound control", "demo.scn", "^Sound control$", "alt+s", true, nullptr, nullptr, false},
        {"edit options", "demo.scn", "^Edit options$", "ctrl+e", false, nullptr, nullptr, false},
        {"COM jamming", "demo.scn", "^COM Jamming$", "", false, OpenComJamming, nullptr, false},
        {"quadtree parameters", "demo.scn", "^Quadtree Parameters$", "", false, OpenQuadtreeParameters, nullptr,
         false},
        {"photo-op properties", "demo.scn", "^Photo-op properties$", "", false, OpenPhotoOpProperties, nullptr,
         false},
        {"mission properties over the planner", "demo.scn", "^Mission properties$", "", true,
         OpenMissionPropertiesFromThePlanner, nullptr, false},
        {"mission planner", "demo.scn", "^Mission Planner", "", false, nullptr, nullptr, false},
        {"course editor", "plemwick.scn", "^Course Editor", "", false, nullptr, nullptr, false},
        {"driving dynamics", "plemwick.scn", "^Driving Dynamics$", "", false, OpenDrivingDynamics, nullptr, false},
        {"mission properties", "plemwick.scn", "^Mission properties$", "", true, OpenMissionProperties, nullptr,
         false},
        {"networking", "plemwick.scn", "^Networking$", "ctrl+n", false, nullptr, nullptr, false},
        {"RF source properties", "tessivar.scn", "^RF Source Properties$", "", false, ClickTheRFSourceMast,
         PlaceRFSourceBesideTheHut, false},
        {"mesh properties", "tessivar.scn", "^Mesh properties$", "", true, ClickTheHut, nullptr, false},
        {"terrain editor", "terrainedit.scn", "^Terrain Editor", "", false, OpenTerrainEditor, nullptr, true},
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

std::vector<ToolWindow> ToolWindowsOf(const std::string& scenario, ToolWindowPart part)
{
    const std::vector<ToolWindow> all = ToolWindowsOf(scenario);
    const auto at = [&](int index) {
        return all.begin() + std::ptrdiff_t(all.size() * std::size_t(index) / std::size_t(part.count));
    };
    return {at(part.index), at(part.index + 1)};
}

bool CanReopen(const ToolWindow& window) { return !window.plannersMode && (*window.keys || window.open); }

unsigned long OpenToolWindow(JourneyProgram& program, const ToolWindow& window)
{
    if (window.open) {
        window.open(program);
    } else if (*window.keys) {
        if (!program.Focus(program.MainWindow()))
            return 0;
        program.Key(window.keys);
    }
    return program.WaitForWindow(window.title);
}

bool IsStackedAbove(const JourneyProgram& program, unsigned long window, unsigned long other)
{
    const XConnection x(program.Display());
    if (!x)
        return false;
    const std::vector<long> bottomToTop = x.WindowList(DefaultRootWindow(*x), "_NET_CLIENT_LIST_STACKING");
    const auto at = [&](unsigned long id) { return std::find(bottomToTop.begin(), bottomToTop.end(), long(id)); };
    return at(window) != bottomToTop.end() && at(other) != bottomToTop.end() && at(window) > at(other);
}

bool IsManagedByTheWindowManager(const JourneyProgram& program, unsigned long window)
{
    const XConnection x(program.Display());
    if (!x)
        return false;
    const std::vector<long> managed = x.WindowList(DefaultRootWindow(*x), "_NET_CLIENT_LIST");
    return std::find(managed.begin(), managed.end(), long(window)) != managed.end();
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

bool MinimiseByWindowManager(JourneyProgram& program, unsigned long window)
{
    // Asked again now and then, as Focus asks: a busy program that hears
    // late that the window was shown asks for the keyboard for it then,
    // which brings a window minimised in the meantime back.
    constexpr auto kAskAgain = 3s;
    const auto deadline = std::chrono::steady_clock::now() + kJourneyPatience;
    do {
        program.Xdotool({"windowminimize", std::to_string(window)});
        if (WaitUntil([&] { return !IsShownOnScreen(program, window) || !program.IsRunning(); }, kAskAgain))
            return program.IsRunning();
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

} // namespace testsupport
