// The operator follows one aircraft from its "Aircraft information" dialog:
// after "Pilot View", "Area View" stands the camera back from the aircraft,
// which shows as itself (yellow while its dialog is open), not as a yellow
// wall across the view from inside it.
#include "AircraftOnScreen.h"
#include "support/ProgramClock.h"
#include "support/ScenePictures.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using aircraftjourney::FindAnAircraft;
using testsupport::JourneyRect;
using testsupport::MeanDifference;
using testsupport::OperatorDemo;

// The dialog's view buttons, from its window's top left.
constexpr int kViewButtonX = 41;
constexpr int kAreaViewY = 262;
constexpr int kPilotViewY = 366;
// A camera move changes the picture by far more than this.
constexpr double kMoved = 10.0;
// From the launch until the chasing camera has the aircraft in view.
constexpr std::chrono::milliseconds kAircraftInView = 2s;
// Let go again after each search that found none, a little longer each time.
constexpr std::chrono::milliseconds kFlyingOn = 500ms;
// Searches begin until this long after the first; each may take a minute on
// a loaded machine.
constexpr std::chrono::milliseconds kSearchPatience = 90s;

// The lit yellow of the aircraft whose dialog is open, from olive in its
// shade to bright: red and green alike, no blue.
bool IsSelectedYellow(const QColor& c)
{
    return c.red() > 90 && c.green() > 90 && c.blue() < 40 && std::abs(c.red() - c.green()) < 50;
}

struct YellowCount {
    double fraction = 0;  // of the whole view
    int nearCentre = 0;   // pixels within a small square about its centre
};

YellowCount CountYellow(const QImage& view)
{
    YellowCount count;
    int all = 0, yellow = 0;
    const int cx = view.width() / 2, cy = view.height() / 2, reach = view.height() / 25;
    for (int y = 0; y < view.height(); y += 2)
        for (int x = 0; x < view.width(); x += 2) {
            ++all;
            if (!IsSelectedYellow(view.pixelColor(x, y)))
                continue;
            ++yellow;
            if (std::abs(x - cx) <= reach && std::abs(y - cy) <= reach)
                ++count.nearCentre;
        }
    count.fraction = all ? double(yellow) / all : 0;
    return count;
}

TEST(AircraftViewJourney, areaViewAfterPilotViewStandsBackFromTheAircraft)
{
    OperatorDemo demo;
    ASSERT_TRUE(demo.Start() && demo.LaunchTownRecon()) << demo.Failure();
    testsupport::JourneyProgram& program = demo.Program();
    // The camera chases the flight from its launch; the aircraft are in
    // view a moment of the program's clock later.
    testsupport::WaitForProgramTime(program, std::chrono::steady_clock::now(), kAircraftInView);
    // The chasing camera swings about the flight, and a busy machine holds
    // it wherever the keys find it: maybe with the aircraft far off or out
    // of the view. Let them fly on with the camera chasing them, and look
    // again, until one is found and clicked.
    const auto deadline = std::chrono::steady_clock::now() + kSearchPatience;
    unsigned long dialog = 0;
    for (int attempt = 0; !dialog && std::chrono::steady_clock::now() < deadline; ++attempt) {
        if (attempt > 0)
            aircraftjourney::LetTheAircraftFlyOn(demo, attempt * kFlyingOn);
        aircraftjourney::HoldTheAircraftAndTheCamera(demo);
        const std::optional<QPoint> aircraft = FindAnAircraft(demo);
        if (!aircraft)
            continue;
        program.Click(aircraft->x(), aircraft->y());
        dialog = program.WaitForWindow("^Aircraft information$", 20s);
    }
    ASSERT_NE(0u, dialog) << "no aircraft found and clicked in view after the launch";
    const std::optional<JourneyRect> rect = program.SettledWindowRect(dialog);
    ASSERT_TRUE(rect);

    // Each view button moves the camera at once; the second picture is
    // judged once the move has shown.
    const JourneyRect view = demo.View();
    const QImage chase = program.Screenshot(view);
    program.Click(rect->x + kViewButtonX, rect->y + kPilotViewY);
    const QImage pilot = program.WaitForPicture(
        view, [&](const QImage& now) { return MeanDifference(chase, now) > kMoved; });
    program.Click(rect->x + kViewButtonX, rect->y + kAreaViewY);
    program.WaitForPicture(view, [&](const QImage& now) { return MeanDifference(pilot, now) > kMoved; });
    const QImage area = demo.SettledPicture(view);
    const YellowCount yellow = CountYellow(area);
    EXPECT_LT(yellow.fraction, 0.05) << "a yellow wall across " << int(yellow.fraction * 100)
                                     << " % of the view: the camera stayed at the aircraft";
    EXPECT_GT(yellow.nearCentre, 0) << "the camera does not look at the aircraft";
}

} // namespace
