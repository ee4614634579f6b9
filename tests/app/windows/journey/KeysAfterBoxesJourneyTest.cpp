// A message box or a dialog that closes gives the keyboard back to the
// window that had it when the box opened, on a desktop whose window manager
// otherwise picks a window of its own: a dialog whose entry was refused
// keeps the keys (so its Escape cancels it rather than ending the program),
// the console keeps them after its "Save..." dialog, the planner and the
// main window after their file dialogs, and every tool window after each
// dialog and box it opens: the terrain editor after its profile curve
// (Escape, Cancel or OK), its file dialogs and its boxes; the routing
// window, the lighting manager, the particle editor and the play controls
// after theirs. One program start per scenario walks its rows; the boxes
// show on the screen as a user meets them.
#include "support/JourneyConsole.h"
#include "support/JourneyMenu.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace keysafterboxes {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

// What Escape does once the keys are back in the window.
enum class AfterEscape {
    // Not pressed: in the main window it ends the program.
    kNotPressed,
    // It closes the window.
    kCloses,
    // The window has no use for it (the planner, the terrain editor): it
    // stays, with the keys, and the program runs on.
    kStays,
};

struct BoxRow {
    const char* name;
    // Opens the window the box belongs to and gives it the keys; 0 when it
    // did not open.
    std::function<unsigned long(JourneyProgram&)> openWindow;
    // What brings the box up from that window, and the box's title.
    std::function<void(JourneyProgram&, unsigned long)> askForBox;
    const char* boxTitle;
    // What answers the box: a key, or a click on one of its buttons.
    std::function<void(JourneyProgram&, unsigned long)> answer;
    AfterEscape afterEscape;
    // The window's title, for Escape's closing it.
    const char* title;
};

std::function<void(JourneyProgram&, unsigned long)> Press(const char* key)
{
    return [key](JourneyProgram& program, unsigned long) { program.Key(key); };
}

unsigned long FocusedWindow(JourneyProgram& program, const std::string& title)
{
    const unsigned long window = program.WaitForWindow(title);
    return window != 0 && program.Focus(window) ? window : 0;
}

// The planner's "Animated mesh tool", then a click on the map: the
// selection dialog; its "New..." sits next to last in its keys'
// order, above "Cancel".
unsigned long OpenNewAnimatedMesh(JourneyProgram& program)
{
    const unsigned long planner = FocusedWindow(program, testsupport::kPlannerTitle);
    const std::optional<JourneyRect> area = planner ? program.SettledWindowRect(planner) : std::nullopt;
    if (!area)
        return 0;
    testsupport::ClickPlannerTool(program, *area, testsupport::PlannerTool::kAnimatedMesh);
    testsupport::ClickPlannerMap(program, *area, 500.0f, 500.0f);
    if (!program.WaitForOpenedWindow("^Animated mesh selection$"))
        return 0;
    program.Key("shift+Tab");
    program.Key("shift+Tab");
    program.Key("space");
    return program.WaitForOpenedWindow("^New Animated Mesh$");
}

unsigned long OpenConsole(JourneyProgram& program)
{
    program.Focus(program.MainWindow());
    program.Key("grave");
    return program.WaitForOpenedWindow(testsupport::kConsoleTitle);
}

void PressKeys(JourneyProgram& program, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        program.Key(key);
}

unsigned long NewAnimatedMesh(JourneyProgram& program) { return FocusedWindow(program, "^New Animated Mesh$"); }

// Boxes and modal dialogs of each kind, over each kind of window: a dialog
// of the planner's, the console, the planner, the main window.
const BoxRow kRows[] = {
    // Its mesh file's "..." (the next field's button, after the name)
    // opens a file dialog owned by the dialog.
    {"NewAnimatedMeshBrowseCancelled", OpenNewAnimatedMesh,
     [](JourneyProgram& p, unsigned long) { PressKeys(p, {"Tab", "Tab", "space"}); }, "^Specify a mesh file$",
     Press("Escape"), AfterEscape::kNotPressed, nullptr},
    // Enter in a field (back from "..." to its field) is OK, and the empty
    // name is refused in a box.
    {"NewAnimatedMeshRefusesAnEntry", NewAnimatedMesh,
     [](JourneyProgram& p, unsigned long) { PressKeys(p, {"shift+Tab", "Return"}); },
     "^New animated mesh properties$", Press("Return"), AfterEscape::kCloses, "^New Animated Mesh$"},
    {"ConsoleSaveCancelled", OpenConsole, testsupport::ClickConsoleSave, "^Save Log File$", Press("Escape"),
     AfterEscape::kCloses, testsupport::kConsoleTitle},
    {"PlannerOpenCancelled", [](JourneyProgram& p) { return FocusedWindow(p, testsupport::kPlannerTitle); },
     [](JourneyProgram& p, unsigned long) { p.Key("ctrl+o"); }, "^Open Mission file$", Press("Escape"),
     AfterEscape::kStays, nullptr},
    {"MainWindowDeviceChoiceCancelled", [](JourneyProgram& p) { return FocusedWindow(p, "^Brelmora - "); },
     [](JourneyProgram& p, unsigned long) { p.Key("F2"); }, "^Select Device$", Press("Escape"),
     AfterEscape::kNotPressed, nullptr},
    {"MainWindowOpenCancelled", [](JourneyProgram& p) { return FocusedWindow(p, "^Brelmora - "); },
     [](JourneyProgram& p, unsigned long) { p.Key("ctrl+o"); }, "^Open file$", Press("Escape"),
     AfterEscape::kNotPressed, nullptr},
};

// The terrain editor: the planner in its terrain mode (Ctrl+T in it), with
// the keys.
unsigned long TerrainEditor(JourneyProgram& program)
{
    if (program.FindWindows("^Terrain Editor").empty()) {
        if (FocusedWindow(program, testsupport::kPlannerTitle) == 0)
            return 0;
        program.Key("ctrl+t");
    }
    return FocusedWindow(program, "^Terrain Editor");
}

// Its "Profile Curve" (Ctrl+D), with the keys.
unsigned long ProfileCurve(JourneyProgram& program)
{
    if (TerrainEditor(program) == 0)
        return 0;
    program.Key("ctrl+d");
    return program.WaitForOpenedWindow("^Profile Curve$");
}

// The profile curve's buttons, one row along its bottom edge, each a
// quarter of its width: Load, Save, OK, Cancel.
enum class ProfileButton { kLoad, kSave, kOk, kCancel };
constexpr int kProfileButtonsFromBottom = 22;

void ClickProfileButton(JourneyProgram& program, unsigned long dialog, ProfileButton button)
{
    const std::optional<JourneyRect> area = program.SettledWindowRect(dialog);
    if (!area)
        return;
    const int quarter = area->width / 4;
    program.Click(area->x + quarter * int(button) + quarter / 2, area->y + area->height - kProfileButtonsFromBottom);
}

std::function<void(JourneyProgram&, unsigned long)> ClickOnProfile(ProfileButton button)
{
    return [button](JourneyProgram& program, unsigned long dialog) { ClickProfileButton(program, dialog, button); };
}

void OpenProfileCurve(JourneyProgram& program, unsigned long) { program.Key("ctrl+d"); }

// The user's own steps: the profile curve closed each way a user closes it
// leaves the keys in the terrain editor, whose Escape then does nothing to
// the program; then every dialog the editor and its profile curve open.
const BoxRow kTerrainEditorRows[] = {
    {"ProfileCurveEscape", TerrainEditor, OpenProfileCurve, "^Profile Curve$", Press("Escape"), AfterEscape::kStays,
     nullptr},
    {"ProfileCurveCancel", TerrainEditor, OpenProfileCurve, "^Profile Curve$", ClickOnProfile(ProfileButton::kCancel),
     AfterEscape::kStays, nullptr},
    {"ProfileCurveOk", TerrainEditor, OpenProfileCurve, "^Profile Curve$", ClickOnProfile(ProfileButton::kOk),
     AfterEscape::kStays, nullptr},
    // Enter is OK too.
    {"ProfileCurveEnter", TerrainEditor, OpenProfileCurve, "^Profile Curve$", Press("Return"), AfterEscape::kStays,
     nullptr},
    {"OpenBitmapCancelled", TerrainEditor, [](JourneyProgram& p, unsigned long) { p.Key("ctrl+o"); },
     "^Open Height-field bitmap$", Press("Escape"), AfterEscape::kStays, nullptr},
    {"ProfileLoadCancelled", ProfileCurve,
     [](JourneyProgram& p, unsigned long dialog) { ClickProfileButton(p, dialog, ProfileButton::kLoad); },
     "^Load Profile Curve$", Press("Escape"), AfterEscape::kCloses, "^Profile Curve$"},
    {"ProfileSaveCancelled", ProfileCurve,
     [](JourneyProgram& p, unsigned long dialog) { ClickProfileButton(p, dialog, ProfileButton::kSave); },
     "^Save Profile Curve$", Press("Escape"), AfterEscape::kCloses, "^Profile Curve$"},
};

// A tool window the main window's key opens, with the keys.
std::function<unsigned long(JourneyProgram&)> ToolWindowByKey(const char* key, const char* title)
{
    return [key, title](JourneyProgram& program) -> unsigned long {
        if (program.FindWindows(title).empty()) {
            if (FocusedWindow(program, "^Brelmora - ") == 0)
                return 0;
            program.Key(key);
        }
        return FocusedWindow(program, title);
    };
}

// A click at a point of the window, from its top-left corner (x, y) or, for
// a negative y, from its bottom-left corner; x as a share of its width.
std::function<void(JourneyProgram&, unsigned long)> ClickAt(double x, int y)
{
    return [x, y](JourneyProgram& program, unsigned long window) {
        const std::optional<JourneyRect> area = program.SettledWindowRect(window);
        if (area)
            program.Click(area->x + int(area->width * x), y >= 0 ? area->y + y : area->y + area->height + y);
    };
}

// The demo's tool windows and the dialogs their buttons open: the routing
// window's "Edit..." (third on its panel), the lighting manager's "Generate
// texture..." (its first page's last button, bottom left), the particle
// editor's "Load" and "Save" (its bottom row of three). The particle editor
// comes last: closing it asks where to save what it edits.
const BoxRow kToolWindowRows[] = {
    {"RoutingWindowManifestEditor", ToolWindowByKey("c", "^Routing window$"), ClickAt(0.39, 17),
     "^Convoy manifest$", Press("Escape"), AfterEscape::kCloses, "^Routing window$"},
    {"LightingManagerTextureCancelled", ToolWindowByKey("ctrl+d", "^Lighting manager$"), ClickAt(0.17, -115),
     "^Generate custom terrain texture$", Press("Escape"), AfterEscape::kCloses, "^Lighting manager$"},
    {"ParticleEditorLoadCancelled", ToolWindowByKey("alt+p", "^Particle System Dialog$"), ClickAt(0.5, -22),
     "^Load Particle System$", Press("Escape"), AfterEscape::kNotPressed, nullptr},
    {"ParticleEditorSaveCancelled", ToolWindowByKey("alt+p", "^Particle System Dialog$"), ClickAt(0.82, -22),
     "^Save Particle System$", Press("Escape"), AfterEscape::kNotPressed, nullptr},
};

// The keys that answered the box reach the window they come back to (the
// release of Escape, say) once the box has gone: enough of the program's
// frames for it to have read them, and for a window manager's late choice
// of a window of its own to have come.
constexpr long kFramesToSettle = 4;

void WalkRows(JourneyProgram& program, const std::vector<BoxRow>& rows)
{
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.name);
        const unsigned long window = row.openWindow(program);
        ASSERT_NE(0u, window) << "the window did not open with the keys\n" << program.Log();
        row.askForBox(program, window);
        const unsigned long box = program.WaitForWindow(row.boxTitle);
        ASSERT_NE(0u, box) << "no box or dialog showed\n" << program.Log();
        // A busy program gives the box the keys a while after it shows.
        EXPECT_TRUE(program.WaitUntilActive(box)) << "the box did not take the keys";
        row.answer(program, box);
        ASSERT_TRUE(program.WaitUntilNoWindow(row.boxTitle)) << "the answer left the box open";
        EXPECT_TRUE(program.WaitUntilActive(window)) << "the keys went elsewhere, to window " << program.ActiveWindow()
                                                     << " (the main window is " << program.MainWindow() << ")";
        if (row.afterEscape == AfterEscape::kNotPressed)
            continue;
        program.WaitForFrames(kFramesToSettle);
        ASSERT_EQ(window, program.ActiveWindow()) << "the keys left the window again, for window "
                                                  << program.ActiveWindow() << " (the main window is "
                                                  << program.MainWindow() << ")";
        // Escape now acts on that window, never on the whole program.
        program.Key("Escape");
        if (row.afterEscape == AfterEscape::kCloses) {
            EXPECT_TRUE(program.WaitUntilNoWindow(row.title)) << "Escape left the window open";
        }
        program.WaitForFrames(kFramesToSettle);
        ASSERT_TRUE(program.IsRunning()) << "Escape ended the program\n" << program.Log();
        if (row.afterEscape == AfterEscape::kStays) {
            EXPECT_EQ(window, program.ActiveWindow()) << "Escape took the keys from the window";
        }
    }
}

// One start of the program on the scenario, with the boxes shown as a user
// meets them, walks the rows.
template <std::size_t N>
void WalkRowsIn(const char* scenario, const BoxRow (&rows)[N])
{
    testsupport::JourneyOptions options;
    options.scriptedAnswers = false;
    JourneyProgram program(options);
    ASSERT_TRUE(program.Start(scenario)) << program.Failure();
    WalkRows(program, std::vector<BoxRow>(std::begin(rows), std::end(rows)));
}

TEST(KeysAfterBoxesJourney, theWindowThatHadTheKeysBeforeABoxOrAModalDialogHasThemAgainOnceItCloses)
{
    WalkRowsIn("demo.scn", kRows);
}

TEST(KeysAfterBoxesJourney, theTerrainEditorHasTheKeysAgainOnceItsProfileCurveOrAnyOfItsDialogsCloses)
{
    WalkRowsIn("terrainedit.scn", kTerrainEditorRows);
}

TEST(KeysAfterBoxesJourney, aToolWindowOfTheDemoHasTheKeysAgainOnceADialogItOpenedCloses)
{
    WalkRowsIn("demo.scn", kToolWindowRows);
}

} // namespace keysafterboxes
