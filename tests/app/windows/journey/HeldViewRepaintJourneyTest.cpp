// A dialog dragged by its title bar holds the simulation, and the view it
// uncovers meanwhile shows the held scene again, not copies of the dialog
// left where it stood a moment before.
#include "support/Journey.h"
#include "support/OperatorDemo.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace heldviewrepaint {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::MeanDifference;

struct HeldDrag {
    const char* name;
    const char* keys;
    const char* title;
};

void PrintTo(const HeldDrag& dialog, std::ostream* out) { *out << dialog.name; }

// Tool windows that hold the simulation while they are dragged and leave
// the scene as it was.
const HeldDrag kDialogs[] = {
    {"TerrainManager", "ctrl+b", "^Terrain Manager$"},
};

constexpr int kDragSteps = 40;
constexpr int kClearance = 40;

// With the button already down on the title bar: the pointer moved, a few
// pixels at a time, until the window's frame has left its old place.
std::vector<std::string> DragAway(const JourneyRect& bar, int distance)
{
    std::vector<std::string> words;
    for (int i = 1; i <= kDragSteps; ++i)
        words.insert(words.end(), {"mousemove", "--sync", std::to_string(bar.CentreX()),
                                   std::to_string(bar.CentreY() + distance * i / kDragSteps), "sleep", "0.03"});
    return words;
}

class HeldViewRepaintJourney : public testing::TestWithParam<HeldDrag> {};

TEST_P(HeldViewRepaintJourney, theViewUncoveredByADialogDraggedByItsTitleBarShowsTheSceneAgain)
{
    const HeldDrag& dialog = GetParam();
    JourneyProgram program;
    ASSERT_TRUE(program.Start("demo.scn")) << program.Failure();
    const QImage view = program.Screenshot();
    program.Key(dialog.keys);
    const unsigned long window = program.WaitForWindow(dialog.title, 20s);
    ASSERT_NE(0u, window) << dialog.keys << " opened no window";
    ASSERT_TRUE(program.SettledWindowRect(window));
    const std::optional<JourneyRect> frame = program.FrameRect(window);
    const std::optional<JourneyRect> bar = program.TitleBar(window);
    ASSERT_TRUE(frame && bar) << "the window manager drew no frame";
    const QImage dialogPicture =
        program.WaitForPicture(*frame, [&](const QImage& p) { return MeanDifference(p, view.copy(frame->x, frame->y, frame->width, frame->height)) > 5; });
    const QImage viewThere = view.copy(frame->x, frame->y, frame->width, frame->height);

    // Up from the lower half of the screen, down from the upper.
    const int away = frame->height + kClearance;
    const int distance = frame->CentreY() > testsupport::JourneyOptions{}.screenHeight / 2 ? -away : away;
    program.MoveTo(bar->CentreX(), bar->CentreY());
    program.ButtonDown();
    program.Xdotool(DragAway(*bar, distance));
    // Held by the button: the old place must come to look like the scene
    // that was there, not like the dialog that stood over it.
    const QImage oldPlace = program.WaitForPicture(
        *frame, [&](const QImage& p) { return MeanDifference(p, viewThere) < MeanDifference(p, dialogPicture); }, 30s);
    program.ButtonUp();
    EXPECT_LT(MeanDifference(oldPlace, viewThere), MeanDifference(oldPlace, dialogPicture))
        << "the dialog's old place still shows the dialog: "
        << MeanDifference(oldPlace, viewThere) << " from the scene, " << MeanDifference(oldPlace, dialogPicture)
        << " from the dialog";
    EXPECT_TRUE(program.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(HeldDrags, HeldViewRepaintJourney, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<HeldDrag>& info) { return info.param.name; });

} // namespace heldviewrepaint
