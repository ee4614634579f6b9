// A message box or a modal dialog that closes gives the keyboard back to the
// window that had it when the box opened, on a desktop whose window manager
// otherwise picks a window of its own: a dialog whose entry was refused
// keeps the keys (so its Escape cancels it rather than ending the program),
// the console keeps them after its "Save..." dialog, the planner and the
// main window after their file dialogs. One program start walks every row;
// the boxes show on the screen as a user meets them.
#include "support/JourneyConsole.h"
#include "support/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace keysafterboxes {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;

struct BoxRow {
    const char* name;
    // Opens the window the box belongs to and gives it the keys; 0 when it
    // did not open.
    std::function<unsigned long(JourneyProgram&)> openWindow;
    // What brings the box up from that window, and the box's title.
    std::function<void(JourneyProgram&, unsigned long)> askForBox;
    const char* boxTitle;
    // The key that answers the box.
    const char* answer;
    // The window's title when Escape then closes it; none for the main
    // window, where it ends the program, and the planner, which stays for the
    // whole run.
    const char* closedByEscape;
};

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
     "Escape", nullptr},
    // Enter in a field (back from "..." to its field) is OK, and the empty
    // name is refused in a box.
    {"NewAnimatedMeshRefusesAnEntry", NewAnimatedMesh,
     [](JourneyProgram& p, unsigned long) { PressKeys(p, {"shift+Tab", "Return"}); },
     "^New animated mesh properties$", "Return", "^New Animated Mesh$"},
    {"ConsoleSaveCancelled", OpenConsole, testsupport::ClickConsoleSave, "^Save Log File$", "Escape",
     testsupport::kConsoleTitle},
    {"PlannerOpenCancelled", [](JourneyProgram& p) { return FocusedWindow(p, testsupport::kPlannerTitle); },
     [](JourneyProgram& p, unsigned long) { p.Key("ctrl+o"); }, "^Open Mission file$", "Escape", nullptr},
    {"MainWindowDeviceChoiceCancelled", [](JourneyProgram& p) { return FocusedWindow(p, "^Brelmora - "); },
     [](JourneyProgram& p, unsigned long) { p.Key("F2"); }, "^Select Device$", "Escape", nullptr},
    {"MainWindowOpenCancelled", [](JourneyProgram& p) { return FocusedWindow(p, "^Brelmora - "); },
     [](JourneyProgram& p, unsigned long) { p.Key("ctrl+o"); }, "^Open file$", "Escape", nullptr},
};

TEST(KeysAfterBoxesJourney, theWindowThatHadTheKeysBeforeABoxOrAModalDialogHasThemAgainOnceItCloses)
{
    testsupport::JourneyOptions options;
    options.scriptedAnswers = false;
    JourneyProgram program(options);
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    for (const BoxRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const unsigned long window = row.openWindow(program);
        ASSERT_NE(0u, window) << "the window did not open with the keys\n" << program.Log();
        row.askForBox(program, window);
        ASSERT_NE(0u, program.WaitForWindow(row.boxTitle)) << "no box or dialog showed\n" << program.Log();
        program.Key(row.answer);
        ASSERT_TRUE(program.WaitUntilNoWindow(row.boxTitle)) << row.answer << " left the box open";
        EXPECT_TRUE(program.WaitUntilActive(window)) << "the keys went elsewhere, to window " << program.ActiveWindow()
                                                     << " (the main window is " << program.MainWindow() << ")";
        if (!row.closedByEscape)
            continue;
        // Escape now acts on that window, never on the whole program.
        program.Key("Escape");
        EXPECT_TRUE(program.WaitUntilNoWindow(row.closedByEscape)) << "Escape left the window open";
        program.WaitForFrames(4);
        ASSERT_TRUE(program.IsRunning()) << "Escape ended the program\n" << program.Log();
    }
}

} // namespace keysafterboxes
