// "Threat cloud properties" on the offscreen platform: "Walking" comes
// preselected, "OK" starts a cloud at the dialog's crossing with the chosen
// speed, "Cancel" starts nothing, and a second opening leaves the first.
// While the script editor is open "OK" adds a script event instead (which
// the script starts), and a cloud's spread stands still except where the
// script sets it.
#include "routing/ScriptEditor.h"
#include "routing/StreetFixture.h"

#include "platform/win/Window.h"
#include "routing/ThreatCloudDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

using namespace routingtest;

// The dialog, the script and the window handle are static state shared by the tests, so whatever a
// test leaves open has to be undone in TearDown or it leaks into the next one.
class ThreatCloudDialogTest : public StreetTest {
protected:
    void SetUp() override
    {
        StreetTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        Grid(2, &m_alongX);
    }
    // The order matters: the dialog and the script go first, while the streets and the main window
    // they were opened with still exist. The handle in CGameObject is cleared before the widget is
    // destroyed, so it does not refer to a dead window.
    void TearDown() override
    {
        CThreatCloudDialog::Close();
        CScenario::CloseScriptWindow();
        CScenario::Destroy();
        QApplication::processEvents();
        StreetTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
        m_main.reset();
    }

    // Looks a control up by its Qt object name, which here is a number: "1" is OK, "2" is Cancel,
    // "1051" to "1053" are the speeds. The dialog must be open, because GetDialog() is null once
    // it has closed.
    template <class T>
    static T* Control(const char* id)
    {
        return CThreatCloudDialog::GetDialog()->findChild<T*>(id);
    }
    // Returns null both for no cloud and for more than one, so a single non-null check in a test
    // proves that exactly one cloud exists. The walk filters by kind.
    static CDijkstraNetwork* OnlyCloud()
    {
        CDijkstraNetwork* found = nullptr;
        for (CDijkstraNetwork* p = CDijkstraNetwork::GetFirst(); p; p = p->GetNextNetwork())
            if (p->GetKind() == CDijkstraNetwork::kKindThreatCloud)
                found = p;
        return CDijkstraNetwork::GetCloudCount() == 1 ? found : nullptr;
    }

    std::unique_ptr<QWidget> m_main;
    std::vector<CStreet*> m_alongX;
};

TEST_F(ThreatCloudDialogTest, okStartsACloudAtTheCrossingWithTheChosenSpeed)
{
    // A null radio means no click, so the first row proves that OK takes the preselected speed by
    // itself.
    const struct {
        const char* radio;
        float speed;
    } cases[] = {{nullptr, CThreatCloudDialog::kWalking},
                 {"1052", CThreatCloudDialog::kRunning},
                 {"1053", CThreatCloudDialog::kDriving}};
    for (const auto& c : cases) {
        CThreatCloudDialog::Open(m_alongX[0], 1);
        ASSERT_NE(nullptr, CThreatCloudDialog::GetDialog());
        EXPECT_EQ("Threat cloud properties", CThreatCloudDialog::GetDialog()->windowTitle().toStdString());
        // Also shows that an earlier choice is not remembered: the third pass follows one that
        // chose "1052", yet must open on "1051" again.
        EXPECT_TRUE(Control<QRadioButton>("1051")->isChecked()) << "Walking comes preselected";
        if (c.radio)
            Control<QRadioButton>(c.radio)->click();
        Control<QPushButton>("1")->click();
        EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
        CDijkstraNetwork* cloud = OnlyCloud();
        ASSERT_NE(nullptr, cloud);
        EXPECT_EQ(c.speed, cloud->GetSpreadSpeed());
        EXPECT_EQ(m_alongX[0], cloud->GetCloudStreet());
        EXPECT_EQ(1, cloud->GetCloudIndex());
        // Without this the next pass would count two clouds and OnlyCloud() would return null.
        CDijkstraNetwork::DeleteAllThreatClouds();
    }
}

TEST_F(ThreatCloudDialogTest, cancelStartsNothingAndASecondOpeningKeepsTheFirst)
{
    CThreatCloudDialog::Open(m_alongX[0], 0);
    QDialog* first = CThreatCloudDialog::GetDialog();
    // Asks for another street and crossing on purpose; the same pointer afterwards shows that the
    // open dialog was kept and not replaced.
    CThreatCloudDialog::Open(m_alongX[1], 1);
    EXPECT_EQ(first, CThreatCloudDialog::GetDialog());
    Control<QPushButton>("2")->click();
    EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
    EXPECT_EQ(0, CDijkstraNetwork::GetCloudCount());
}

TEST_F(ThreatCloudDialogTest, whileTheScriptIsEditedOkAddsAnEventThatTheScriptStarts)
{
    OpenScriptEditor(m_folder);
    // The editor may already hold events, so the test counts from here and expects one more.
    const int before = CScenario::GetEventCount();
    CThreatCloudDialog::Open(m_alongX[0], 1);
    Control<QRadioButton>("1053")->click();
    Control<QPushButton>("1")->click();
    EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
    ASSERT_EQ(before + 1, CScenario::GetEventCount());
    const SCRIPTEVENT* added = nullptr;
    for (int i = 0; i < CScenario::GetEventCount(); ++i)
        if (CScenario::GetEvent(i)->nKind == SCRIPTEVENT::kThreatCloud)
            added = CScenario::GetEvent(i);
    ASSERT_NE(nullptr, added);
    // The event keeps the crossing as plain coordinates, not as a street and an index, so the
    // point is worked out here for comparison.
    const D3DXVECTOR2 crossing = m_alongX[0]->GetIntersectionPoint(1);
    EXPECT_EQ(crossing.x, added->afCoords[0]);
    EXPECT_EQ(crossing.y, added->afCoords[1]);
    EXPECT_EQ(CThreatCloudDialog::kDriving, added->fSpeed);
    // The script starts its new event at once; the dialog made no cloud of
    // its own beside it, so closing the editor leaves none.
    CDijkstraNetwork* launched = OnlyCloud();
    ASSERT_NE(nullptr, launched);
    EXPECT_EQ(CThreatCloudDialog::kDriving, launched->GetSpreadSpeed());
    CScenario::CloseScriptWindow();
    EXPECT_EQ(0, CDijkstraNetwork::GetCloudCount());
}

TEST_F(ThreatCloudDialogTest, whileTheScriptIsEditedOnlyTheScriptMovesTheSpread)
{
    // At speed 1 one frame of one second gives a radius of 1, the reference for the frozen cloud
    // below.
    auto* free = new CDijkstraNetwork(m_alongX[0], 0, 1.0f);
    CGameObject::FrameMoveAll(1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, free->GetSpreadRadius()) << "without the editor the spread grows with time";

    OpenScriptEditor(m_folder);
    auto* scripted = new CDijkstraNetwork(m_alongX[0], 0, 1.0f);
    // Five one-second frames would give a radius of 5 if frame time still drove the spread.
    for (int i = 1; i <= 5; ++i)
        CGameObject::FrameMoveAll(float(i), 1.0f, 1.0f);
    EXPECT_EQ(0.0f, scripted->GetSpreadRadius()) << "frames do not spread it";
    // The radius follows from the offset and the speed: 4 at speed 1 gives 4. The frame after it
    // must leave 4 and not add up to 5.
    scripted->SetTimeOffset(4);
    EXPECT_FLOAT_EQ(4.0f, scripted->GetSpreadRadius()) << "the script's time does";
    CGameObject::FrameMoveAll(6.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(4.0f, scripted->GetSpreadRadius());
}

} // namespace
