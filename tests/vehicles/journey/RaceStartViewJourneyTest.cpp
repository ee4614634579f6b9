// The first view of a race as a player meets it in the course demo: R opens
// "Configure race", "Start race" puts the field on the start grid past the
// start gate and the chase camera on the player's vehicle, from the angle
// the player left it at (kept in the settings from the last run). Judged on
// the screen: the vehicle the camera looks at shows whole in the middle of
// the view, whatever the angle and wherever the size of the field puts the
// player on the grid, and stays in view while the player drives off
// through the gates, the chase camera trailing it past each.
#include "support/Journey.h"
#include "support/KeptPictures.h"
#include "vehicles/journey/RaceJourney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace racestartjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

// A chase angle the player may have left the camera at: swung round from
// straight behind the vehicle (positive toward its left) and raised.
struct ChaseAngle {
    const char* name;
    bool saved;
    float swingDegrees;
    float raiseDegrees;
};

constexpr ChaseAngle kAngles[] = {
    {"default", false, 0, 0},
    {"behind", true, 0, 18},
    {"behind-left", true, 30, 18},
    {"behind-right", true, -30, 18},
};

// Named in test listings, not shown as raw bytes.
void PrintTo(const ChaseAngle& angle, std::ostream* out) { *out << angle.name; }

// The player takes the grid's first slot, at the field's end 6 units to
// the side per opponent: alone in the gate's opening, inside it, in line
// with its post, just outside it, and far beyond it.
constexpr int kFieldSizes[] = {0, 1, 2, 3, 5};
// What a second shows at the journeys' twenty frames a second.
constexpr long kFramesAfterTheStart = 20;

// The chase frame, in the vehicle's level frame (x ahead, y left, z up),
// whose third row points from the vehicle to the eye, as the settings keep
// it: sixteen numbers, row by row.
std::string ChaseMatrixText(const ChaseAngle& angle)
{
    const double a = angle.swingDegrees * M_PI / 180, e = angle.raiseDegrees * M_PI / 180;
    const double toEye[3] = {-std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
    const double side[3] = {std::sin(a), std::cos(a), 0};
    const double up[3] = {toEye[1] * side[2] - toEye[2] * side[1], toEye[2] * side[0] - toEye[0] * side[2],
                          toEye[0] * side[1] - toEye[1] * side[0]};
    std::ostringstream text;
    for (const double* row : {side, up, toEye})
        text << row[0] << ',' << row[1] << ',' << row[2] << ",0,";
    text << "0,0,0,1";
    return text.str();
}

void SaveChaseAngle(const JourneyProgram& program, const ChaseAngle& angle)
{
    if (!angle.saved)
        return;
    std::ofstream(program.ConfigFile("registry.txt"), std::ios::trunc)
        << "[Software\\\\Fenzik\\\\Brelmora\\\\Fixed chase cam]\nsz\tMatrix\t" << ChaseMatrixText(angle) << "\n";
}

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
    // A count of frames, not a span: the field has moved on by the same
    // simulated time however fast the machine draws, so a drive that begins
    // now follows the same path beside the computer drivers.
    program.WaitForFrames(kFramesAfterTheStart);
    return program.Screenshot(WhereTheCameraLooks(program, window));
}

class RaceStartViewJourney : public ::testing::TestWithParam<ChaseAngle> {};

TEST_P(RaceStartViewJourney, theFirstViewOfARaceShowsThePlayersWholeVehicleWhereverTheFieldPutsIt)
{
    const ChaseAngle& angle = GetParam();
    JourneyProgram program;
    SaveChaseAngle(program, angle);
    ASSERT_TRUE(racejourney::StartCourse(program)) << program.Failure();
    const unsigned long window = racejourney::RaceWindow(program);
    ASSERT_NE(0u, window);
    for (const int nOpponents : kFieldSizes) {
        SCOPED_TRACE(std::to_string(nOpponents) + " opponents");
        const QImage middle = FirstViewOfARace(program, window, nOpponents);
        const std::string picture = testsupport::PictureFile(std::string("race-start-") + angle.name + "-" +
                                                             std::to_string(nOpponents) + ".png");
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

// The player drives off the grid with 8 held, through the next gate and on
// for 30 s of the simulation, the camera at a saved angle behind and
// raised, from which the gate's banner would stand before the truck once it
// has passed the gate and the camera has not. The view, taken every 1.5 s of
// the simulation, shows the truck's paint in its middle half each time. The
// simulation steps by a fixed span a frame, so a busy machine drives the
// same path.
TEST(RaceDriveViewJourney, thePlayersTruckStaysInViewWhileDrivingThroughTheGates)
{
    constexpr int kSamples = 20;
    constexpr double kSampleSpan = 1.5;
    constexpr int kStepMs = 100;
    JourneyProgram program(racejourney::FixedStepOptions(kStepMs));
    SaveChaseAngle(program, kAngles[1]);
    ASSERT_TRUE(racejourney::StartCourse(program)) << program.Failure();
    const unsigned long window = racejourney::RaceWindow(program);
    ASSERT_NE(0u, window);
    FirstViewOfARace(program, window, 0);
    program.KeyDown("KP_8");
    for (int sample = 0; sample < kSamples; ++sample) {
        ASSERT_TRUE(racejourney::WaitSimulated(program, kSampleSpan, kStepMs)) << "the program stopped drawing";
        const QImage view = program.Screenshot(racejourney::ViewArea(program));
        const bool seen = racejourney::FindVehicle(view).has_value();
        // Kept in the build tree when it fails, or where asked for a look.
        const char* folder = std::getenv("BRELMORA_TEST_SCREENSHOTS");
        const std::string name = "race-drive-" + std::to_string(sample) + ".png";
        const std::string picture = folder ? std::string(folder) + "/" + name : testsupport::PictureFile(name);
        if (!seen || folder)
            view.save(QString::fromStdString(picture));
        EXPECT_TRUE(seen) << "sample " << sample << ": no truck in the picture kept in " << picture;
    }
    program.KeyUp("KP_8");
}

INSTANTIATE_TEST_SUITE_P(SavedChaseAngles, RaceStartViewJourney, ::testing::ValuesIn(kAngles),
                         [](const ::testing::TestParamInfo<ChaseAngle>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace racestartjourney
