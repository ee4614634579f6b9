// The forward observer on foot as a trainee meets it on the demo: Ctrl+R
// puts the observer where the camera stands; the arrow keys crouch and
// Ctrl+G holds the map before the eyes, which a right drag turns. Everything
// is judged on the pixels of the main view.
#include "support/Journey.h"
#include "support/JourneyMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;

bool PixelMoved(const QImage& a, const QImage& b, int x, int y)
{
    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24;
}

// The share of pixels, on a coarse grid, whose colour moved by more than a
// little between the two pictures.
double ChangedShare(const QImage& a, const QImage& b)
{
    int changed = 0, all = 0;
    for (int y = 0; y < a.height() && y < b.height(); y += 4)
        for (int x = 0; x < a.width() && x < b.width(); x += 4) {
            changed += PixelMoved(a, b, x, y) ? 1 : 0;
            ++all;
        }
    return all ? double(changed) / all : 0.0;
}

class ObserverJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.Start("tessivar.scn")) << m_program.Failure();
        const unsigned long main = m_program.MainWindow();
        ASSERT_NE(0u, main);
        m_view = m_program.WindowRect(main).value_or(JourneyRect{});
        ASSERT_GT(m_view.width, 0);
        m_program.Focus(main);
        // Num Lock on, as a trainee has it for the keypad's digits.
        m_program.Key("Num_Lock");
        const QImage before = View();
        m_program.Key("ctrl+r");
        // The observer's eye is lower than the camera was.
        m_program.WaitForPicture(m_view, [&](const QImage& now) { return ChangedShare(before, now) > 0.02; }, 30s);
        ASSERT_TRUE(WaitUntilStill()) << "the view never held still on foot";
    }

    // The lower left of the view: the planner may cover its upper right.
    JourneyRect Lower() const
    {
        return JourneyRect{m_view.x, m_view.y + m_view.height / 3, m_view.width * 2 / 3, m_view.height * 2 / 3};
    }
    QImage View() const { return m_program.Screenshot(m_view); }

    bool WaitUntilStill()
    {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        QImage last = m_program.Screenshot(Lower());
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1s);
            QImage now = m_program.Screenshot(Lower());
            if (ChangedShare(last, now) < 0.005)
                return true;
            last = std::move(now);
        }
        return false;
    }

    // Holds the key until the lower view has changed by the share, or the
    // time is up; the share it reached.
    double HoldUntilChanged(const std::string& key, double share, std::chrono::seconds timeout = 20s)
    {
        const QImage before = m_program.Screenshot(Lower());
        m_program.KeyDown(key);
        const QImage after = m_program.WaitForPicture(
            Lower(), [&](const QImage& now) { return ChangedShare(before, now) > share; }, timeout);
        m_program.KeyUp(key);
        return ChangedShare(before, after);
    }

    void KeepPictureOnFailure(const std::string& name)
    {
        if (::testing::Test::HasFailure()) {
            const std::string path = "/tmp/brelmora_observer_" + name + ".png";
            View().save(QString::fromStdString(path));
            std::printf("picture kept at %s\n", path.c_str());
        }
    }

    JourneyProgram m_program;
    JourneyRect m_view;
};

TEST_F(ObserverJourney, holdingDownCrouchesAndUpStandsAgain)
{
    EXPECT_GT(HoldUntilChanged("Down", 0.03), 0.03) << "Down did not lower the eye";
    ASSERT_TRUE(WaitUntilStill());
    EXPECT_GT(HoldUntilChanged("Up", 0.03), 0.03) << "Up did not raise the eye";
    KeepPictureOnFailure("crouch");
}

TEST_F(ObserverJourney, aRightDragOnTheHeldMapTurnsItAndOpensNoMenu)
{
    const QImage without = m_program.Screenshot(Lower());
    m_program.Key("ctrl+g");
    const QImage with = m_program.WaitForPicture(
        Lower(), [&](const QImage& now) { return ChangedShare(without, now) > 0.03; }, 20s);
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
        m_program.WaitForPicture(lower, [&](const QImage& now) { return ChangedShare(held, now) > 0.02; }, 20s);
    EXPECT_TRUE(testsupport::ShownPopups(m_program).empty()) << "the right press opened the command menu";
    m_program.ButtonUp(3);
    EXPECT_GT(ChangedShare(held, turned), 0.02) << "the right drag did not turn the map";
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(testsupport::ShownPopups(m_program).empty()) << "a menu showed after the release";
    EXPECT_EQ(m_program.MainWindow(), m_program.ActiveWindow()) << "a dialog took the keyboard";
    KeepPictureOnFailure("heldmap");
}

} // namespace
