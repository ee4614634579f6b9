// The first view of a race as a player meets it in the course demo: R opens
// "Configure race", "Start race" puts the field on the start grid past the
// start gate and the chase camera on the player's vehicle. Judged on
// the screen: the vehicle the camera looks at shows whole in the middle of
// the view, wherever the size of the field puts the player on the grid.
#include "support/Journey.h"
#include "support/KeptPictures.h"
#include "vehicles/journey/RaceJourney.h"

#include <gtest/gtest.h>

#include <string>

namespace racestartjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

// The player takes the grid's first slot, at the field's end 6 units to
// the side per opponent: alone in the gate's opening, inside it, in line
// with its post, just outside it, and far beyond it.
constexpr int kFieldSizes[] = {0, 1, 2, 3, 5};

// The chase camera looks at its vehicle: the middle of the window, an
// eighth of its width and height, where the player's truck shows whole from
// the chase distance and the trucks beside it on the grid do not.
JourneyRect WhereTheCameraLooks(const JourneyProgram& program, unsigned long window)
{
    const JourneyRect whole = program.WindowRect(window).value_or(JourneyRect{});
    return JourneyRect{whole.x + whole.width * 7 / 16, whole.y + whole.height * 7 / 16, whole.width / 8,
                       whole.height / 8};
}

// The gates' red stripes; the truck is olive, the ground green or brown
// mud, the sky grey.
bool IsGateRed(QRgb p)
{
    return qRed(p) > 140 && qGreen(p) < 100 && qBlue(p) < 100;
}

double GatePaintShare(const QImage& picture)
{
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += IsGateRed(picture.pixel(x, y)) ? 1 : 0;
    return picture.isNull() ? 0.0 : double(red) / (picture.width() * picture.height());
}

// Where the truck stands in the picture of where the camera looks, from
// behind or from the side: the camera looks at the vehicle's foot, so the
// body stands above the picture's middle.
QImage WhereTheTruckStands(const QImage& middle)
{
    const int w = middle.width(), h = middle.height();
    return middle.copy(w / 3, h / 6, w / 3, h / 2 + h / 12);
}

// Starts a race for the player and n opponents; the picture where the
// camera looks, a few frames after the start.
QImage FirstViewOfARace(JourneyProgram& program, unsigned long window, int nOpponents)
{
    racejourney::WriteRoster(program.DemoFile(racejourney::kRoster), nOpponents);
    program.Focus(window);
    program.Key("r");
    const unsigned long dialog = program.WaitForWindow("^Configure race$");
    EXPECT_NE(0u, dialog);
    if (!dialog)
        return QImage();
    racejourney::ClickStartRace(program, program.SettledWindowRect(dialog).value_or(JourneyRect{}));
    EXPECT_TRUE(program.WaitUntilNoWindow("^Configure race$")) << "the race did not start";
    program.WaitForFrames(4, 1s);
    return program.Screenshot(WhereTheCameraLooks(program, window));
}

TEST(RaceStartViewJourney, theFirstViewOfARaceShowsThePlayersWholeVehicleWhereverTheFieldPutsIt)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    const unsigned long window = program.WaitForWindow("^Plemwick");
    ASSERT_NE(0u, window);
    for (const int nOpponents : kFieldSizes) {
        SCOPED_TRACE(std::to_string(nOpponents) + " opponents");
        const QImage middle = FirstViewOfARace(program, window, nOpponents);
        const std::string picture = testsupport::PictureFile("race-start-" + std::to_string(nOpponents) + ".png");
        middle.save(QString::fromStdString(picture));
        // The truck fills 6 to 16 % of the middle, from behind and from
        // the side; its paint gone means a view of something else.
        const double olive = racejourney::OliveShare(middle, 1);
        EXPECT_GT(olive, 0.03) << "the vehicle fills only " << olive * 100 << " % of the picture kept in " << picture;
        // A post before the truck puts its red stripes across the truck's
        // middle, a tenth of it and more; posts beyond stand behind it.
        const double gate = GatePaintShare(WhereTheTruckStands(middle));
        EXPECT_LT(gate, 0.04) << "a gate stands before the vehicle: " << gate * 100
                              << " % of its middle is gate paint in the picture kept in " << picture;
    }
}

} // namespace
} // namespace racestartjourney
