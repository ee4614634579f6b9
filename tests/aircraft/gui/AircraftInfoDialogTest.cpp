// The "Aircraft information" dialog on the offscreen platform: its
// read-outs, the pace of its refreshing, its lamps, failure boxes and view
// buttons, its place, and its life beside the aircraft it shows.
#include "aircraft/AircraftDrawFixture.h"

#include "aircraft/AircraftInfoDialog.h"
#include "aircraft/AircraftPage.h"
#include "aircraft/TurbulencePage.h"
#include "platform/win/Window.h"
#include "support/DialogFit.h"
#include "support/OnScreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <memory>

namespace {

using namespace flighttest;

// Opens the dialog for one aircraft of a launched flight through static calls of CDroneAircraft,
// then reads its controls back by numeric id. Tests click controls, set flags from outside or step
// the simulation, and compare the page with the aircraft's state. The dialog, its page and the
// selected aircraft are reached through static calls, so SetUp registers a main window before
// anything opens and TearDown closes the dialog before the next test. StepTo moves the stepped
// clock and the frame time together, which the refresh test needs to measure intervals.
class AircraftInfoDialogTest : public AircraftDrawTest {
protected:
    void SetUp() override
    {
        AircraftDrawTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 900, 700);
        m_main->show();
        // The opening test measures the dialog against this window's corner on the screen, so the
        // window has to be in place first.
        testsupport::WaitUntilOnScreen(m_main.get());
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        // A frame at time 0 with no step, matching the initial m_fTime from which the first StepTo
        // counts.
        CGameObject::FrameMoveAll(0, 0, 1);
    }
    void TearDown() override
    {
        // The dialog is closed while the main window and the base fixture still stand.
        CDroneAircraft::CloseAircraftDialog();
        // No event loop runs between tests, so widgets waiting for a deferred delete are destroyed
        // here by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CAircraftInfoDialog::Forget();
        AircraftDrawTest::TearDown();
        // Goes last because CGameObject was given this window's handle in SetUp.
        m_main.reset();
    }

    static CAircraftPage* Page() { return CAircraftInfoDialog::GetPage(); }
    // Needs an open dialog: Page() is null after closing and is not checked here.
    static QString Text(int control) { return Page()->GetText(control)->text(); }

    // A frame of the program at simulation time t.
    void StepTo(float t)
    {
        // Both calls use the old m_fTime, so it is updated last. Going from 0.1 to 0.2 passes a
        // step of 0.1 to the clock and to the frame; a t before m_fTime would give a negative
        // step.
        platform::SteppedClock::Advance(t - m_fTime);
        CGameObject::FrameMoveAll(t, t - m_fTime, 1);
        m_fTime = t;
    }

    // A 100-unit square flown anticlockwise: its corners break and mend
    // the speed limits of the outer and inner slots.
    CMission* Square() { return Load({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, {}, CMission::kFlagLoop); }

    std::unique_ptr<QWidget> m_main;
    float m_fTime = 0;
};

TEST(AircraftReadouts, convertToKnotsYardsFeetAndKilometres)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // The expected strings carry six significant digits: 9000 times 1.09362 gives 9842.58 yds.
    // Exactly 10000 is still shown in yards, so "> 10 km" starts above that value.
    const Case cases[] = {{CAircraftPage::FormatSpeed(30.87f), "60.0057 kts"},
                          {CAircraftPage::FormatTurnRadius(1000000.0f), "> 10 km"},
                          {CAircraftPage::FormatTurnRadius(9000.0f), "9842.58 yds"},
                          {CAircraftPage::FormatTurnRadius(10000.0f), "10936.2 yds"},
                          {CAircraftPage::FormatFeet(100.0f), "328.085 ft"},
                          {CAircraftPage::FormatKilometres(2.5f), "2.5 km"},
                          {CAircraftPage::FormatMeters(-12.25f), "-12.25 m"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.text);
}

TEST_F(AircraftInfoDialogTest, opensAtTheMainWindowsCornerShowsTheAircraftAndLaterOpensWhereItWasLeft)
{
    std::vector<CDroneAircraft*> aircraft = AircraftOf(Launch(Straight()));
    CDroneAircraft::OpenAircraftDialog(aircraft[0]);
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(aircraft[0], Page()->GetAircraft());
    EXPECT_EQ(aircraft[0], CDroneAircraft::GetSelectedAircraft());
    EXPECT_EQ(Page(), CDroneAircraft::GetAircraftPage());
    QWidget* frame = CAircraftInfoDialog::GetFrame();
    EXPECT_EQ("Aircraft information", frame->windowTitle());
    testsupport::WaitUntilOnScreen(frame);
    // bottomRight() is the last pixel inside the rectangle, not the edge beyond it. With the
    // geometry from SetUp that is (999, 799), and the frame's outer right and bottom must land on
    // the same pixel.
    const QPoint corner = m_main->mapToGlobal(m_main->rect().bottomRight());
    EXPECT_EQ(corner.x() + 1, frame->frameGeometry().right() + 1);
    EXPECT_EQ(corner.y() + 1, frame->frameGeometry().bottom() + 1);
    // No frame has been stepped since the opening, so the read-outs must be filled by the opening
    // itself.
    EXPECT_EQ("60.0057 kts", Text(1049).toStdString());
    EXPECT_TRUE(Text(1027).endsWith(" km"));
    EXPECT_TRUE(Text(1029).endsWith(" ft"));

    // Another aircraft keeps the frame and the chosen tab.
    CAircraftInfoDialog::GetTabs()->setCurrentIndex(1);
    // Opening for a second aircraft while the dialog is up swaps the aircraft in place: same
    // frame, same tab, new selection.
    CDroneAircraft::OpenAircraftDialog(aircraft[1]);
    EXPECT_EQ(frame, CAircraftInfoDialog::GetFrame());
    EXPECT_EQ(1, CAircraftInfoDialog::GetTabs()->currentIndex());
    EXPECT_EQ(aircraft[1], Page()->GetAircraft());
    EXPECT_EQ(aircraft[1], CDroneAircraft::GetSelectedAircraft());

    frame->move(150, 160);
    // Read back from the frame instead of assuming (150, 160), so the comparison holds whatever
    // place the platform granted.
    const QPoint left = frame->pos();
    frame->close();
    // Page and selection are cleared by close() itself, before the deferred delete below destroys
    // the widgets.
    EXPECT_EQ(nullptr, Page());
    EXPECT_EQ(nullptr, CDroneAircraft::GetSelectedAircraft());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CDroneAircraft::OpenAircraftDialog(aircraft[2]);
    testsupport::WaitUntilOnScreen(CAircraftInfoDialog::GetFrame());
    EXPECT_EQ(left, CAircraftInfoDialog::GetFrame()->pos());
}

TEST_F(AircraftInfoDialogTest, theDialogClosesWithItsAircraftAndTintsItYellow)
{
    CFlight* flight = Launch(Straight());
    CDroneAircraft* shown = AircraftOf(flight)[0];
    CDroneAircraft* other = AircraftOf(flight)[1];
    CDroneAircraft::OpenAircraftDialog(shown);
    EXPECT_EQ(D3DXVECTOR4(1, 1, 0, 1), TintOf(shown).diffuse) << "selected: yellow";
    EXPECT_EQ(D3DXVECTOR4(1, 1, 1, 1), TintOf(other).diffuse) << "the others stay white";
    // The dialog is still open here. Page and selection must both be dropped along with the
    // flight, or they would point at a deleted aircraft.
    delete flight;
    EXPECT_EQ(nullptr, Page());
    EXPECT_EQ(nullptr, CDroneAircraft::GetSelectedAircraft());
}

TEST_F(AircraftInfoDialogTest, readoutsRefreshTwiceASecondAtMostButLampsAtOnceWhenABitChanges)
{
    CFlight* flight = Launch(Square());
    std::vector<CDroneAircraft*> aircraft = AircraftOf(flight);
    CDroneAircraft* shown = aircraft.back();
    CDroneAircraft::OpenAircraftDialog(shown);
    float lastWrite = 0;
    int lampChanges = 0;
    int shownBits = shown->GetViolationFlags();
    // 400 steps of 0.1 s fly 40 s of the square, enough to pass corners where the speed bits
    // change.
    for (int i = 1; i <= 400; ++i) {
        // A marker the program would not write, as this read-out ends in " km". If it is gone
        // after the step, the page has rewritten its text.
        Page()->GetText(1027)->setText("stale");
        StepTo(0.1f * float(i));
        const int bits = shown->GetViolationFlags();
        const bool written = Text(1027) != "stale";
        if (written) {
            // A rewrite is allowed for one of two reasons: half a second has passed, or a
            // violation bit changed. The 1e-4 absorbs float rounding, as five steps of 0.1 may add
            // up to slightly less than 0.5.
            ASSERT_TRUE(m_fTime - lastWrite >= 0.5f - 1e-4f || bits != shownBits)
                << "rewritten after " << m_fTime - lastWrite << " s with the same bits";
            lastWrite = m_fTime;
        } else {
            ASSERT_EQ(bits, shownBits) << "a changed bit refreshes at once";
        }
        lampChanges += bits != shownBits;
        shownBits = bits;
        // Checked after each step, written or not, so a lamp may not lag behind its bits by even
        // one frame. A lamp is red when at least one bit of its group is set.
        for (const CAircraftPage::LampGroup& g : CAircraftPage::kLampGroups)
            ASSERT_EQ((bits & g.nBits) != 0, Page()->IsLampRed(g.nControl)) << "lamp " << g.nControl;
    }
    // Without a change of bits the loop would pass without having tested the immediate refresh.
    EXPECT_GT(lampChanges, 0) << "the corners change the speed bits";
}

TEST_F(AircraftInfoDialogTest, onlyLampsWhoseGroupChangedAreRepainted)
{
    CDroneAircraft* shown = AircraftOf(Launch(Straight()))[0];
    CDroneAircraft::OpenAircraftDialog(shown);
    // Opening may already have requested paints, so the test counts from here and not from zero.
    const int before = Page()->GetLampPaintRequests(1092);
    const int speedBefore = Page()->GetLampPaintRequests(1091);
    // The arguments are the old bits, the new bits and whether to force. The page compares the two
    // masks it is given, so control 1091, the speed lamp, is the one that differs here.
    Page()->ShowViolations(0, CDroneAircraft::kViolationTooFast, false);
    EXPECT_EQ(before, Page()->GetLampPaintRequests(1092));
    EXPECT_EQ(speedBefore + 1, Page()->GetLampPaintRequests(1091));
    EXPECT_TRUE(Page()->IsLampRed(1091));
    const int fast = CDroneAircraft::kViolationTooFast;
    // The speed bit is in both masks, so its lamp stays red without a repaint; the turn radius bit
    // is new and repaints 1092.
    Page()->ShowViolations(fast, fast | CDroneAircraft::kViolationTurnRadius, false);
    EXPECT_EQ(speedBefore + 1, Page()->GetLampPaintRequests(1091)) << "the speed group kept its bits";
    EXPECT_EQ(before + 1, Page()->GetLampPaintRequests(1092));
    EXPECT_TRUE(Page()->IsLampRed(1091));
    EXPECT_TRUE(Page()->IsLampRed(1092));
    // Equal masks would repaint nothing, but force does. The speed lamp's total is then two: one
    // from the first call, none from the second, one from this.
    Page()->ShowViolations(0, 0, true);
    EXPECT_EQ(speedBefore + 2, Page()->GetLampPaintRequests(1091)) << "forced: every lamp";
    EXPECT_FALSE(Page()->IsLampRed(1091));
}

TEST_F(AircraftInfoDialogTest, failureBoxesSetTheFlagsAndFollowThem)
{
    CDroneAircraft* shown = AircraftOf(Launch(Straight()))[0];
    CDroneAircraft::OpenAircraftDialog(shown);
    // A click flips one bit and leaves the others: Ins, then Ins and Com, then Com alone after the
    // second click on 1198.
    Page()->GetButton(1198)->click();
    EXPECT_EQ(CDroneAircraft::kFailureIns, shown->GetFailureFlags());
    Page()->GetButton(1109)->click();
    EXPECT_EQ(CDroneAircraft::kFailureIns | CDroneAircraft::kFailureCom, shown->GetFailureFlags());
    Page()->GetButton(1198)->click();
    EXPECT_EQ(CDroneAircraft::kFailureCom, shown->GetFailureFlags());
    // Replaces the whole mask from outside the dialog. The boxes must follow without a frame being
    // stepped, so Com unticks and Gps ticks.
    shown->SetFailureFlags(CDroneAircraft::kFailureGps);
    EXPECT_TRUE(Page()->GetButton(1108)->isChecked());
    EXPECT_FALSE(Page()->GetButton(1198)->isChecked());
    EXPECT_FALSE(Page()->GetButton(1109)->isChecked());
}

TEST_F(AircraftInfoDialogTest, theTurbulenceBoxAndTheHazardBitFollowEachOther)
{
    // Hazard flags belong to the class and not to one aircraft, so they are cleared here and again
    // at the end to keep tests apart.
    CDroneAircraft::SetHazardFlags(0);
    CDroneAircraft::OpenAircraftDialog(AircraftOf(Launch(Straight()))[0]);
    QAbstractButton* box = CAircraftInfoDialog::GetTurbulencePage()->GetEnableBox();
    box->click();
    EXPECT_EQ(CDroneAircraft::kHazardTurbulence, CDroneAircraft::GetHazardFlags());
    // The mask is not zero, yet the box unticks: it follows the turbulence bit alone.
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardGpsJamming);
    EXPECT_FALSE(box->isChecked());
    CDroneAircraft::SetHazardFlags(CDroneAircraft::kHazardTurbulence | CDroneAircraft::kHazardGpsJamming);
    EXPECT_TRUE(box->isChecked());
    CDroneAircraft::SetHazardFlags(0);
}

TEST_F(AircraftInfoDialogTest, viewButtonsSetTheCameraModeAndFollowTheCameraCommands)
{
    CFlight* flight = Launch(Straight());
    // The second aircraft, so that a camera aimed at the first one of the flight would fail the
    // target check.
    CDroneAircraft* shown = AircraftOf(flight)[1];
    CDroneAircraft::OpenAircraftDialog(shown);
    struct Case {
        int button;
        int mode;
    };
    for (const Case& c : {Case{1160, 204}, Case{1048, 273}, Case{1046, 205}}) {
        Page()->GetButton(c.button)->click();
        EXPECT_EQ(c.mode, m_camera->GetMode()) << c.button;
        EXPECT_EQ(shown, m_camera->GetTarget()) << c.button;
    }
    for (int button : CAircraftPage::kViewButtons) {
        // Ticking one view button has to release the others, so the inner loop expects exactly one
        // ticked among them.
        CDroneAircraft::CheckViewButton(button);
        for (int other : CAircraftPage::kViewButtons)
            EXPECT_EQ(other == button, Page()->GetButton(other)->isChecked()) << button << " " << other;
    }
}

// Opened as the program opens it, the dialog stands whole under a window
// manager's title bar: its title, every control at its size and each value
// beside its label.
TEST_F(AircraftInfoDialogTest, opensWithItsWholeTitleAndEveryControlAtItsSize)
{
    CDroneAircraft::OpenAircraftDialog(AircraftOf(Launch(Straight()))[0]);
    // Lets pending show and layout events run, so that the controls are measured at their final
    // sizes.
    QApplication::processEvents();
    ASSERT_NE(nullptr, CAircraftInfoDialog::GetFrame());
    // Matching against IsEmpty prints the faults found when the check fails.
    EXPECT_THAT(testsupport::WholeWindowFaults(CAircraftInfoDialog::GetFrame()), testing::IsEmpty());
}

} // namespace
