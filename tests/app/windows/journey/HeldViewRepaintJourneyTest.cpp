// A dialog dragged by its title bar holds the simulation, and the view it
// uncovers meanwhile shows the held scene again, not copies of the dialog
// left where it stood a moment before. RF Source Properties on tessivar.scn
// is a dialog whose drag is known to hold the clock; the console dragged
// over the overlays (the cockpit panel over the whole view, the nine-line
// board the observer holds, the night-vision view), with a missile on its
// way, is the same with the overlays drawn over the scene. A message box
// holds the program in its own loop until it is answered: the view it
// uncovers shows the scene again too.
#include "support/ScenePictures.h"
#include "support/StrikeScene.h"
#include "support/ToolWindows.h"
#include "support/WheelchairRound.h"
#include "vehicles/journey/RaceJourney.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace heldviewrepaint {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::MeanDifference;
using testsupport::StrikeScene;

// A hand drags the window away in a few strides, the button held, until its
// frame has left its old place with room to spare.
constexpr int kStrides = 4;
constexpr int kClearance = 40;

// With the button already down on the title bar: the pointer moved in
// strides, each made by the server before the next.
std::vector<std::string> DragInStrides(const JourneyRect& bar, int distance)
{
    std::vector<std::string> words;
    for (int i = 1; i <= kStrides; ++i)
        words.insert(words.end(), {"mousemove", "--sync", std::to_string(bar.CentreX()),
                                   std::to_string(bar.CentreY() + distance * i / kStrides), "sleep", "0.2"});
    return words;
}

bool ApartInHeight(const JourneyRect& a, const JourneyRect& b)
{
    return a.y >= b.y + b.height || b.y >= a.y + a.height;
}

// The window's frame moved so that it stands in the middle of the view.
std::optional<JourneyRect> PutInTheMiddleOf(JourneyProgram& program, unsigned long window, const JourneyRect& view)
{
    const std::optional<JourneyRect> frame = program.FrameRect(window);
    const std::optional<JourneyRect> client = program.WindowRect(window);
    if (!frame || !client)
        return std::nullopt;
    const int x = view.CentreX() - frame->width / 2 + (client->x - frame->x);
    const int y = view.CentreY() - frame->height / 2 + (client->y - frame->y);
    program.Xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(x), std::to_string(y)});
    if (!program.SettledWindowRect(window))
        return std::nullopt;
    return program.FrameRect(window);
}

// Drags the window by its title bar clear of where it stands in the middle
// of the view and, the button still held, judges the place it left against
// the view before it came.
void ExpectTheHeldViewUnderADraggedWindow(JourneyProgram& program, unsigned long window, const JourneyRect& view,
                                          const QImage& before)
{
    const std::optional<JourneyRect> frame = PutInTheMiddleOf(program, window, view);
    ASSERT_TRUE(frame) << "the window manager drew no frame";
    const QImage sceneThere = before.copy(frame->x, frame->y, frame->width, frame->height);
    // Shown over the view: the window's picture stands well apart from the
    // scene it covers.
    const QImage windowThere = program.WaitForPicture(
        *frame, [&](const QImage& p) { return MeanDifference(p, sceneThere) > 20; });
    const double windowFromScene = MeanDifference(windowThere, sceneThere);
    ASSERT_GT(windowFromScene, 20) << "the window did not show over the view";

    const std::optional<JourneyRect> bar = program.TitleBar(window);
    ASSERT_TRUE(bar) << "the window manager drew no title bar";
    // Up from the lower half of the screen, down from the upper.
    const int away = frame->height + kClearance;
    const int distance = frame->CentreY() > testsupport::JourneyOptions{}.screenHeight / 2 ? -away : away;
    program.MoveTo(bar->CentreX(), bar->CentreY());
    program.ButtonDown();
    program.Xdotool(DragInStrides(*bar, distance));
    // Still held by the button: the old place comes to look like the scene
    // again, much nearer to it than the window or its copies are.
    const auto nearTheScene = [&](const QImage& p) { return MeanDifference(p, sceneThere) < windowFromScene / 3; };
    const QImage oldPlace = program.WaitForPicture(*frame, nearTheScene);
    const std::optional<JourneyRect> held = program.FrameRect(window);
    program.ButtonUp();
    ASSERT_TRUE(held && ApartInHeight(*held, *frame)) << "the drag did not take the window clear of its old place";
    EXPECT_TRUE(nearTheScene(oldPlace)) << "the window's old place still shows copies of it: "
                                        << MeanDifference(oldPlace, sceneThere) << " from the scene, the window "
                                        << windowFromScene;
}

TEST(HeldViewRepaintJourney, theViewADialogLeavesWhileItIsDraggedByItsTitleBarShowsTheHeldScene)
{
    StrikeScene scene;
    JourneyProgram& program = scene.Program();
    scene.PlaceRFSource();
    ASSERT_TRUE(scene.Start()) << program.Failure();
    const QImage view = program.Screenshot();
    scene.OpenRFSourceProperties();
    const unsigned long window = program.WaitForWindow("^RF Source Properties$");
    ASSERT_NE(0u, window) << "RF Source Properties did not open";
    ExpectTheHeldViewUnderADraggedWindow(program, window, scene.View(), view);
    EXPECT_TRUE(program.IsRunning());
}

// One key of the steps that bring an overlay, and the least share of the
// view it changes: an overlay coming or going changes a good part of it;
// a step on the way may change it only a little.
struct OverlayKey {
    const char* key;
    double share;
};

// The overlays the console is dragged over in turn, each brought up from
// where the one before left the view.
struct OverlayStage {
    const char* overlay;
    std::vector<OverlayKey> keys;
};

// The nine-line board is the smallest overlay: low in the middle of the view.
constexpr double kOverlayShare = 0.15;
// Page Down steps the main view to low resolution first.
constexpr double kAnyChange = 0.0;

const OverlayStage kOverlayStages[] = {
    {"the cockpit panel over the whole view", {{"ctrl+w", kOverlayShare}}},
    {"the observer's nine-line board", {{"ctrl+w", kOverlayShare}, {"ctrl+r", kOverlayShare}, {"alt+n", kOverlayShare}}},
    {"the board in the night-vision view", {{"Next", kAnyChange}, {"Next", kOverlayShare}}},
};

// Gives the main view the key and waits until the view has changed by more
// than the share and the program has run on a few frames with it.
bool KeyChangesTheView(JourneyProgram& program, const JourneyRect& view, const OverlayKey& key)
{
    const QImage before = program.Screenshot(view);
    if (!program.Focus(program.MainWindow()))
        return false;
    program.Key(key.key);
    const auto changed = [&](const QImage& p) { return testsupport::ChangedShare(p, before) > key.share; };
    return changed(program.WaitForPicture(view, changed)) && program.WaitForFrames(5);
}

// Overlays drawn over the scene, a missile on its way to the hut: the
// console dragged across each leaves it as it was.
TEST(HeldViewRepaintJourney, theOverlaysTheConsoleLeavesWhileItIsDraggedShowTheHeldScene)
{
    StrikeScene scene;
    JourneyProgram& program = scene.Program();
    ASSERT_TRUE(scene.Start()) << program.Failure();
    const JourneyRect& view = scene.View();
    ASSERT_TRUE(scene.SelectTheHut());
    scene.FireTestMissile();
    unsigned long console = 0;
    for (const OverlayStage& stage : kOverlayStages) {
        SCOPED_TRACE(stage.overlay);
        for (const OverlayKey& key : stage.keys)
            ASSERT_TRUE(KeyChangesTheView(program, view, key)) << key.key << " did not change the view";
        const QImage overlay = program.Screenshot();
        if (!console) {
            program.Key("grave");
            console = program.WaitForWindow("^Brelmora console$");
            ASSERT_NE(0u, console) << "the console did not open";
        }
        ExpectTheHeldViewUnderADraggedWindow(program, console, view, overlay);
    }
    EXPECT_TRUE(program.IsRunning());
}

// A message box the program shows for real (the journey's scripted answers
// off), over the view it holds until the box is answered.
struct BoxCase {
    const char* name;
    const char* title;
    // An entry for the program's environment, or none.
    const char* environment;
    // Prepares the demo copy and starts the program; the view the box will
    // stand over.
    std::optional<JourneyRect> (*start)(JourneyProgram& program);
    // Makes the program show the box; none for a box that comes by itself.
    void (*show)(JourneyProgram& program);
};

void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.name; }

// The course demo's race roster where a folder stands: R's "Configure
// race" cannot read it and says so in a box before the dialog opens.
std::optional<JourneyRect> StartCourseWithoutRoster(JourneyProgram& program)
{
    std::filesystem::remove(program.DemoFile(racejourney::kRoster));
    std::filesystem::create_directory(program.DemoFile(racejourney::kRoster));
    if (!racejourney::StartCourse(program))
        return std::nullopt;
    return program.WindowRect(racejourney::RaceWindow(program));
}

void ConfigureRace(JourneyProgram& program) { program.Key("r"); }

// The wheelchair game with a folder where its physics file belongs: the
// chair writes its physics as it goes with the scene at a round's end, and
// cannot, which a "Save failed" box says once the scene is loaded anew.
// (Root writes any write-protected file; no one writes a file over a
// folder.) A round of one second, lost when it runs out.
constexpr const char* kWheelchairPhysics = "AnimatedMeshes/WheelchairPhysics.xml";
constexpr const char* kShortRound = "BRELMORA_ROUND_SECONDS=1";

std::optional<JourneyRect> StartAWheelchairRoundWithoutPhysicsFile(JourneyProgram& program)
{
    std::filesystem::remove(program.DemoFile(kWheelchairPhysics));
    std::filesystem::create_directory(program.DemoFile(kWheelchairPhysics));
    if (!program.Start("wheelchair.scn"))
        return std::nullopt;
    const std::optional<JourneyRect> view = program.WindowRect(program.MainWindow());
    if (!view)
        return std::nullopt;
    if (!testsupport::StartRound(program, *view))
        return std::nullopt;
    return view;
}

const BoxCase kBoxes[] = {
    {"ConfigureRaceWithoutItsRoster", "^Configure race$", nullptr, StartCourseWithoutRoster, ConfigureRace},
    {"SaveFailedAtTheEndOfAWheelchairRound", "^Save failed$", kShortRound, StartAWheelchairRoundWithoutPhysicsFile,
     nullptr},
};

class HeldViewUnderABox : public testing::TestWithParam<BoxCase> {};

TEST_P(HeldViewUnderABox, theViewAMessageBoxLeavesAsItIsMovedShowsTheSceneAgain)
{
    testsupport::JourneyOptions options;
    options.scriptedAnswers = false;
    if (GetParam().environment)
        options.environment.push_back(GetParam().environment);
    JourneyProgram program(options);
    const std::optional<JourneyRect> started = GetParam().start(program);
    ASSERT_TRUE(started) << program.Failure();
    const JourneyRect view = *started;
    const QImage before = program.Screenshot();
    if (GetParam().show)
        GetParam().show(program);
    const unsigned long box = program.WaitForWindow(GetParam().title);
    ASSERT_NE(0u, box) << "no box \"" << GetParam().title << "\" showed\n" << program.Log();

    const std::optional<JourneyRect> frame = PutInTheMiddleOf(program, box, view);
    ASSERT_TRUE(frame) << "the window manager drew no frame";
    const QImage sceneThere = before.copy(frame->x, frame->y, frame->width, frame->height);
    const QImage boxThere = program.WaitForPicture(
        *frame, [&](const QImage& p) { return MeanDifference(p, sceneThere) > 20; });
    const double boxFromScene = MeanDifference(boxThere, sceneThere);
    ASSERT_GT(boxFromScene, 20) << "the box did not show over the view";

    const int away = frame->height + kClearance;
    const int distance = frame->CentreY() > testsupport::JourneyOptions{}.screenHeight / 2 ? -away : away;
    const std::optional<JourneyRect> client = program.WindowRect(box);
    ASSERT_TRUE(client);
    program.Xdotool({"windowmove", "--sync", std::to_string(box), std::to_string(client->x),
                     std::to_string(client->y + distance)});
    // The box still open: its old place shows the scene again, which the
    // program may have moved on a little since the picture before, and no
    // longer the box.
    const auto boxGone = [&](const QImage& p) { return MeanDifference(p, boxThere) > boxFromScene / 2; };
    const QImage oldPlace = program.WaitForPicture(*frame, boxGone);
    EXPECT_TRUE(testsupport::IsShownOnScreen(program, box)) << "the box did not stay open";
    EXPECT_TRUE(boxGone(oldPlace)) << "the box's old place still shows it: " << MeanDifference(oldPlace, boxThere)
                                   << " from the box, the box " << boxFromScene << " from the scene";
    ASSERT_TRUE(program.Focus(box));
    program.Key("Return");
    EXPECT_TRUE(program.WaitForFrames(5)) << "the program did not run on after the box";
}

std::string BoxName(const testing::TestParamInfo<BoxCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(HeldViewRepaintJourney, HeldViewUnderABox, testing::ValuesIn(kBoxes), BoxName);

} // namespace heldviewrepaint
