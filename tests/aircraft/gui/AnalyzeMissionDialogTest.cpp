// The "Analyze mission" dialog on the offscreen platform: its check boxes
// and the analysis mask, and its two ways out.
#include "aircraft/FlightFixture.h"

#include "aircraft/AnalyzeMissionDialog.h"
#include "aircraft/FlightManagerDialog.h"
#include "platform/win/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

using namespace flighttest;

// Works the dialog through CFlight's open call and the static accessors of CAnalyzeMissionDialog.
// Clicking a check box edits a static analysis mask at once, and Start is enabled while that mask
// is not zero. The mask outlives the dialog, so the fixture restores the default before and after
// a test. Start closes the dialog and analyses the current mission, which therefore has to be made
// current first.
constexpr int kStart = 1105;
constexpr int kCancel = 1106;

// Gives the dialog a main window and removes whatever a test left open: this dialog, the flight
// manager and the current mission.
class AnalyzeMissionDialogTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        CAnalyzeMissionDialog::SetMask(CAnalyzeMissionDialog::kDefaultMask);
    }
    void TearDown() override
    {
        // Most ways through the tests close the dialog themselves, so Cancel is called just when
        // one is still open.
        if (CAnalyzeMissionDialog::GetDialog())
            CAnalyzeMissionDialog::Cancel();
        CFlight::CloseFlightManager();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CAnalyzeMissionDialog::SetMask(CAnalyzeMissionDialog::kDefaultMask);
        // No mission of this test may stay current once the base fixture tears down.
        CMission::MakeCurrent(nullptr);
        FlightTest::TearDown();
        m_main.reset();
    }

    static QAbstractButton* Button(int id) { return CAnalyzeMissionDialog::GetButton(id); }

    std::unique_ptr<QWidget> m_main;
};

TEST_F(AnalyzeMissionDialogTest, checkBoxesOwnTheirMaskBitsAndStartNeedsOne)
{
    // Sets one bit of the pair 0x1 and 0x2 that box 1101 stands for, plus 0x8, which belongs to
    // box 1104.
    CAnalyzeMissionDialog::SetMask(0x2 | 0x8);
    CFlight::OpenAnalyzeMissionDialog();
    ASSERT_NE(nullptr, CFlight::GetAnalyzeMissionDialog());
    EXPECT_EQ("Analyze mission", CAnalyzeMissionDialog::GetDialog()->windowTitle());
    // Either bit of the pair ticks "Out of synchronization".
    EXPECT_TRUE(Button(1101)->isChecked());
    EXPECT_FALSE(Button(1032)->isChecked());
    EXPECT_TRUE(Button(1104)->isChecked());
    EXPECT_FALSE(Button(1103)->isChecked());

    // Unticking clears both bits of the pair: 0xA becomes 0x8. Ticking again sets both, giving
    // 0xB, although 0x1 was not set at the start.
    Button(1101)->click();
    EXPECT_EQ(0x8, CAnalyzeMissionDialog::GetMask());
    Button(1101)->click();
    EXPECT_EQ(0x1 | 0x2 | 0x8, CAnalyzeMissionDialog::GetMask()) << "both bits come back together";
    Button(1101)->click();
    EXPECT_TRUE(Button(kStart)->isEnabled());
    // Takes away the last bit, 0x8, and Start must go grey with it; the 0x40 of the next box
    // enables it again.
    Button(1104)->click();
    EXPECT_EQ(0, CAnalyzeMissionDialog::GetMask());
    EXPECT_FALSE(Button(kStart)->isEnabled());
    Button(1103)->click();
    EXPECT_EQ(0x40, CAnalyzeMissionDialog::GetMask());
    EXPECT_TRUE(Button(kStart)->isEnabled());

    Button(kCancel)->click();
    EXPECT_EQ(nullptr, CFlight::GetAnalyzeMissionDialog());
    // The mask is kept for the run.
    CFlight::OpenAnalyzeMissionDialog();
    EXPECT_TRUE(Button(1103)->isChecked());
    EXPECT_FALSE(Button(1101)->isChecked());
}

TEST_F(AnalyzeMissionDialogTest, aMaskOfNothingOpensWithStartDisabled)
{
    CAnalyzeMissionDialog::SetMask(0);
    // Start's state has to be worked out on opening too, not just when a box is clicked.
    CFlight::OpenAnalyzeMissionDialog();
    EXPECT_FALSE(Button(kStart)->isEnabled());
}

TEST_F(AnalyzeMissionDialogTest, startClosesTheDialogAndAnalysesTheCurrentMission)
{
    CMission* mission = Load({{40, 100}, {140, 100}, {240, 100}, {160, 160}, {80, 220}},
                             Formation{CWaypoint::kFormationFront, 150.0f, 4});
    CMission::MakeCurrent(mission);
    CFlight::OpenAnalyzeMissionDialog();
    QWidget* first = CAnalyzeMissionDialog::GetDialog();
    CFlight::OpenAnalyzeMissionDialog();
    EXPECT_EQ(first, CAnalyzeMissionDialog::GetDialog()) << "one at a time";
    Button(kStart)->click();
    EXPECT_EQ(nullptr, CFlight::GetAnalyzeMissionDialog());
    // Read straight after the click with no frame stepped, so the analysis runs to its end inside
    // the click. It must also leave no flight behind.
    EXPECT_TRUE(mission->GetFirstWaypoint()->GetNext()->GetFlags() & CWaypoint::kFlagCovered);
    EXPECT_FALSE(CFlight::AnyFlights());
}

TEST_F(AnalyzeMissionDialogTest, doesNotOpenWhileTheFlightManagerIsOpen)
{
    CMission* mission = Straight();
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    // Proves that the flight manager is really up; otherwise the null below could have another
    // cause.
    ASSERT_NE(nullptr, CFlight::GetFlightManagerPage());
    CFlight::OpenAnalyzeMissionDialog();
    EXPECT_EQ(nullptr, CFlight::GetAnalyzeMissionDialog());
}

} // namespace
