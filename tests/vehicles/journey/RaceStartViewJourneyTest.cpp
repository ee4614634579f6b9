// The first view of a race as a player meets it in the course demo: R opens
// "Configure race", "Start race" puts the field on the start grid beside
// and behind the start gate and the chase camera on the player's vehicle.
// Judged on the screen: the vehicle the camera looks at shows in the middle
// of the view, whatever the size of the field puts it on the grid.
#include "support/Journey.h"
#include "support/KeptPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace racestartjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using namespace std::chrono_literals;

constexpr const char* kRoster = "RaceRoster.xml";
// The middle of "Start race", from the dialog's bottom-right corner.
constexpr int kStartRaceFromRight = 139;
constexpr int kStartRaceFromBottom = 21;

// The player and n opponents.
void WriteRoster(const std::string& path, int nOpponents)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<RaceRoster>\n  <Player Name=\"Truck\"/>\n"
           "  <Opponents>\n";
    for (int i = 0; i < nOpponents; ++i)
        out << "    <Opponent Name=\"RallyTruck\"/>\n";
    out << "  </Opponents>\n</RaceRoster>\n";
}

// The truck's olive paint, lit or in shade; the ground's grass is greener,
// its mud redder and the gates red and white.
bool IsOlive(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return g >= b + 20 && r >= b + 15 && std::abs(r - g) <= std::max(12, g / 5);
}

double OliveShare(const QImage& picture)
{
    int olive = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2, ++all)
            olive += IsOlive(picture.pixel(x, y)) ? 1 : 0;
    return all ? double(olive) / all : 0.0;
}

// The chase camera looks at its vehicle: the middle of the window, a
// quarter of its width and height.
JourneyRect WhereTheCameraLooks(const JourneyProgram& program, unsigned long window)
{
    const JourneyRect whole = program.WindowRect(window).value_or(JourneyRect{});
    return JourneyRect{whole.x + whole.width * 3 / 8, whole.y + whole.height * 3 / 8, whole.width / 4,
                       whole.height / 4};
}

TEST(RaceStartViewJourney, theFirstViewOfARaceShowsThePlayersVehicleWhereverTheFieldPutsIt)
{
    JourneyProgram program;
    ASSERT_TRUE(program.Start("plemwick.scn")) << program.Failure();
    const unsigned long window = program.WaitForWindow("^Plemwick");
    ASSERT_NE(0u, window);
    // The player takes the grid's first slot, at the field's left end, 12
    // units past the start gate: alone in the gate's opening, beside its
    // left post inside the opening, just outside the post, with the demo's
    // three opponents, and far beyond the post.
    for (const int nOpponents : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(std::to_string(nOpponents) + " opponents");
        WriteRoster(program.DemoFile(kRoster), nOpponents);
        program.Focus(window);
        program.Key("r");
        const unsigned long dialog = program.WaitForWindow("^Configure race$");
        ASSERT_NE(0u, dialog);
        const JourneyRect box = program.SettledWindowRect(dialog).value_or(JourneyRect{});
        program.Click(box.x + box.width - kStartRaceFromRight, box.y + box.height - kStartRaceFromBottom);
        ASSERT_TRUE(program.WaitUntilNoWindow("^Configure race$")) << "the race did not start";
        program.WaitForFrames(4, 1s);
        const QImage middle = program.Screenshot(WhereTheCameraLooks(program, window));
        const double olive = OliveShare(middle);
        const std::string picture = testsupport::PictureFile("race-start-" + std::to_string(nOpponents) + ".png");
        middle.save(QString::fromStdString(picture));
        // The whole truck fills about 2.5 to 4 % of the middle; a post or the
        // banner before it leaves a sliver or nothing.
        EXPECT_GT(olive, 0.01) << "the vehicle fills only " << olive * 100 << " % of the picture kept in " << picture;
    }
}

} // namespace
} // namespace racestartjourney
