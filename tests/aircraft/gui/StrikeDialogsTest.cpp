// The strike dialogs on the offscreen platform: "Launch CAS mission" maps
// its trackbar onto speeds, remembers its choice only when it launches, and
// cannot launch without an aircraft type; "Missile Physics Dialog" shows
// and tunes the class-wide missile physics.
#include "aircraft/FlightFixture.h"

#include "aircraft/CASAircraft.h"
#include "aircraft/CASLaunchDialog.h"
#include "aircraft/MissilePhysics.h"
#include "aircraft/MissilePhysicsDialog.h"
#include "app/services/RegistrySettings.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <memory>

namespace {

using namespace flighttest;

// SetUp clears this section and the tests read it back, so it must be the section the launch
// dialog uses; otherwise choices from earlier runs would leak in.
constexpr const char* kCasSection = "CAS Mission";

class StrikeDialogsTest : public FlightTest {
protected:
    // A main window comes first because the launch dialog is opened on its handle. The two
    // registry values outlive a test, so they are put back to "nothing chosen": an empty type, and
    // a speed of -1, which opens the trackbar at its middle. One mesh of the aircraft class then
    // gives the dialog a type to offer.
    void SetUp() override
    {
        FlightTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        WriteRegistryString(kCasSection, "Aircraft type", "");
        WriteRegistryFloat(kCasSection, "Speed", -1);
        m_pStrike = new CMeshProperties("StrikeAircraft.x");
        m_pStrike->SetClass(CCASLaunchDialog::kAircraftClass);
    }
    // The dialogs close while the main window still stands, and pending events run before the
    // flight is torn down. The missile physics are class-wide, so a fresh record is assigned;
    // otherwise a gravity tuned by one test would reach the next.
    void TearDown() override
    {
        CCASLaunchDialog::Close();
        CMissilePhysicsDialog::Close();
        QApplication::processEvents();
        MissilePhysics::GetDefault() = MissilePhysics{};
        FlightTest::TearDown();
        m_main.reset();
    }

    static QDialog* Dialog() { return CCASLaunchDialog::GetDialog(); }
    // Controls are found by object name, which is the control's number as text: "1049" is the
    // speed trackbar, "1549" the list of types and "1" the launch button. A null dialog or an
    // unmatched name or type gives null.
    template <class T>
    static T* Control(QDialog* dialog, const char* id)
    {
        return dialog ? dialog->findChild<T*>(id) : nullptr;
    }
    // Walks the game's object list to the first CAS aircraft; null means that nothing was
    // launched.
    static CCASAircraft* Aircraft()
    {
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (auto* a = dynamic_cast<CCASAircraft*>(p))
                return a;
        return nullptr;
    }

    std::unique_ptr<QWidget> m_main;
    // Kept so that a test can move this mesh out of the aircraft class and leave the dialog
    // without types.
    CMeshProperties* m_pStrike = nullptr;
};

TEST_F(StrikeDialogsTest, theSpeedTrackbarIsLogarithmicAboutTwenty)
{
    // These points fit speed = 20 * exp((500 - position) / 250): the trackbar runs backwards, with
    // the fastest speed, about 147.8, at position 0 and the slowest, about 2.7, at 1000.
    const struct {
        int position;
        float speed;
    } cases[] = {{0, 20 * std::exp(2.0f)}, {500, 20}, {1000, 20 * std::exp(-2.0f)}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.speed, CCASLaunchDialog::SpeedFor(c.position), 1e-3f) << c.position;
        // Positions are whole numbers, so the way back may be one step off.
        EXPECT_NEAR(c.position, CCASLaunchDialog::PositionFor(c.speed), 1) << c.position;
    }
}

TEST_F(StrikeDialogsTest, aStoredSpeedPlacesTheTrackbarAndOneAboveTheTopClamps)
{
    // A negative speed counts as none stored and gives the middle. 40 is twice the middle speed,
    // so it lies about 250 * ln 2 = 173 steps above it, near position 327. 1000 is beyond the top
    // speed and stops at position 0.
    const struct {
        float stored;
        int position;
    } cases[] = {{-1, 500}, {40, CCASLaunchDialog::PositionFor(40)}, {1000, 0}};
    for (const auto& c : cases) {
        WriteRegistryFloat(kCasSection, "Speed", c.stored);
        CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
        EXPECT_EQ(c.position, Control<QSlider>(Dialog(), "1049")->value()) << c.stored;
        // The stored speed is taken up when the dialog opens, so each case needs a dialog of its
        // own.
        CCASLaunchDialog::Close();
    }
}

TEST_F(StrikeDialogsTest, launchingFliesTheCurrentMissionAndRemembersTheChoice)
{
    new CMeshProperties("Other.x"); // not an aircraft type
    CMission* mission = Load({{50, 200}, {350, 200}});
    CMission::MakeCurrent(mission);
    CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
    QListWidget* list = Control<QListWidget>(Dialog(), "1549");
    // Two meshes exist, but the one without the aircraft class is left out of the list.
    ASSERT_EQ(1, list->count());
    EXPECT_EQ("StrikeAircraft", list->currentItem()->text());
    // Halfway between the middle and the fast end: (500 - 250) / 250 = 1, so the launch speed is
    // 20 * e, about 54.4.
    Control<QSlider>(Dialog(), "1049")->setValue(250);
    Control<QPushButton>(Dialog(), "1")->click();
    EXPECT_EQ(nullptr, Dialog());
    CCASAircraft* aircraft = Aircraft();
    ASSERT_NE(nullptr, aircraft);
    EXPECT_EQ(mission, aircraft->GetMission());
    EXPECT_NEAR(20 * std::exp(1.0f), aircraft->GetSpeed(), 1e-3f);
    char type[64] = "";
    ReadRegistryString(kCasSection, "Aircraft type", "", type, sizeof type);
    EXPECT_STREQ("StrikeAircraft", type);
    // The fallback of -1 is far from the launched speed, so a value that was never written fails
    // here.
    EXPECT_NEAR(aircraft->GetSpeed(), ReadRegistryFloat(kCasSection, "Speed", -1), 1e-3f);
}

TEST_F(StrikeDialogsTest, theTypesAreSortedWithoutRegardToCaseAndTheStoredOneIsChosen)
{
    // Added out of order and in mixed case: a plain character comparison would put
    // "StrikeAircraft" and "Zephyr" before the lower-case names.
    for (const char* name : {"bomber.x", "attack.x", "Zephyr.x"})
        (new CMeshProperties(name))->SetClass(CCASLaunchDialog::kAircraftClass);
    // The type is stored as the list shows it, without the ".x" of the mesh name.
    WriteRegistryString(kCasSection, "Aircraft type", "bomber");
    CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
    QListWidget* list = Control<QListWidget>(Dialog(), "1549");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    EXPECT_EQ(QStringList({"attack", "bomber", "StrikeAircraft", "Zephyr"}), texts);
    ASSERT_NE(nullptr, list->currentItem());
    EXPECT_EQ("bomber", list->currentItem()->text());
}

TEST_F(StrikeDialogsTest, withoutACurrentMissionOrAnAircraftTypeNothingIsLaunchedOrWritten)
{
    CMission::MakeCurrent(nullptr);
    CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
    Control<QPushButton>(Dialog(), "1")->click();
    EXPECT_EQ(nullptr, Dialog()) << "the dialog closes either way";
    EXPECT_EQ(nullptr, Aircraft());
    // The -1 written by SetUp still stands, so the refused launch stored no speed.
    EXPECT_EQ(-1.0f, ReadRegistryFloat(kCasSection, "Speed", -1));

    // Any class but the aircraft one empties the list. It is changed before the dialog opens
    // again, and the launch button is then disabled from the start.
    m_pStrike->SetClass(6);
    CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
    EXPECT_FALSE(Control<QPushButton>(Dialog(), "1")->isEnabled());
    EXPECT_EQ(0, Control<QListWidget>(Dialog(), "1549")->count());
}

// A click on the list below its last line takes the selection away: the
// launch then does nothing and the dialog stays for another choice.
TEST_F(StrikeDialogsTest, aClickOnTheListsEmptyPartLeavesNothingToLaunchAndTheDialogOpen)
{
    CMission::MakeCurrent(Load({{50, 200}, {350, 200}}));
    CCASAircraft::OpenLaunchDialog(CGameObject::GetMainWindow());
    QListWidget* list = Control<QListWidget>(Dialog(), "1549");
    ASSERT_EQ(1, list->count());
    QWidget* area = list->viewport();
    // Three pixels above the bottom edge, in the middle; the next check makes sure no line of the
    // list reaches down there.
    const QPoint below(area->width() / 2, area->height() - 3);
    ASSERT_EQ(nullptr, list->itemAt(below)) << "the list has room below its line";
    // A click is a press and a release sent straight to the viewport, which receives a list's
    // mouse events. The left button counts as held during the press and no longer at the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(below), QPointF(area->mapToGlobal(below)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }
    ASSERT_TRUE(list->selectedItems().isEmpty());
    Control<QPushButton>(Dialog(), "1")->click();
    ASSERT_NE(nullptr, Dialog()) << "nothing chosen: the dialog stays";
    EXPECT_EQ(nullptr, Aircraft());
    char type[64] = "";
    ReadRegistryString(kCasSection, "Aircraft type", "", type, sizeof type);
    EXPECT_STREQ("", type);

    // Choosing the line again launches it.
    list->item(0)->setSelected(true);
    Control<QPushButton>(Dialog(), "1")->click();
    EXPECT_EQ(nullptr, Dialog());
    EXPECT_NE(nullptr, Aircraft());
}

TEST_F(StrikeDialogsTest, thePhysicsDialogShowsAndTunesTheDefaultRecord)
{
    CMissilePhysicsDialog::Open();
    QDialog* dialog = CMissilePhysicsDialog::GetDialog();
    ASSERT_NE(nullptr, dialog);
    // Opening it a second time must keep the dialog that is already there.
    CMissilePhysicsDialog::Open();
    EXPECT_EQ(dialog, CMissilePhysicsDialog::GetDialog()) << "single";
    // Each row pairs a trackbar with the label beside it, and gives the position and the
    // six-decimal text expected for the default record.
    const struct {
        const char* trackbar;
        const char* text;
        int position;
        const char* shown;
    } fields[] = {{"1575", "1666", 53, "135.000000"}, {"1577", "1667", 100, "10.000000"},
                  {"1578", "1668", 32, "3.250000"},  {"1579", "1669", 100, "7.000000"},
                  {"1580", "1670", 9, "0.000100"},   {"1581", "1671", 15, "1.600000"}};
    for (const auto& f : fields) {
        EXPECT_EQ(f.position, Control<QSlider>(dialog, f.trackbar)->value()) << f.trackbar;
        EXPECT_EQ(f.shown, Control<QLabel>(dialog, f.text)->text().toStdString()) << f.text;
    }
    // Gravity runs from 0.3 at position 0 to 7.0 at 100, so 50 gives 0.3 + 3.35 = 3.65. Record and
    // label follow the move without a button to confirm it.
    Control<QSlider>(dialog, "1579")->setSliderPosition(50);
    EXPECT_NEAR(0.3f + 6.7f * 0.5f, MissilePhysics::GetDefault().Gravity, 1e-5f);
    EXPECT_EQ("3.650000", Control<QLabel>(dialog, "1669")->text().toStdString());
}

} // namespace
