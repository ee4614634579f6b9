// The forward observer on foot as a trainee meets it on the demo: Ctrl+R
// puts the observer where the camera stands; the arrow keys crouch, down to
// an eye just over the ground that still sees the ground before it, and
// Ctrl+G holds the map before the eyes, which a right drag turns.
// Everything is judged on the pixels of the main view.
#include "support/Journey.h"
#include "support/JourneyMenu.h"
#include "support/KeptPictures.h"
#include "support/ScenePictures.h"
#include "view/journey/TraineeStart.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::ChangedShare;
using testsupport::PixelMoved;

class ObserverJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(viewjourney::StartWithTheKeypad(m_program, &m_view));
        const QImage before = View();
        m_program.Key("ctrl+r");
        // The observer's eye is lower than the camera was.
        m_program.WaitForPicture(m_view, [&](const QImage& now) { return ChangedShare(before, now) > 0.02; });
        ASSERT_TRUE(WaitUntilStill()) << "the view never held still on foot";
    }

    // The lower left of the view: the planner may cover its upper right.
    JourneyRect Lower() const
    {
        return JourneyRect{m_view.x, m_view.y + m_view.height / 3, m_view.width * 2 / 3, m_view.height * 2 / 3};
    }
    QImage View() const { return m_program.Screenshot(m_view); }

    // The lower view unchanged over a second and a few of the program's
    // frames: a loaded machine may draw no frame in a second.
    bool WaitUntilStill()
    {
        constexpr long kStillFrames = 3;
        const auto same = [](const QImage& a, const QImage& b) { return ChangedShare(a, b) < 0.005; };
        return m_program.WaitUntilStill(Lower(), same, kStillFrames, 1s).second;
    }

    // Holds the key until the lower view has changed by the share, or the
    // time is up; the share it reached.
    double HoldUntilChanged(const std::string& key, double share,
                            std::chrono::milliseconds timeout = testsupport::kJourneyPatience)
    {
        const QImage before = m_program.Screenshot(Lower());
        m_program.KeyDown(key);
        const QImage after = m_program.WaitForPicture(
            Lower(), [&](const QImage& now) { return ChangedShare(before, now) > share; }, timeout);
        m_program.KeyUp(key);
        return ChangedShare(before, after);
    }

    // The share of the view's lower half, left of the planner, in the pale
    // grey-blue the view is cleared to where nothing is drawn: brighter and
    // greyer than the sky overhead, the ground and the hills.
    double UndrawnShareOfTheLowerHalf() const
    {
        const QImage view = View();
        int undrawn = 0, all = 0;
        for (int y = view.height() / 2; y < view.height(); y += 4)
            for (int x = 0; x < view.width() * 2 / 3; x += 4, ++all) {
                const QColor p(view.pixel(x, y));
                undrawn += p.value() > 180 && p.saturation() < 60 ? 1 : 0;
            }
        return all ? double(undrawn) / all : 1.0;
    }

    void KeepPictureOnFailure(const std::string& name)
    {
        if (::testing::Test::HasFailure())
            View().save(QString::fromStdString(testsupport::PictureFile(name + ".png")));
    }

    JourneyProgram m_program;
    JourneyRect m_view;
};

// Where the observer starts, the ground rises before it. Up raises the eye,
// Down lowers it again, and held on brings it down to the crouch, lower
// than it stood at the start, where the ground before the observer still
// fills the lower half of the view as it did standing, instead of being
// cut away by the near plane.
TEST_F(ObserverJourney, upStandsTallerAndDownCrouchesLowerThanTheStartWithTheGroundStillDrawn)
{
    const QImage atTheStart = View();
    const double standing = UndrawnShareOfTheLowerHalf();
    EXPECT_GT(HoldUntilChanged("Up", 0.03), 0.03) << "Up did not raise the eye";
    ASSERT_TRUE(WaitUntilStill());
    EXPECT_GT(HoldUntilChanged("Down", 0.03), 0.03) << "Down did not lower the eye";
    // Held on, the eye comes down to the crouch and the view holds still.
    m_program.KeyDown("Down");
    const bool bCrouched = WaitUntilStill();
    m_program.KeyUp("Down");
    ASSERT_TRUE(bCrouched) << "the view never held still while Down was held";
    ASSERT_TRUE(WaitUntilStill());
    const double lowered = ChangedShare(atTheStart, View());
    EXPECT_GT(lowered, 0.15) << "crouched, only " << lowered * 100 << " % of the view differs from the start";
    const double crouched = UndrawnShareOfTheLowerHalf();
    EXPECT_LT(crouched, standing + 0.1)
        << "crouched, " << crouched * 100 << " % of the lower half is undrawn, standing " << standing * 100;
    KeepPictureOnFailure("crouch");
}

TEST_F(ObserverJourney, aRightDragOnTheHeldMapTurnsItAndOpensNoMenu)
{
    const QImage without = m_program.Screenshot(Lower());
    m_program.Key("ctrl+g");
    const QImage with = m_program.WaitForPicture(
        Lower(), [&](const QImage& now) { return ChangedShare(without, now) > 0.03; });
    ASSERT_GT(ChangedShare(without, with), 0.03) << "Ctrl+G held no map";
    ASSERT_TRUE(WaitUntilStill());
    // The board is where the picture changed.
    const JourneyRect lower = Lower();
    const QImage held = m_program.Screenshot(lower);
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < held.height(); y += 4)
        for (int x = 0; x < held.width(); x += 4)
            if (PixelMoved(without, held, x, y))
                sx += x, sy += y, ++n;
    ASSERT_GT(n, 0);
    const int x = lower.x + int(sx / n), y = lower.y + int(sy / n);

    m_program.MoveTo(x, y);
    m_program.ButtonDown(3);
    for (int step = 1; step <= 10; ++step)
        m_program.MoveTo(x + 10 * step, y - 10 * step);
    const QImage turned =
        m_program.WaitForPicture(lower, [&](const QImage& now) { return ChangedShare(held, now) > 0.02; });
    EXPECT_TRUE(testsupport::ShownPopups(m_program).empty()) << "the right press opened the command menu";
    m_program.ButtonUp(3);
    EXPECT_GT(ChangedShare(held, turned), 0.02) << "the right drag did not turn the map";
    // A menu opened by the release would show within a few frames.
    m_program.WaitForFrames(4, 1s);
    EXPECT_TRUE(testsupport::ShownPopups(m_program).empty()) << "a menu showed after the release";
    EXPECT_EQ(m_program.MainWindow(), m_program.ActiveWindow()) << "a dialog took the keyboard";
    KeepPictureOnFailure("heldmap");
}

} // namespace
