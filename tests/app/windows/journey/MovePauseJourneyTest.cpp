// While the user drags a tool window about, the simulation holds still and
// runs on once the window stands still. Without a window manager a drag is
// the X server granting the window one new place after another, which the
// program hears of as the user's moves. The clock is read from a test
// missile fired at the hut in tessivar.scn while the dialog is dragged: the
// hut must stand as long as the drag goes on, and fall after it.
#include "support/FileBytes.h"
#include "support/StrikeScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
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
// An RF source to the left of the hut, away from the missile's path, and its
// mast in the main view as shares of the view's size.
constexpr const char* kRFSource = "  <RFSource XCoord=\"500\" YCoord=\"390\" Radius=\"10\" ModeFlags=\"1\"/>\n";
constexpr double kMastX = 0.194, kMastY = 0.671;

constexpr int kDragSteps = 90;
constexpr const char* kDragStepSeconds = "0.05";
constexpr int kDragStepPixels = 4;

void PlaceRFSource(JourneyProgram& program)
{
    const std::string path = program.DemoFile("Scenes/strike.mob");
    std::string scene = testsupport::ReadFileBytes(path);
    scene.insert(scene.find("  <Camera"), kRFSource);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << scene;
}

void OpenMeshSelection(StrikeScene& scene)
{
    JourneyProgram& program = scene.Program();
    const unsigned long planner = program.WaitForWindow("^Mission Planner");
    const JourneyRect at = program.WindowRect(planner).value_or(JourneyRect{});
    program.Click(at.x + kMeshToolX, at.y + kMeshToolY);
    program.Click(at.x + kMapX, at.y + kMapY);
}

void OpenRFSourceProperties(StrikeScene& scene) { scene.ClickInView(kMastX, kMastY); }

struct PausingDialog {
    const char* name;
    const char* title;
    void (*prepare)(JourneyProgram&);
    void (*open)(StrikeScene&);
};

void PrintTo(const PausingDialog& dialog, std::ostream* out) { *out << dialog.name; }

const PausingDialog kDialogs[] = {
    {"MeshSelection", "^Mesh selection$", nullptr, OpenMeshSelection},
    {"RFSourceProperties", "^RF Source Properties$", PlaceRFSource, OpenRFSourceProperties},
};

// One xdotool run: the window moved a few pixels at a time, as a hand drags
// it, up from the lower half of the screen and down from the upper. Each
// move waits until the server has made it: unsynced, xdotool sends them all
// together at its end.
std::vector<std::string> DragSteps(unsigned long window, const JourneyRect& from)
{
    const int screenHeight = testsupport::JourneyOptions{}.screenHeight;
    const int step = from.y > screenHeight / 2 ? -kDragStepPixels : kDragStepPixels;
    std::vector<std::string> words;
    for (int i = 1; i <= kDragSteps; ++i)
        words.insert(words.end(), {"windowmove", "--sync", std::to_string(window), std::to_string(from.x),
                                   std::to_string(from.y + i * step), "sleep", kDragStepSeconds});
    return words;
}

class MovePauseJourney : public ::testing::TestWithParam<PausingDialog> {};

TEST_P(MovePauseJourney, aMissileFiredWhileTheDialogIsDraggedWaitsUntilItStandsStill)
{
    const PausingDialog& dialog = GetParam();
    StrikeScene scene;
    JourneyProgram& program = scene.Program();
    if (dialog.prepare)
        dialog.prepare(program);
    ASSERT_TRUE(scene.Start()) << program.Failure();
    dialog.open(scene);
    const unsigned long window = program.WaitForWindow(dialog.title, 20s);
    ASSERT_NE(0u, window) << "the dialog did not open";
    // Selected, the hut is what the test missile steers for.
    ASSERT_TRUE(scene.SelectTheHut());
    const JourneyRect from = program.WindowRect(window).value_or(JourneyRect{});

    std::atomic<bool> dragging = true;
    std::thread drag([&] {
        program.Xdotool(DragSteps(window, from));
        dragging = false;
    });
    std::this_thread::sleep_for(600ms);
    scene.FireTestMissile();
    // Unheld, the missile strikes within two seconds.
    bool stood = true;
    while (dragging) {
        stood = stood && scene.HutStands();
        std::this_thread::sleep_for(200ms);
    }
    drag.join();
    EXPECT_TRUE(stood) << "the missile flew while the dialog was dragged";
    EXPECT_TRUE(scene.WaitUntilTheHutFalls(15s)) << "the simulation stayed still after the drag";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, MovePauseJourney, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<PausingDialog>& info) { return info.param.name; });

} // namespace
