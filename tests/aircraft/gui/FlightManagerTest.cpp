// The flight manager on the offscreen platform: its launch page reads and
// writes the "Launch Dialog" settings and launches flights, its flights
// page lists and scrubs them.
#include "aircraft/FlightFixture.h"

#include "aircraft/AnalyzeMissionDialog.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/FlightsPage.h"
#include "aircraft/LaunchPage.h"
#include "app/services/RegistrySettings.h"
#include "mission/Waypoint.h"
#include "platform/win/Window.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

using namespace flighttest;

// Works the flight manager dialog through its real Qt widgets and checks what comes of it in the
// stored settings, the flights, the selection and the camera. A test loads missions through the
// fixture, opens the manager with CFlight::OpenFlightManager, and then reaches the pages through
// static accessors of the dialog. Settings, flights and the dialog itself are program-wide state,
// so SetUp puts known values in the settings and TearDown closes the manager before the next test
// starts. Most steps send key, mouse or focus events to a widget, because the page reacts
// differently to the user's input than to a value set by code.
constexpr const char* kSection = "Launch Dialog";
// The order counts: the stored[] and written[] arrays in the tests are matched to these names by
// index, and their loops run to 7. A name added or moved here needs the same change in both arrays
// and both loops.
const char* const kValues[] = {"Speed Multiplier", "Stop After", "Stop After Waypoints", "Permutations",
                               "Formation Lock", "Independent Calculations", "Bidding Mode"};

class FlightManagerTest : public FlightTest {
protected:
    // The main window is shown and waited for before its handle is handed on, because the manager
    // is placed against this window's corner and one test compares screen coordinates with it.
    void SetUp() override
    {
        FlightTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        testsupport::WaitUntilOnScreen(m_main.get());
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        m_camera = new CCamera;
        // A launch writes this section, so all seven values are overwritten before a test to keep
        // one test's launch from showing up in the next. Tests that want the page's defaults call
        // Unset afterwards.
        for (const char* value : kValues)
            WriteRegistryDword(kSection, value, 0xFFFFFFFF);
    }
    // The manager is closed while its main window still exists, and the pending events are run so
    // that the close is complete before the fixture takes the missions and flights away. The main
    // window goes last because CGameObject was given its handle.
    void TearDown() override
    {
        CFlight::CloseFlightManager();
        QApplication::processEvents();
        CFlightManagerDialog::Forget();
        FlightTest::TearDown();
        m_main.reset();
    }

    // Six waypoints 50 units apart along +x.
    CMission* SixWaypoints()
    {
        return Load({{50, 200}, {100, 200}, {150, 200}, {200, 200}, {250, 200}, {300, 200}});
    }

    // Settings a test leaves unset read as their defaults.
    static void Unset()
    {
        for (const char* value : kValues)
            RegDeleteSetting(value);
    }
    // Writes text over the number instead of removing the value. After that the page comes up with
    // its defaults, such as 10 for the speed multiplier.
    static void RegDeleteSetting(const char* value) { WriteRegistryString(kSection, value, ""); }

    // Looks the page up on each call, so that no test keeps a pointer to a page across a close and
    // a reopening of the manager.
    static CLaunchPage* Page() { return CFlightManagerDialog::GetLaunchPage(); }

    // The keyboard over a box's whole text.
    static void Type(QSpinBox* box, const QString& text)
    {
        // With the old number selected, the first key replaces it. Without this the digits would
        // be added to the text already there, and "3" typed into a box showing 4 would not read as
        // 3.
        box->selectAll();
        for (QChar c : text) {
            // Works for digits only: '3' has the digit value 3 and gives Qt::Key_3, while the text
            // argument is what the box's editor inserts.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // For keys without text, such as Return. The box takes them on the press, so no release is
    // sent.
    static void Key(QSpinBox* box, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
    static void ListKey(QListWidget* list, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &press);
    }
    // Sends the focus event straight to the box, which ends the editing as Tab would, without
    // depending on which widget really has the focus on the offscreen platform.
    static void Leave(QSpinBox* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }

    std::unique_ptr<QWidget> m_main;
    // A plain pointer that each SetUp replaces, including the calls made inside the loop over the
    // ways to choose a mission.
    CCamera* m_camera = nullptr;
};

TEST_F(FlightManagerTest, theLaunchPageShowsTheStoredSettingsWithinTheMissionsRanges)
{
    CMission* mission = SixWaypoints();
    // In the order of kValues: speed 4, stop after on, 99 waypoints, permutations, formation lock
    // and independent calculations on, bidding mode 2.
    const int stored[] = {4, 1, 99, 1, 1, 1, 2};
    for (int i = 0; i < 7; ++i)
        WriteRegistryDword(kSection, kValues[i], DWORD(stored[i]));
    // The waypoint passed in decides both the mission and the start, here index 1.
    CFlight::OpenFlightManager(mission->GetWaypoint(1));
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ("Flight manager", CFlightManagerDialog::GetDialog()->windowTitle());
    EXPECT_EQ(platform::HandleFromWidget(Page()), CFlight::GetFlightManagerPage());
    EXPECT_EQ(4, Page()->GetSpeedFactor()->value());
    EXPECT_EQ(1, Page()->GetStartIndex()->value());
    // Six waypoints have the indexes 0 to 5, and the last cannot be a start because no route is
    // left after it.
    EXPECT_EQ(4, Page()->GetStartIndex()->maximum());
    EXPECT_TRUE(Page()->GetStartIndex()->isEnabled());
    EXPECT_TRUE(Page()->GetStopAfter()->isChecked());
    // From index 1 to the last index 5 there are 5 - 1 = 4 waypoints to fly.
    EXPECT_EQ(4, Page()->GetStopCount()->value()) << "99 waypoints clamped to the four left";
    EXPECT_EQ(1, Page()->GetStopCount()->minimum());
    EXPECT_TRUE(Page()->GetStopCount()->isEnabled());
    EXPECT_TRUE(Page()->GetPermutations()->isChecked());
    EXPECT_TRUE(Page()->GetFormationLock()->isChecked());
    // The box keeps its stored tick while disabled, so the setting is not lost when independent
    // calculations rule it out.
    EXPECT_FALSE(Page()->GetFormationLock()->isEnabled()) << "independent calculations keep no formation lock";
    EXPECT_TRUE(Page()->GetBiddingGroup()->isEnabled());
    EXPECT_TRUE(Page()->GetBiddingButton(2)->isChecked());
    ASSERT_EQ(1, Page()->GetMissions()->count());
    EXPECT_EQ(mission->GetFileName(), Page()->GetMissions()->currentItem()->text().toStdString());

    // The click turns independent calculations off, which swaps the two dependants: the formation
    // lock becomes available and the bidding modes do not.
    Page()->GetIndependent()->click();
    EXPECT_TRUE(Page()->GetFormationLock()->isEnabled());
    EXPECT_FALSE(Page()->GetBiddingGroup()->isEnabled());
    Page()->GetStopAfter()->click();
    EXPECT_FALSE(Page()->GetStopCount()->isEnabled());
}

TEST_F(FlightManagerTest, withoutSettingsThePageShowsItsDefaultsAndATwoWaypointMissionCannotMoveItsStart)
{
    Unset();
    CMission* mission = Straight();
    new CMission(); // an empty mission is not offered
    // Opened without a waypoint, the manager starts at the current mission's first waypoint, so
    // the mission with the route has to be the current one before the call.
    CMission::MakeCurrent(mission);
    CFlight::OpenFlightManager(nullptr);
    ASSERT_NE(nullptr, Page());
    EXPECT_EQ(mission->GetFirstWaypoint(), Page()->GetStartingWaypoint());
    EXPECT_EQ(10, Page()->GetSpeedFactor()->value());
    EXPECT_FALSE(Page()->GetStartIndex()->isEnabled());
    // With two waypoints, index 0 is the one possible start, which leaves the box a single value
    // and nothing to change.
    EXPECT_EQ(0, Page()->GetStartIndex()->maximum());
    EXPECT_FALSE(Page()->GetStopAfter()->isChecked());
    EXPECT_FALSE(Page()->GetStopCount()->isEnabled());
    EXPECT_EQ(1, Page()->GetStopCount()->minimum());
    // Minimum and maximum meet at 1, the one waypoint after the start.
    EXPECT_EQ(1, Page()->GetStopCount()->maximum());
    EXPECT_FALSE(Page()->GetPermutations()->isChecked());
    EXPECT_FALSE(Page()->GetIndependent()->isChecked());
    EXPECT_FALSE(Page()->GetBiddingGroup()->isEnabled());
    EXPECT_TRUE(Page()->GetBiddingButton(0)->isChecked());
    EXPECT_EQ(1, Page()->GetMissions()->count());
}

TEST_F(FlightManagerTest, launchingFromWaypointKWithStopAfterNFliesFromKToKPlusN)
{
    Unset();
    CMission* mission = SixWaypoints();
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    ASSERT_NE(nullptr, Page());
    // stepBy counts as the user pressing the arrows twice, so the start moves from waypoint 0 to
    // 2. Three waypoints remain after it, 5 - 2, which becomes the new limit of the stop count.
    Page()->GetStartIndex()->stepBy(2);
    EXPECT_EQ(mission->GetWaypoint(2), Page()->GetStartingWaypoint());
    EXPECT_EQ(3, Page()->GetStopCount()->maximum());
    Page()->GetStartIndex()->setValue(0); // not the user's: the start stays where the arrows put it
    // click() toggles, so it is sent only when the box is not ticked yet. An unconditional click
    // would switch the stop off if the page came up with it on.
    if (!Page()->GetStopAfter()->isChecked())
        Page()->GetStopAfter()->click();
    Page()->GetStopCount()->setValue(3);
    Page()->GetSpeedFactor()->setValue(3);
    // The bidding group is disabled here because independent calculations are off. setChecked
    // still reaches the button where a click would be ignored, so a mode is chosen that the launch
    // has to leave out of the flight.
    Page()->GetBiddingButton(2)->setChecked(true);
    Page()->GetLaunchButton()->click();

    CFlight* flight = CFlight::GetFirstFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_FLOAT_EQ(mission->GetWaypoint(2)->GetDistance(), flight->GetStartDistance());
    // The flight has not been stepped yet, so it still stands at its start distance.
    EXPECT_FLOAT_EQ(mission->GetWaypoint(2)->GetDistance(), flight->GetDistance());
    // Start 2 plus a stop count of 3 gives waypoint 5, the last one.
    EXPECT_FLOAT_EQ(mission->GetWaypoint(5)->GetDistance(), flight->GetStopDistance());
    EXPECT_FLOAT_EQ(3.0f, flight->GetSpeedMultiplier());
    EXPECT_EQ(0, flight->GetBiddingMode()) << "bidding needs independent calculations";
    // A launch also selects the new flight and sets the camera chasing it.
    EXPECT_EQ(flight, CGameObject::GetSelected());
    EXPECT_EQ(CCamera::kModeAnimatedChase, m_camera->GetMode());
    EXPECT_EQ(flight, m_camera->GetTarget());
    EXPECT_TRUE(CFlightManagerDialog::IsOpen()) << "the flight manager stays open";

    // Again in the order of kValues. The last entry is 2 although the flight got mode 0: the page
    // stores what was chosen, not what the flight used.
    const DWORD written[] = {3, 1, 3, 0, 0, 0, 2};
    // 77 is none of the expected numbers, so it cannot pass for a value that the launch wrote.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(written[i], ReadRegistryDword(kSection, kValues[i], 77)) << kValues[i];

    // Past the stop the flight is gone.
    Step((mission->GetWaypoint(5)->GetDistance() - mission->GetWaypoint(2)->GetDistance()) / (3 * kCruise) + 0.5);
    // The three legs of 50 units are flown at three times kCruise, and the extra half second keeps
    // rounding from leaving the flight just short of its stop.
    EXPECT_FALSE(CFlight::AnyFlights());
}

TEST_F(FlightManagerTest, aNumberTypedIntoABoxActsOnEnterOrLeavingItAndIsWhatTheLaunchUses)
{
    Unset();
    CMission* mission = SixWaypoints();
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    ASSERT_NE(nullptr, Page());
    QSpinBox* start = Page()->GetStartIndex();
    // Starts from the highest index, 4, so that the typed 0 and 3 are both real changes.
    start->stepBy(4);
    ASSERT_EQ(mission->GetWaypoint(4), Page()->GetStartingWaypoint());

    Type(start, "0");
    EXPECT_EQ(mission->GetWaypoint(4), Page()->GetStartingWaypoint()) << "nothing acts while the user types";
    // Return commits the typed 0. The start moves to waypoint 0 and the stop count may now go up
    // to 5.
    Key(start, Qt::Key_Return);
    EXPECT_EQ(mission->GetWaypoint(0), Page()->GetStartingWaypoint());
    EXPECT_EQ(5, Page()->GetStopCount()->maximum());
    // Return in a box also presses the page's default button, as in a dialog.
    EXPECT_EQ(1, CFlight::GetCount());
    // Return has launched a flight as well. It is removed so that GetFirstFlight below finds the
    // one launched by the button.
    CFlight::DeleteAll();

    Type(start, "3");
    Leave(start);
    EXPECT_EQ(mission->GetWaypoint(3), Page()->GetStartingWaypoint());
    // From waypoint 3 to the last, 5, there are two left.
    EXPECT_EQ(2, Page()->GetStopCount()->maximum());
    Leave(start);
    EXPECT_EQ(mission->GetWaypoint(3), Page()->GetStartingWaypoint()) << "leaving without typing changes nothing";

    if (!Page()->GetStopAfter()->isChecked())
        Page()->GetStopAfter()->click();
    QSpinBox* stop = Page()->GetStopCount();
    Type(stop, "1");
    Leave(stop);
    // Editing the stop count must not disturb the start typed before it, and the launch below
    // takes both: it starts at waypoint 3 and stops at 3 + 1 = 4.
    EXPECT_EQ("3", start->text().toStdString());
    EXPECT_EQ("1", stop->text().toStdString());
    Page()->GetLaunchButton()->click();
    CFlight* flight = CFlight::GetFirstFlight();
    ASSERT_NE(nullptr, flight);
    EXPECT_FLOAT_EQ(mission->GetWaypoint(3)->GetDistance(), flight->GetStartDistance());
    EXPECT_FLOAT_EQ(mission->GetWaypoint(4)->GetDistance(), flight->GetStopDistance());
}

TEST_F(FlightManagerTest, choosingAnotherMissionStartsAtItsFirstWaypointAndAZeroStopMeansNone)
{
    CMission* first = SixWaypoints();
    CMission* other = Load({{50, 100}, {150, 100}, {250, 100}});
    // Opened at waypoint 3, so that a start carried over from the first mission would be noticed
    // when the other one is chosen.
    CFlight::OpenFlightManager(first->GetWaypoint(3));
    ASSERT_EQ(2, Page()->GetMissions()->count());
    // Calls the page's handler directly. The list's own mouse and key input is covered by the next
    // test.
    Page()->OnMissionChosen(other);
    EXPECT_EQ(other->GetFirstWaypoint(), Page()->GetStartingWaypoint());
    // In the tests above, opening the manager gave a minimum of 1. After a mission is chosen it is
    // 0, which lets the stop be ticked with a count of 0.
    EXPECT_EQ(0, Page()->GetStopCount()->minimum());
    EXPECT_EQ(2, Page()->GetStopCount()->maximum());
    if (!Page()->GetStopAfter()->isChecked())
        Page()->GetStopAfter()->click();
    Page()->GetStopCount()->setValue(0);
    Page()->Launch();
    ASSERT_NE(nullptr, CFlight::GetFirstFlight());
    EXPECT_EQ(other, CFlight::GetFirstFlight()->GetMission());
    // A stop distance of 0 is how a flight without a stop is told apart, so a count of 0 must not
    // become the distance of some waypoint.
    EXPECT_FLOAT_EQ(0.0f, CFlight::GetFirstFlight()->GetStopDistance());
}

TEST_F(FlightManagerTest, aMissionChosenWithTheMouseOrTheKeysIsTheOneLaunched)
{
    // Each entry pairs a way of choosing with the row it must end on. All of them start from row
    // 0, so Down reaches 1 and End reaches 2.
    struct Way {
        const char* name;
        std::function<void(QListWidget*)> choose;
        int row; // of the list, which sorts the missions by name
        bool enter; // launched by Enter in the list, as a double click does, else by the button
    } ways[] = {
        {"a click",
         [](QListWidget* list) {
             // The rectangle of an item is in the viewport's coordinates, and the viewport is also
             // where a list receives its mouse events, so both events go there and not to the
             // list.
             const QPoint at = list->visualItemRect(list->item(1)).center();
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 // The arguments follow Qt's convention: the left button is the cause of both
                 // events, but it counts as held during the press and no longer during the
                 // release.
                 QMouseEvent event(type, QPointF(at), QPointF(list->viewport()->mapToGlobal(at)), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(list->viewport(), &event);
             }
         },
         1, false},
        {"Down", [](QListWidget* list) { ListKey(list, Qt::Key_Down); }, 1, false},
        {"End, Enter", [](QListWidget* list) { ListKey(list, Qt::Key_End); }, 2, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        m_nMissions = 0; // named m0, m1 and m2, listed in that order
        CMission* missions[] = {SixWaypoints(), Load({{50, 100}, {150, 100}, {250, 100}}),
                                Load({{50, 300}, {150, 300}, {250, 300}, {350, 300}})};
        // Starts at waypoint 3 of the first mission. Both the refresh, which must keep this start,
        // and the choice, which must replace it, can then be seen in the start.
        CFlight::OpenFlightManager(missions[0]->GetWaypoint(3));
        ASSERT_NE(nullptr, Page());
        QListWidget* list = Page()->GetMissions();
        ASSERT_EQ(3, list->count());
        // Listing the missions again is no choice of the user's.
        CFlight::RefreshMissionList();
        ASSERT_EQ(missions[0]->GetWaypoint(3), Page()->GetStartingWaypoint());

        // The keys move relative to the current row, so the expected rows hold only from row 0.
        ASSERT_EQ(0, list->currentRow());
        way.choose(list);
        ASSERT_EQ(way.row, list->currentRow());
        // The missions were named in the order of the array and the list sorts by name, so a row
        // of the list is also an index into the array.
        CMission* chosen = missions[way.row];
        EXPECT_EQ(chosen->GetFirstWaypoint(), Page()->GetStartingWaypoint());
        // The chosen mission starts at its first waypoint, which leaves all the others to stop at:
        // 2 of 3 for m1 and 3 of 4 for m2.
        EXPECT_EQ(chosen->GetWaypointCount() - 1, Page()->GetStopCount()->maximum());
        if (way.enter)
            ListKey(list, Qt::Key_Return);
        else
            Page()->GetLaunchButton()->click();
        ASSERT_NE(nullptr, CFlight::GetFirstFlight());
        EXPECT_EQ(chosen, CFlight::GetFirstFlight()->GetMission());
        // Each way needs a fresh manager, missions and flights. SetUp also follows the last pass,
        // because the framework calls TearDown once more after the test and must find a complete
        // fixture.
        TearDown();
        SetUp();
    }
}

TEST_F(FlightManagerTest, whileTheFlightManagerOrTheMissionAnalysisIsOpenNeitherOpens)
{
    CMission* mission = SixWaypoints();
    CMission::MakeCurrent(mission);
    // The manager can be opened in two ways and the analysis in one, and the flag tells which
    // dialog an entry opens.
    struct Way {
        const char* name;
        bool manager; // else the analysis
        std::function<void()> open;
    } ways[] = {
        {"flight manager from the menu", true, [] { CFlight::OpenFlightManager(nullptr); }},
        {"flight manager from a waypoint", true, [mission] { CFlight::OpenFlightManager(mission->GetWaypoint(2)); }},
        {"analyze mission", false, [] { CFlight::OpenAnalyzeMissionDialog(); }},
    };
    const auto isOpen = [](bool manager) {
        return manager ? CFlightManagerDialog::GetDialog() != nullptr : CFlight::GetAnalyzeMissionDialog() != nullptr;
    };
    for (const Way& first : ways) {
        SCOPED_TRACE(first.name);
        first.open();
        ASSERT_TRUE(isOpen(first.manager));
        // Pairs each way with those that open the other dialog, four combinations in all. Opening
        // the manager twice is a different rule and has its own test.
        for (const Way& second : ways)
            if (second.manager != first.manager) {
                second.open();
                EXPECT_FALSE(isOpen(second.manager)) << second.name;
            }
        // Both are closed whichever one is open, so each of these calls also runs with its dialog
        // absent. The events then let the close finish before the next pass opens something.
        CFlight::CloseFlightManager();
        CAnalyzeMissionDialog::Cancel();
        QApplication::processEvents();
    }
}

TEST_F(FlightManagerTest, aMissionSavedWhileTheManagerIsOpenIsListedAndAClosedOneIsNot)
{
    CMission* first = SixWaypoints();
    CFlight::OpenFlightManager(first->GetWaypoint(0));
    ASSERT_EQ(1, Page()->GetMissions()->count());
    // A new mission, planned and saved while the manager stays open.
    auto* planned = new CMission;
    // A waypoint joins the mission given to its constructor, so the pointer is not kept here.
    new CWaypoint(50, 300, planned);
    new CWaypoint(250, 300, planned);
    // The route is derived from the waypoints, so it is rebuilt after both have been added and
    // before the save.
    planned->RebuildSpline();
    const std::string path = (m_models.Models().parent_path() / "Planned.mis").string();
    // Nothing asks for a refresh here: saving by itself has to bring the mission into the open
    // list.
    ASSERT_TRUE(planned->Save(path.c_str()));
    QListWidget* list = Page()->GetMissions();
    ASSERT_EQ(2, list->count());
    EXPECT_EQ(1, list->findItems("Planned.mis", Qt::MatchExactly).size());
    EXPECT_EQ(first->GetFileName(), list->currentItem()->text().toStdString()) << "the choice stays";
    // A mission closed while listed leaves the list.
    delete planned;
    // The deletion must also update the list by itself, or an entry for a deleted mission would
    // stay behind to be chosen.
    ASSERT_EQ(1, list->count());
    EXPECT_EQ(first->GetFileName(), list->item(0)->text().toStdString());
}

TEST_F(FlightManagerTest, theFlightsPageListsTheFlightsAndScrubsThem)
{
    CMission* mission = SixWaypoints();
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    CFlightsPage* page = CFlightManagerDialog::GetFlightsPage();
    // Without flights there is nothing to view, so the button is off until the launches below.
    EXPECT_FALSE(page->GetViewButton()->isEnabled());
    Page()->Launch();
    Page()->Launch();
    CFlightManagerDialog::GetTabs()->setCurrentIndex(1);
    // The page handle follows the visible tab. While the launch tab was in front it was the launch
    // page's, as the first test checks.
    EXPECT_EQ(platform::HandleFromWidget(page), CFlight::GetFlightManagerPage());
    ASSERT_EQ(2, page->GetList()->count());
    EXPECT_EQ(mission->GetFileName(), page->GetList()->item(0)->text().toStdString());
    EXPECT_TRUE(page->GetScrubButton()->isEnabled());

    // The launches left the camera chasing a flight. It is put back to the default mode so that
    // the checks below prove the View button's work and not the launch's.
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    page->GetList()->setCurrentRow(1);
    CFlight* chosen = page->GetSelectedFlight();
    page->GetViewButton()->click();
    EXPECT_EQ(chosen, m_camera->GetTarget());
    EXPECT_EQ(CCamera::kModeAnimatedChase, m_camera->GetMode());

    page->GetScrubButton()->click();
    EXPECT_EQ(1, CFlight::GetCount());
    // Scrubbing has deleted the chosen flight, so its pointer may be compared here but no longer
    // followed.
    EXPECT_NE(chosen, CFlight::GetFirstFlight());
    ASSERT_EQ(1, page->GetList()->count());
    page->GetScrubAllButton()->click();
    EXPECT_FALSE(CFlight::AnyFlights());
    EXPECT_EQ(0, page->GetList()->count());
    // With the last flight gone the button turns itself off again.
    EXPECT_FALSE(page->GetScrubAllButton()->isEnabled());
}

TEST_F(FlightManagerTest, itOpensOnceInTheMainWindowsCornerAndLaterWhereItWasLeft)
{
    CMission* mission = SixWaypoints();
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    QWidget* dialog = CFlightManagerDialog::GetDialog();
    // The second call names another waypoint and must change nothing: the dialog stays the same
    // and its start is still the first waypoint.
    CFlight::OpenFlightManager(mission->GetWaypoint(2));
    EXPECT_EQ(dialog, CFlightManagerDialog::GetDialog());
    EXPECT_EQ(mission->GetFirstWaypoint(), Page()->GetStartingWaypoint());
    testsupport::WaitUntilOnScreen(dialog);
    // QRect's bottomRight is the last pixel inside the rectangle, not the one past it. The frame's
    // right() and bottom() count the same way, so the two corners can be compared directly.
    const QPoint corner = m_main->mapToGlobal(m_main->rect().bottomRight());
    EXPECT_EQ(corner.x() + 1, dialog->frameGeometry().right() + 1);
    EXPECT_EQ(corner.y() + 1, dialog->frameGeometry().bottom() + 1);
    // Any place away from the corner will do, since it is compared after the dialog has been
    // closed and opened again.
    dialog->move(150, 160);
    CFlight::CloseFlightManager();
    QApplication::processEvents();
    EXPECT_FALSE(CFlightManagerDialog::IsOpen());
    // A closed manager must not leave the handle of its page behind.
    EXPECT_EQ(nullptr, CFlight::GetFlightManagerPage());
    CFlight::OpenFlightManager(mission->GetFirstWaypoint());
    testsupport::WaitUntilOnScreen(CFlightManagerDialog::GetDialog());
    EXPECT_EQ(QPoint(150, 160), CFlightManagerDialog::GetDialog()->pos());
}

} // namespace
