// The scene through the night sight and the night-vision view as a trainee
// meets it on the demo: Ctrl+R puts the observer where the camera stands,
// Numpad 2 raises the range finder, Numpad 0 switches its night sight and
// Numpad 7 looks up; Page Down steps the main view to night vision. Through
// either the land shows darker than the sky with the horizon between them,
// not one even green. Alt+L lights the night-sight lamp in the view's
// top-right corner, which the planner, opened at the top right of a screen
// too narrow to hold it beside the main window, leaves in sight.
#include "support/Journey.h"
#include "support/JourneyPlanner.h"
#include "support/KeptPictures.h"
#include "view/journey/TraineeStart.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace nightsightjourney {
namespace {

using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::WaitUntil;
using namespace std::chrono_literals;

// Parts of the main view, as shares of its width and height.
struct Share {
    double x, y, width, height;
};
// Inside the range finder's round eyepiece, clear of its rim and the
// planner, which may cover the view's upper right.
constexpr Share kEyepiece = {0.38, 0.10, 0.24, 0.62};
// The view on foot, clear of the planner and the compass.
constexpr Share kOnFoot = {0.12, 0.05, 0.50, 0.90};
constexpr Share kKnob = {0.78, 0.86, 0.08, 0.10};
// Around the eyepiece the raised range finder blacks out the view.
constexpr Share kBesideTheEyepiece = {0.01, 0.01, 0.01, 0.01};

// Sky over land by this much green, or more, is a horizon; the old even
// disc had its land a little brighter than its sky.
constexpr double kSkyOverLand = 30;

// The mean green of each row of the picture: the static averages out.
std::vector<double> RowGreens(const QImage& picture)
{
    std::vector<double> rows;
    for (int y = 0; y < picture.height(); y += 2) {
        long sum = 0;
        for (int x = 0; x < picture.width(); ++x)
            sum += qGreen(picture.pixel(x, y));
        rows.push_back(double(sum) / std::max(1, picture.width()));
    }
    return rows;
}

// How much brighter the rows above a line are than the rows below it, at
// the line where that is most, with a tenth of the rows at least on each
// side: the sky over the land when a horizon shows, about 0 for an even
// green.
double SkyOverLand(const QImage& picture)
{
    const std::vector<double> rows = RowGreens(picture);
    const size_t n = rows.size(), margin = std::max<size_t>(1, n / 10);
    double best = -255;
    for (size_t split = margin; split + margin <= n; ++split) {
        double above = 0, below = 0;
        for (size_t i = 0; i < split; ++i)
            above += rows[i];
        for (size_t i = split; i < n; ++i)
            below += rows[i];
        best = std::max(best, above / split - below / (n - split));
    }
    return best;
}

// The lamp is red over the night-vision view's green; the planner's frame
// over it shows neither.
bool LampLit(const QImage& picture)
{
    const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
    return qRed(centre) > qGreen(centre) + 60 && qRed(centre) > qBlue(centre) + 60;
}

// The desktop the planner is too wide for beside the main window at its
// first size.
testsupport::JourneyOptions NarrowDesktop()
{
    testsupport::JourneyOptions options;
    options.screenWidth = 1600;
    options.screenHeight = 1000;
    return options;
}

// Green is the night sight's colour, sky or land; the day's sky is blue and
// its land brown.
bool AllGreen(const QImage& picture)
{
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QRgb p = picture.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    return g > 2 * std::max(r, b);
}

class NightSightJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(viewjourney::StartWithTheKeypad(m_program, &m_view));
        m_program.Key("ctrl+r");
        m_program.WaitForFrames(kFramesToAct, 1500ms);
    }

    // A key's effect shows within a frame or two.
    static constexpr long kFramesToAct = 4;

    JourneyRect Part(const Share& share) const
    {
        return JourneyRect{m_view.x + int(share.x * m_view.width), m_view.y + int(share.y * m_view.height),
                           std::max(1, int(share.width * m_view.width)),
                           std::max(1, int(share.height * m_view.height))};
    }

    bool RangeFinderRaised() const
    {
        return QColor(m_program.Screenshot(Part(kBesideTheEyepiece)).pixel(0, 0)).value() <= 8;
    }

    // Taps the key until the picture of the part passes the check, once
    // more each few frames: a tap lost on a busy machine is tapped again.
    bool TapUntil(const std::string& key, const Share& part, const std::function<bool(const QImage&)>& passes)
    {
        for (int tap = 0; tap < 3; ++tap) {
            m_program.Key(key);
            if (passes(m_program.WaitForPicture(Part(part), passes)))
                return true;
        }
        return false;
    }

    // The picture is kept in the test's folder of the build tree when the
    // test fails.
    double Judged(const Share& part, const std::string& name) { return Judged(m_program.Screenshot(Part(part)), name); }
    static double Judged(const QImage& picture, const std::string& name)
    {
        picture.save(QString::fromStdString(testsupport::PictureFile(name)));
        return SkyOverLand(picture);
    }

    // The lamp's square: a twentieth of the view's height in its top-right
    // corner.
    JourneyRect Lamp() const
    {
        const int side = m_view.height / 20;
        return JourneyRect{m_view.x + m_view.width - side, m_view.y, side, side};
    }

    JourneyProgram m_program{NarrowDesktop()};
    JourneyRect m_view;
};

TEST_F(NightSightJourney, theRaisedRangeFindersNightSightShowsTheHorizon)
{
    m_program.Key("KP_2");
    ASSERT_TRUE(WaitUntil([&] { return RangeFinderRaised(); })) << "Numpad 2 did not raise the range finder";
    m_program.WaitForFrames(kFramesToAct);
    // The night sight needs the range finder switched on: Numpad 3 turns
    // the knob from OFF.
    const QImage off = m_program.Screenshot(Part(kKnob));
    m_program.Key("KP_3");
    ASSERT_TRUE(WaitUntil([&] { return m_program.Screenshot(Part(kKnob)) != off; })) << "Numpad 3 did not turn the knob";
    m_program.WaitForFrames(kFramesToAct);
    ASSERT_TRUE(TapUntil("KP_0", kEyepiece, AllGreen)) << "Numpad 0 did not switch to the night sight";
    // Raised, the range finder looks at the ground before the observer's
    // feet: looking up brings the horizon into its narrow view. The picture
    // judged is the one that showed it while the key was held: on a busy
    // machine the key comes up a frame or two late, and the sky may fill the
    // narrow view by then.
    QImage horizon;
    const bool shown = m_program.HoldKeyUntil("KP_7", [&] {
        horizon = m_program.Screenshot(Part(kEyepiece));
        return SkyOverLand(horizon) > kSkyOverLand;
    });
    const double skyOverLand = Judged(horizon, "night-sight.png");
    EXPECT_TRUE(shown) << "looking up through the night sight never showed a horizon";
    EXPECT_GT(skyOverLand, kSkyOverLand) << "the night sight shows no horizon: its land is as bright as its sky";
    EXPECT_TRUE(AllGreen(horizon)) << "the night sight went off";
}

TEST_F(NightSightJourney, theNightVisionViewShowsTheHorizon)
{
    // Page Down steps the view: low resolution, then night vision.
    for (int step = 0; step < 2; ++step) {
        const QImage before = m_program.Screenshot(Part(kOnFoot));
        m_program.Key("Next");
        m_program.WaitForPicture(Part(kOnFoot), [&](const QImage& now) { return now != before; });
    }
    const QImage night = m_program.WaitForPicture(Part(kOnFoot), AllGreen);
    ASSERT_TRUE(AllGreen(night)) << "two steps of Page Down did not show the night-vision view";
    m_program.WaitForFrames(kFramesToAct);
    const double skyOverLand = Judged(kOnFoot, "night-vision.png");
    EXPECT_GT(skyOverLand, kSkyOverLand) << "the night-vision view shows no horizon: its land is as bright as its sky";

    const unsigned long planner = m_program.WaitForWindow(testsupport::kPlannerTitle);
    ASSERT_TRUE(m_program.SettledWindowRect(planner)) << "no planner";
    const JourneyRect frame = m_program.FrameRect(planner).value_or(JourneyRect{});
    const JourneyRect lamp = Lamp();
    EXPECT_TRUE(frame.x >= lamp.x + lamp.width || frame.y >= lamp.y + lamp.height || frame.x + frame.width <= lamp.x)
        << "the planner's frame at " << frame.x << "," << frame.y << " covers the lamp's corner of the view";
    m_program.Key("alt+l");
    const QImage lit = m_program.WaitForPicture(Lamp(), LampLit);
    lit.save(QString::fromStdString(testsupport::PictureFile("night-sight-lamp.png")));
    EXPECT_TRUE(LampLit(lit)) << "Alt+L showed no lamp in the view's top-right corner";
}

} // namespace
} // namespace nightsightjourney
