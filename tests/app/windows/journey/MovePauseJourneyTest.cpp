// While the user drags a tool window about, the simulation holds still and
// runs on once the window stands still or is let go. A window can be dragged
// two ways: the X server granting it one new place after another (a program
// moving it), which the program hears of as the user's moves; or the window
// manager moving its frame while the user holds its title bar, which the
// program hears of only as the frame moving under a held button. The clock is
// read from a test missile fired at the hut in tessivar.scn while the dialog
// is dragged: the hut must stand as long as the drag goes on, and fall after.
#include "support/StrikeScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::StrikeScene;

// The planner's toolbar button for the mesh tool and a spot on its map, from
// the planner window's top left corner.
constexpr int kMeshToolX = 335, kMeshToolY = 15;
constexpr int kMapX = 150, kMapY = 150;

constexpr int kDragSteps = 90;
constexpr const char* kDragStepSeconds = "0.05";
constexpr int kDragStepPixels = 4;
// Halfway through a drag by the title bar the hand stands still, the button
// held, for longer than any pause between the steps of a drag.
constexpr const char* kStillHandSeconds = "1.5";

void OpenMeshSelection(StrikeScene& scene)
{
    JourneyProgram& program = scene.Program();
    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    // The main window may lie over the planner's toolbar: a user brings the
    // planner to the front first.
    program.Focus(planner);
    const JourneyRect at = program.WindowRect(planner).value_or(JourneyRect{});
    program.Click(at.x + kMeshToolX, at.y + kMeshToolY);
    program.Click(at.x + kMapX, at.y + kMapY);
}

void PlaceRFSource(StrikeScene& scene) { scene.PlaceRFSource(); }
void OpenRFSourceProperties(StrikeScene& scene) { scene.OpenRFSourceProperties(); }

struct PausingDialog {
    const char* name;
    const char* title;
    void (*prepare)(StrikeScene&);
    void (*open)(StrikeScene&);
};

void PrintTo(const PausingDialog& dialog, std::ostream* out) { *out << dialog.name; }

const PausingDialog kDialogs[] = {
    {"MeshSelection", "^Mesh selection$", nullptr, OpenMeshSelection},
    {"RFSourceProperties", "^RF Source Properties$", PlaceRFSource, OpenRFSourceProperties},
};

// The direction a drag takes the window: up from the lower half of the
// screen and down from the upper.
int DragStep(int y)
{
    const int screenHeight = testsupport::JourneyOptions{}.screenHeight;
    return y > screenHeight / 2 ? -kDragStepPixels : kDragStepPixels;
}

// One xdotool run: the window moved a few pixels at a time, as a hand drags
// it. Each move waits until the server has made it: unsynced, xdotool sends
// them all together at its end.
std::vector<std::string> DragSteps(unsigned long window, const JourneyRect& from)
{
    const int step = DragStep(from.y);
    std::vector<std::string> words;
    for (int i = 1; i <= kDragSteps; ++i)
        words.insert(words.end(), {"windowmove", "--sync", std::to_string(window), std::to_string(from.x),
                                   std::to_string(from.y + i * step), "sleep", kDragStepSeconds});
    return words;
}

// One xdotool run with the pointer already on the title bar: the missile
// fired at the main window, which has the keyboard (once the window manager
// moves a window it holds the keyboard itself), then the button pressed on
// the title bar, the pointer moved a few pixels at a time with a still spell
// halfway, and the button let go.
std::vector<std::string> TitleBarDragSteps(const JourneyRect& bar)
{
    const int x = bar.CentreX(), y = bar.CentreY(), step = DragStep(y);
    std::vector<std::string> words = {"key", "Insert", "mousedown", "1"};
    for (int i = 1; i <= kDragSteps; ++i) {
        words.insert(words.end(), {"mousemove", "--sync", std::to_string(x), std::to_string(y + i * step), "sleep",
                                   kDragStepSeconds});
        if (i == kDragSteps / 2)
            words.insert(words.end(), {"sleep", kStillHandSeconds});
    }
    words.insert(words.end(), {"mouseup", "1"});
    return words;
}

class MovePauseJourney : public ::testing::TestWithParam<PausingDialog> {
protected:
    // Starts the scene with the dialog open and the hut selected; the
    // dialog's window, 0 when it did not open.
    unsigned long OpenTheDialog()
    {
        const PausingDialog& dialog = GetParam();
        JourneyProgram& program = m_scene.Program();
        if (dialog.prepare)
            dialog.prepare(m_scene);
        if (!m_scene.Start()) {
            ADD_FAILURE() << program.Failure();
            return 0;
        }
        dialog.open(m_scene);
        const unsigned long window = program.WaitForWindow(dialog.title);
        // Selected, the hut is what the test missile steers for.
        if (window != 0 && !m_scene.SelectTheHut())
            ADD_FAILURE() << "the hut was not selected";
        return window;
    }

    // Runs the drag and watches the hut while it runs: the hut must stand
    // until the drag ends and fall after it.
    void ExpectTheStrikeToWaitFor(const std::function<void()>& drag, const std::function<void()>& fire)
    {
        std::atomic<bool> dragging = true;
        std::thread dragger([&] {
            drag();
            dragging = false;
        });
        fire();
        // Unheld, the missile strikes within two seconds.
        bool stood = true;
        while (dragging) {
            stood = stood && m_scene.HutStands();
            std::this_thread::sleep_for(200ms);
        }
        dragger.join();
        EXPECT_TRUE(stood) << "the missile flew while the dialog was dragged";
        EXPECT_TRUE(m_scene.WaitUntilTheHutFalls()) << "the simulation stayed still after the drag";
    }

    StrikeScene m_scene;
};

TEST_P(MovePauseJourney, aMissileFiredWhileTheDialogIsDraggedWaitsUntilItStandsStill)
{
    const unsigned long window = OpenTheDialog();
    ASSERT_NE(0u, window) << "the dialog did not open";
    JourneyProgram& program = m_scene.Program();
    const JourneyRect from = program.WindowRect(window).value_or(JourneyRect{});
    ExpectTheStrikeToWaitFor([&] { program.Xdotool(DragSteps(window, from)); },
                             [&] {
                                 // Fired once the drag has begun to move the window.
                                 testsupport::WaitUntil([&] { return program.WindowRect(window).value_or(from).y != from.y; });
                                 m_scene.FireTestMissile();
                             });
}

TEST_P(MovePauseJourney, aMissileFiredAsTheDialogIsDraggedByItsTitleBarWaitsUntilItIsLetGo)
{
    const unsigned long window = OpenTheDialog();
    ASSERT_NE(0u, window) << "the dialog did not open";
    JourneyProgram& program = m_scene.Program();
    const std::optional<JourneyRect> bar = program.TitleBar(window);
    ASSERT_TRUE(bar) << "the window manager drew no title bar";
    // Raised above the dialogs opened after it, then the keyboard back to
    // the main window for the missile.
    ASSERT_TRUE(program.Focus(window));
    ASSERT_TRUE(program.Focus(program.MainWindow()));
    program.MoveTo(bar->CentreX(), bar->CentreY());
    ExpectTheStrikeToWaitFor([&] { program.Xdotool(TitleBarDragSteps(*bar)); }, [] {});
}

INSTANTIATE_TEST_SUITE_P(Dialogs, MovePauseJourney, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<PausingDialog>& info) { return info.param.name; });

} // namespace
