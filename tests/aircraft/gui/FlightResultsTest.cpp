// Flight results on the offscreen platform: independent flights that end
// by themselves leave a row in the "Flight Results" dialog, other endings
// leave none, and the results clear only when the user says Yes.
#include "aircraft/FlightFixture.h"

#include "aircraft/FlightResult.h"
#include "aircraft/FlightResultsDialog.h"
#include "platform/math/NumberText.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

using namespace flighttest;

// Flies flights to their end, or ends them early, and checks which of them leave a result and how
// the results dialog shows it. FlyToTheEnd steps the simulation until a flight is gone, and Row
// and Rows then read the dialog's list, which has to be open by then. The results and the dialog
// are shared by the whole program, so TearDown shuts the dialog down and runs its deferred
// deletion while the main window still exists.
class FlightResultsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
    }
    void TearDown() override
    {
        CFlightResultsDialog::Shutdown();
        // Deferred deletions wait for an event loop to come round, which a test does not have, so
        // they are sent explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FlightTest::TearDown();
        m_main.reset();
    }

    // Steps until the flight has ended by itself.
    void FlyToTheEnd(CFlight* flight)
    {
        // The limit of 2000 steps of half a second, 1000 seconds of flight, makes a flight that
        // does not end fail the test instead of hanging it.
        for (int i = 0; i < 2000 && Alive(flight); ++i)
            Step(0.5);
        ASSERT_FALSE(Alive(flight));
    }

    // The columns are the start distance, the end distance, the bidding mode and the value passed
    // last to CFlightResult::Add. Row n must exist, since a missing item would be null.
    static QStringList Row(int n)
    {
        QTreeWidgetItem* item = CFlightResultsDialog::GetInstance()->GetList()->topLevelItem(n);
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << item->text(c);
        return texts;
    }
    static int Rows() { return CFlightResultsDialog::GetInstance()->GetList()->topLevelItemCount(); }

    std::unique_ptr<QWidget> m_main;
};

TEST(FlightResultText, biddingModesReadAsTheirNames)
{
    EXPECT_STREQ("No bidding", CFlightResult::DescribeBiddingMode(0));
    EXPECT_STREQ("Average of extremes", CFlightResult::DescribeBiddingMode(1));
    EXPECT_STREQ("Average of all", CFlightResult::DescribeBiddingMode(2));
}

TEST_F(FlightResultsTest, anIndependentFlightEndingByItselfAddsARowAndOpensTheDialog)
{
    CMission* mission = Straight(Formation{CWaypoint::kFormationFront, 100.0f, 2});
    // Started part-way along, without "Stop after": it flies to the route's end.
    CFlight* flight = Launch(mission, 1, 4.0f, 100.0f, 0, 1);
    FlyToTheEnd(flight);
    ASSERT_TRUE(CFlightResultsDialog::IsOpen());
    EXPECT_EQ("Flight Results", CFlightResultsDialog::GetInstance()->GetWindow()->windowTitle());
    ASSERT_EQ(1, Rows());
    // The expected length goes through the same number formatting as the dialog's texts, so the
    // comparison does not depend on how many digits are shown.
    const QString length = QString::fromStdString(platform::FormatG(mission->GetLength()));
    EXPECT_EQ("100", Row(0)[0]);
    EXPECT_EQ(length, Row(0)[1]);
    EXPECT_EQ("No bidding", Row(0)[2]);

    // With a stop distance the row ends there; the open dialog refills.
    FlyToTheEnd(Launch(mission, 1, 4.0f, 100.0f, 150.0f, 1));
    ASSERT_EQ(2, Rows());
    EXPECT_EQ("150", Row(1)[1]);
    EXPECT_EQ(2, CFlightResult::GetCount());
}

TEST_F(FlightResultsTest, scrubbedOrFormationFlightsLeaveNoResult)
{
    CMission* mission = Straight(Formation{CWaypoint::kFormationFront, 100.0f, 2});
    // Independent like the flights that do leave a result, so it is the deletion after one second
    // that makes the difference.
    CFlight* scrubbed = Launch(mission, 1, 4.0f, 0, 0, 1);
    Step(1);
    delete scrubbed;
    // This one does reach its end. The last argument is 0 instead of 1, so it does not fly
    // independently and must leave no row.
    FlyToTheEnd(Launch(mission, 1, 4.0f, 100.0f, 0, 0));
    EXPECT_FALSE(CFlightResult::Any());
    EXPECT_FALSE(CFlightResultsDialog::IsOpen());
}

TEST_F(FlightResultsTest, clearResultsAsksFirstAndCloseWindowClosesTheDialog)
{
    CFlightResult::Add(10, 20, 1, 3.5f);
    CFlightResult::Add(10, 20, 2, 0);
    CFlightResultsDialog::Show(CGameObject::GetMainWindow());
    ASSERT_EQ(2, Rows());
    EXPECT_EQ((QStringList{"10", "20", "Average of extremes", "3.5"}), Row(0));
    EXPECT_EQ("Average of all", Row(1)[2]);

    QDialog* window = CFlightResultsDialog::GetInstance()->GetWindow();
    // The dialog's buttons carry their control numbers as object names.
    auto* clear = window->findChild<QPushButton*>("1395");
    // The answer has to be queued before the click, because the question is asked and answered
    // within it.
    platform::MessageBoxService::QueueAnswer(IDNO);
    clear->click();
    EXPECT_EQ(2, CFlightResult::GetCount());
    EXPECT_EQ(2, Rows());
    ASSERT_EQ(1u, platform::MessageBoxService::History().size());
    EXPECT_EQ("Confirm clear results", platform::MessageBoxService::History()[0].caption);
    platform::MessageBoxService::QueueAnswer(IDYES);
    clear->click();
    EXPECT_FALSE(CFlightResult::Any());
    // The open dialog empties its list at once, without being shown again.
    EXPECT_EQ(0, Rows());

    // The window's own close button does nothing.
    window->close();
    EXPECT_TRUE(CFlightResultsDialog::IsOpen());
    // The dialog's own button is the way to close it, unlike the window's close tried just before.
    window->findChild<QPushButton*>("1396")->click();
    EXPECT_FALSE(CFlightResultsDialog::IsOpen());
}

} // namespace
