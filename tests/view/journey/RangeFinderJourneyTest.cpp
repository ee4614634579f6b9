// The forward observer's range finder as a trainee works it on the demo:
// Ctrl+R puts the observer where the camera stands, Numpad 2 raises and
// lowers the range finder, the demo's controls turn its knob, switch its
// night sight and look up and down. The state is read from the pixels: the raised range finder blacks out
// the view around its round eyepiece; the knob and the red display sit below.
#include "support/Journey.h"
#include "support/ProgramClock.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace std::chrono_literals;
using testsupport::JourneyOptions;
using testsupport::JourneyProgram;
using testsupport::JourneyRect;
using testsupport::WaitUntil;

// Parts of the main view, as shares of its width and height.
struct Share {
    double x, y, width, height;
};
constexpr Share kKnob = {0.78, 0.86, 0.08, 0.10};
constexpr Share kDisplay = {0.30, 0.82, 0.40, 0.08};
constexpr Share kEyepiece = {0.35, 0.30, 0.01, 0.01};

class RangeFinderJourney : public ::testing::Test {
protected:
    void Open(const JourneyOptions& options = {})
    {
        m_program.emplace(options);
        ASSERT_TRUE(m_program->Start("tessivar.scn")) << m_program->Failure();
        // The planner opens beside the main view; keys must go to the view.
        const unsigned long main = m_program->MainWindow();
        ASSERT_NE(0u, main);
        m_view = m_program->WindowRect(main).value_or(JourneyRect{});
        ASSERT_GT(m_view.width, 0);
        ASSERT_TRUE(WaitForTheSky()) << "the view never showed the scene";
        m_program->Focus(main);
        // Num Lock on, as a trainee has it for the keypad's digits. Left off,
        // xdotool would switch it on and off around every keypad key.
        m_program->Key("Num_Lock");
        m_program->Key("ctrl+r");
        m_program->WaitForFrames(kFramesToAct, 1500ms);
        ASSERT_FALSE(RangeFinderRaised()) << "the observer starts with the range finder down";
    }

    // Down and up again within a few milliseconds, shorter than any frame.
    void Tap(const std::string& key) { m_program->Xdotool({"keydown", key, "sleep", "0.005", "keyup", key}); }

    // A key's effect shows within a frame or two; a second effect of one
    // press would show within as many more.
    static constexpr long kFramesToAct = 4;
    // The laser's charge after the range finder is switched on.
    static constexpr std::chrono::milliseconds kLaserCharges = 10s;

    // Taps the key and waits until its effect shows, then for the frames in
    // which a second effect of the same tap would show.
    bool TapUntil(const std::string& key, const std::function<bool()>& effect)
    {
        Tap(key);
        const bool shown = WaitUntil(effect);
        m_program->WaitForFrames(kFramesToAct);
        return shown;
    }

    QImage Part(const Share& share) const
    {
        return m_program->Screenshot(JourneyRect{m_view.x + int(share.x * m_view.width),
                                                 m_view.y + int(share.y * m_view.height),
                                                 int(share.width * m_view.width), int(share.height * m_view.height)});
    }

    // The first frames take a while on a software renderer.
    bool WaitForTheSky() const
    {
        return WaitUntil([this] {
            const QImage view = m_program->Screenshot(m_view);
            return QColor(view.pixel(view.width() / 10, view.height() / 10)).lightness() > 120;
        });
    }

    bool NightSight() const
    {
        // Green alone, whether sky or ground lies there; the day sight's
        // sky is blue and its ground brown.
        const QColor eyepiece = Part(kEyepiece).pixelColor(0, 0);
        return eyepiece.green() > 40 && eyepiece.green() > 2 * std::max(eyepiece.red(), eyepiece.blue());
    }

    // Around the eyepiece the view is black; sky and ground never are.
    // (The planner may cover the view's upper right at first.)
    bool RangeFinderRaised() const
    {
        const QImage view = m_program->Screenshot(m_view);
        for (const auto& [x, y] : {std::pair{0.02, 0.02}, std::pair{0.5, 0.01}, std::pair{0.02, 0.6}})
            if (QColor(view.pixel(int(x * view.width()), int(y * view.height()))).value() > 8)
                return false;
        return true;
    }

    bool DisplayLit() const
    {
        const QImage display = Part(kDisplay);
        for (int y = 0; y < display.height(); ++y)
            for (int x = 0; x < display.width(); ++x) {
                const QColor c = display.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    }

    // The share of the view's upper left that is sky (light).
    double SkyShare() const
    {
        const QImage view = m_program->Screenshot(m_view);
        int sky = 0, all = 0;
        for (int y = 0; y < view.height() / 2; y += 8)
            for (int x = 0; x < view.width() * 2 / 3; x += 8, ++all)
                sky += QColor(view.pixel(x, y)).lightness() > 120;
        return double(sky) / all;
    }

    std::optional<JourneyProgram> m_program;
    JourneyRect m_view;
};

TEST_F(RangeFinderJourney, everyShortTapOfTheRaiseKeyActsOnceAtFourFramesASecond)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=250");
    ASSERT_NO_FATAL_FAILURE(Open(options));
    for (int tap = 1; tap <= 4; ++tap) {
        const bool raised = tap % 2 == 1;
        TapUntil("KP_2", [&] { return RangeFinderRaised() == raised; });
        EXPECT_EQ(raised, RangeFinderRaised()) << "tap " << tap << " was lost or counted twice";
    }
}

TEST_F(RangeFinderJourney, theDemoControlsTurnTheKnobBothWaysSwitchTheNightSightAndLookUpAndDown)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(TapUntil("KP_2", [&] { return RangeFinderRaised(); }));
    const QImage off = Part(kKnob);
    EXPECT_FALSE(DisplayLit()) << "the range finder starts switched off";

    // Numpad 3 turns the knob down, Numpad 9 up.
    EXPECT_TRUE(TapUntil("KP_3", [&] { return Part(kKnob) != off; })) << "Numpad 3 did not turn the knob";
    const QImage bright = Part(kKnob);
    EXPECT_TRUE(WaitUntil([&] { return DisplayLit(); })) << "the display stayed dark with the knob on";
    EXPECT_TRUE(TapUntil("KP_3", [&] { return Part(kKnob) != bright; })) << "a second Numpad 3 did not turn the knob on";
    EXPECT_TRUE(TapUntil("KP_9", [&] { return Part(kKnob) == bright; })) << "Numpad 9 did not turn the knob back up";
    // Numpad 0 switches to the night sight: the eyepiece glows green.
    EXPECT_TRUE(TapUntil("KP_0", [&] { return NightSight(); })) << "Numpad 0 did not switch to the night sight";
    EXPECT_TRUE(TapUntil("KP_0", [&] { return !NightSight(); })) << "Numpad 0 did not switch the night sight off";

    ASSERT_TRUE(TapUntil("KP_2", [&] { return !RangeFinderRaised(); }));
    // Each look is held until it shows, by more than the check asks, and
    // judged once the view has stopped turning.
    const double level = SkyShare();
    EXPECT_TRUE(m_program->HoldKeyUntil("KP_7", [&] { return SkyShare() > level + 0.3; })) << "Numpad 7 did not look up";
    m_program->WaitForFrames(kFramesToAct);
    const double up = SkyShare();
    EXPECT_GT(up, level + 0.2) << "Numpad 7 did not look up";
    EXPECT_TRUE(m_program->HoldKeyUntil("KP_1", [&] { return SkyShare() < up - 0.3; })) << "Numpad 1 did not look down";
    m_program->WaitForFrames(kFramesToAct);
    EXPECT_LT(SkyShare(), up - 0.2) << "Numpad 1 did not look down";
}

// The fire button is the demo's keypad 8 on the first axis; a tap shorter
// than a frame must still fire the laser once it has charged.
TEST_F(RangeFinderJourney, aShortTapOfTheFireKeyMeasuresAtFourFramesASecond)
{
    JourneyOptions options;
    options.environment.push_back("BRELMORA_FRAME_MS=250");
    ASSERT_NO_FATAL_FAILURE(Open(options));
    ASSERT_TRUE(TapUntil("KP_2", [&] { return RangeFinderRaised(); }));
    // Down to FST, a tap a turn; the laser charges for ten seconds of the
    // program's clock from the first turn, which had begun by the time the
    // knob showed it.
    std::optional<std::chrono::steady_clock::time_point> charging;
    for (int turn = 0; turn < 5; ++turn) {
        const QImage knob = Part(kKnob);
        EXPECT_TRUE(TapUntil("KP_3", [&] { return Part(kKnob) != knob; })) << "turn " << turn << " was lost";
        if (!charging)
            charging = std::chrono::steady_clock::now();
    }
    testsupport::WaitForProgramTime(*m_program, *charging, kLaserCharges);
    m_program->WaitForFrames(kFramesToAct);
    const QImage waiting = Part(kDisplay);
    ASSERT_TRUE(DisplayLit());
    for (int tap = 0; tap < 3; ++tap) {
        Tap("KP_8");
        if (m_program->WaitForFrames(kFramesToAct, 750ms) && Part(kDisplay) != waiting)
            break;
    }
    EXPECT_NE(waiting, Part(kDisplay)) << "three taps of the fire key measured nothing";
}

} // namespace
