// The "Mission properties" dialog driven as a user would: each control
// applies its change to the waypoint or mission at once.
#include "mission/MissionFixture.h"

#include "app/controls/AxisControl.h"
#include "app/services/EditOptions.h"
#include "app/controls/AcceleratedSpinBox.h"
#include "mission/CasWaypointPage.h"
#include "mission/ConvoyWaypointPage.h"
#include "mission/MissionPage.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/UavWaypointPage.h"
#include "platform/win/FramePlace.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlaceKeepingWindow.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "support/AxisDragIds.h"
#include "support/PaintCounter.h"
#include "support/WidgetPictures.h"
#include "view/Camera.h"
#include "support/OnScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace missiontest;

// Drives the properties dialog through its real widgets and checks what reaches the waypoint and
// the mission. A test loads a mission, opens the dialog on one of its waypoints, then clicks,
// drags or types in the page that belongs to the mission's type and reads the model back. The
// dialog and its pages are reached through static accessors, so there is one dialog at a time, and
// a test that opens several closes each before the next. Further tests cover where the dialog is
// placed, how an open page follows changes made elsewhere, and when the camera is moved.
class MissionPropertiesTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        m_main.resize(800, 600);
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
    }
    void TearDown() override
    {
        // The dialog is closed before the base fixture ends and the main window is withdrawn, so
        // it can't stay open into the next test.
        CWaypoint::ClosePropertiesDialog();
        MissionTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
    }
    // Returns the UAV page whatever the mission's type is. Tests of other types ignore the result
    // and fetch their own page.
    CUavWaypointPage* Open(CWaypoint* w)
    {
        w->ShowPropertiesDialog(platform::HandleFromWidget(&m_main));
        return CMissionPropertiesDialog::GetUavPage();
    }
    // Opened on the waypoint for the first time in this run, its parent
    // standing at that place; the dialog's frame. Shown, as the program's
    // windows are: a dialog placed before it shows takes its frame from the
    // window manager, or without one from a window of ours on the screen.
    QRect OpenFirstTimeWithParentAt(const QRect& parent, CWaypoint* w)
    {
        // Without this reset, a second call in the same test could find the place where the dialog
        // last stood instead of working one out from the new parent.
        CMissionPropertiesDialog::Remember(platform::kNotPlaced.x, platform::kNotPlaced.y);
        m_main.setGeometry(parent);
        m_main.show();
        // The dialog is placed against its parent's frame, so the parent has to be on the screen
        // before the dialog opens.
        testsupport::WaitUntilOnScreen(&m_main);
        Open(w);
        QApplication::processEvents();
        QWidget* dialog = CMissionPropertiesDialog::GetDialog();
        testsupport::WaitUntilOnScreen(dialog, &m_main);
        // Built from the frame, title bar and borders included, because the widget's own geometry
        // leaves those out and the placement tests compare outer edges.
        return QRect(platform::FrameTopLeft(dialog), platform::FrameSize(dialog));
    }

    QWidget m_main;
};

// Everything a page shows of its waypoint: texts, trackbar positions, and
// the values and ranges of the up-downs.
std::string Shown(const QWidget* page)
{
    // The values are gathered by kind in a fixed order, so two calls on an unchanged page give
    // equal strings and a plain comparison finds a difference.
    QStringList shown;
    for (const QLabel* label : page->findChildren<QLabel*>())
        shown << label->text();
    for (const QSlider* slider : page->findChildren<QSlider*>())
        shown << QString::number(slider->value());
    // The range is part of the text because some limits depend on the waypoint: a maximum can move
    // while the value stays the same.
    for (const QSpinBox* box : page->findChildren<QSpinBox*>())
        shown << QString("%1 in %2..%3").arg(box->value()).arg(box->minimum()).arg(box->maximum());
    return shown.join(" | ").toStdString();
}

// Null when none of the three pages is visible, as for an orbit, so callers check the result
// before using it.
CWaypointPage* ShownWaypointPage()
{
    // The casts give the list a single element type. Three different page pointers would leave the
    // braces with no type to deduce.
    for (CWaypointPage* page : {static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetUavPage()),
                                static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetCasPage()),
                                static_cast<CWaypointPage*>(CMissionPropertiesDialog::GetConvoyPage())})
        if (page->isVisible())
            return page;
    return nullptr;
}

// The scale is turned over, position = 1030 - metres, so the smallest position, 30, means 1000 m
// and the largest, 1000, means 30 m. A height of -50 would come to 1080 and is held at 1000.
TEST_F(MissionPropertiesTest, theAltitudeTrackbarRunsFrom1000AtTheTopTo30)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 200}, {50, 5, 200}});
    CUavWaypointPage* page = Open(mission->GetFirstWaypoint());
    ASSERT_TRUE(page->isVisible());
    QSlider* altitude = page->GetAltitudeTrackbar();
    EXPECT_EQ(830, altitude->value()) << "1030 - 200";
    struct Case {
        int position;
        float meters;
        const char* text;
    };
    for (const Case& c : {Case{30, 1000, "1000 meters AGL"}, Case{1000, 30, "30 meters AGL"}}) {
        // Press, move and release make the slider send the signals of a mouse drag. A plain
        // setValue would send neither the pressed nor the released one.
        altitude->setSliderDown(true);
        altitude->setSliderPosition(c.position);
        altitude->setSliderDown(false);
        EXPECT_FLOAT_EQ(c.meters, mission->GetFirstWaypoint()->GetMetersAboveTerrain());
        EXPECT_EQ(c.text, page->GetAltitudeText()->text());
    }
    EXPECT_TRUE(mission->IsModified());
    EXPECT_EQ(1000, CUavWaypointPage::AltitudeToPosition(-50.0f)) << "out of range is clamped";
}

// Source and target start out different in what is checked, and the three tolerances are 7, 8 and
// 9, so a value copied into the wrong field would show. They also lie below the source's height of
// 300 and spacing of 120, so opening the page does not lower them before the copy.
TEST_F(MissionPropertiesTest, applyToAllCopiesExactlyTheFormationHeightTolerancesAndHugging)
{
    // Flags the target has and the source lacks. A copy of the whole flag word would lose them,
    // while a copy of the hugging flag alone adds to them.
    const unsigned others = CWaypoint::kFlagSearchArea | CWaypoint::kFlagLeaveAircraft | CWaypoint::kFlagRun;
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 300, CWaypoint::kFlagHugTerrain}, {50, 5, 80, others, 0.4f}});
    CWaypoint* source = mission->GetFirstWaypoint();
    source->SetFormationType(CWaypoint::kFormationFlock);
    source->SetFormationSpacing(120);
    source->SetDistanceTolerance(7);
    source->SetAltitudeTolerance(8);
    source->SetSpacingTolerance(9);
    CUavWaypointPage* page = Open(source);
    page->GetApplyToAll()->click();
    const CWaypoint* target = mission->GetWaypoint(1);
    EXPECT_FLOAT_EQ(300, target->GetMetersAboveTerrain());
    EXPECT_EQ(CWaypoint::kFormationFlock, target->GetFormationType());
    EXPECT_FLOAT_EQ(120, target->GetFormationSpacing());
    EXPECT_FLOAT_EQ(7, target->GetDistanceToleranceMeters());
    EXPECT_FLOAT_EQ(8, target->GetAltitudeToleranceMeters());
    EXPECT_FLOAT_EQ(9, target->GetSpacingToleranceMeters());
    EXPECT_EQ(others | CWaypoint::kFlagHugTerrain, target->GetFlags()) << "its other flags stay";
    EXPECT_FLOAT_EQ(0.4f, target->GetRollAngle());
    EXPECT_TRUE(mission->IsModified());
}

// Two clicks lead from waypoint 0 to 2, and the selected object moves along with the dialog. The
// trackbar then reads 1030 - 300 = 730, which shows that the page was filled again for the new
// waypoint.
TEST_F(MissionPropertiesTest, theNeighbourButtonsWalkTheRouteAndStopAtItsEnds)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {30, 5, 200}, {50, 5, 300}});
    CUavWaypointPage* page = Open(mission->GetFirstWaypoint());
    EXPECT_FALSE(page->GetPreviousButton()->isEnabled());
    page->GetNextButton()->click();
    page->GetNextButton()->click();
    EXPECT_EQ(mission->GetWaypoint(2), CMissionPropertiesDialog::GetWaypoint());
    EXPECT_EQ(mission->GetWaypoint(2), CGameObject::GetSelected());
    EXPECT_EQ(730, page->GetAltitudeTrackbar()->value());
    EXPECT_FALSE(page->GetNextButton()->isEnabled());
    page->GetPreviousButton()->click();
    EXPECT_EQ(mission->GetWaypoint(1), CMissionPropertiesDialog::GetWaypoint());
}

TEST_F(MissionPropertiesTest, theNeighbourButtonsShowArrowsAndTheAltitudeTrackbarIsTallEnoughToSet)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {30, 5, 200}, {50, 5, 300}});
    // The middle waypoint has a neighbour on either side, so neither button is at an end of the
    // route.
    CUavWaypointPage* page = Open(mission->GetWaypoint(1));
    // The pending events let the layout settle; before that the heights and pictures are not yet
    // the final ones.
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::ShowsPicture(page->GetPreviousButton()));
    EXPECT_TRUE(testsupport::ShowsPicture(page->GetNextButton()));
    // About one pixel for every six metres of its 970.
    EXPECT_GE(page->GetAltitudeTrackbar()->height(), 150);
}

TEST_F(MissionPropertiesTest, switchingTabsKeepsTheDialogsSize)
{
    // The orbit is included because it shows no waypoint page at all, and the dialog must not
    // shrink for want of one.
    for (int type : {CMission::kTypeUav, CMission::kTypeCas, CMission::kTypeConvoy, CMission::kTypeComOrbit}) {
        CMission* mission = Load(type, 0, {{5, 5, 100}, {30, 5, 200}});
        Open(mission->GetFirstWaypoint());
        QWidget* dialog = CMissionPropertiesDialog::GetDialog();
        QApplication::processEvents();
        const QSize opened = dialog->size();
        // The mission tab comes first, so the second step is a real switch back to the waypoint
        // tab.
        for (int tab : {CMissionPropertiesDialog::kTabMission, CMissionPropertiesDialog::kTabWaypoint}) {
            CMissionPropertiesDialog::GetTabBar()->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_EQ(opened, dialog->size()) << "type " << type << ", tab " << tab;
        }
        CWaypoint::ClosePropertiesDialog();
    }
}

// Its frame stands on the parent's bottom-left corner as far as the screen
// lets it: a parent whose bottom is nearer the screen's top than the dialog
// is tall (the planner at the top right) would lift its title bar off it.
TEST_F(MissionPropertiesTest, opensOnItsParentsBottomLeftCornerWithItsWholeFrameOnTheScreen)
{
    // The available area leaves out task bars and the like, so a frame inside it is one the user
    // can reach.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The last field tells whether the exact corner can be expected. Where it is false the dialog
    // has to be shifted, and the test asks only that its whole frame stays in the area.
    const struct {
        const char* parent;
        QRect geometry;
        bool fits;
    } cases[] = {
        // Its frame inside the screen as well.
        {"nearly as tall as the screen", area.adjusted(20, 40, -20, -20), true},
        {"short, at the screen's top", QRect(area.left() + 200, area.top(), 300, 150), false},
        {"reaching past the screen's right", QRect(area.right() - 100, area.top(), 400, area.height()), false},
    };
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {50, 5, 200}});
    for (const auto& c : cases) {
        const QRect frame = OpenFirstTimeWithParentAt(c.geometry, mission->GetFirstWaypoint());
        EXPECT_TRUE(area.contains(frame)) << c.parent;
        if (c.fits) {
            EXPECT_EQ(m_main.frameGeometry().bottomLeft(), frame.bottomLeft()) << c.parent;
        }
        CWaypoint::ClosePropertiesDialog();
    }
}

// Beside its parent where the screen has room for it, their bottoms level:
// opened from the planner at a side of the screen, it leaves the planner's
// map clear for the click on the next waypoint to edit.
TEST_F(MissionPropertiesTest, opensBesideAParentWithRoomOnEitherSide)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {50, 5, 200}});
    constexpr int kNarrow = 40;
    // With the parent's top 20 pixels below the area's, 40 less in height leaves 20 free at the
    // bottom as well.
    const int tall = area.height() - 40;
    CWaypoint* waypoint = mission->GetFirstWaypoint();
    // This first opening only measures the dialog's frame, so that the two assertions below can
    // stop the test on a screen too small for the cases.
    const QSize dialog = OpenFirstTimeWithParentAt(area.adjusted(20, 20, -20, -20), waypoint).size();
    CWaypoint::ClosePropertiesDialog();
    ASSERT_LE(dialog.width() + kNarrow, area.width()) << "no room beside a parent on this screen";
    ASSERT_LE(dialog.height(), tall);

    // QRect::right() is the last column inside, not the one after it. On an area 1920 wide from 0
    // it is 1919, so 1919 + 1 - 40 = 1880 puts the narrow parent on columns 1880 to 1919, flush
    // with the edge.
    const struct {
        const char* parent;
        QRect geometry;
        bool onItsLeft;
    } cases[] = {
        {"at the screen's right", QRect(area.right() + 1 - kNarrow, area.top() + 20, kNarrow, tall), true},
        {"at the screen's left", QRect(area.left(), area.top() + 20, kNarrow, tall), false},
    };
    for (const auto& c : cases) {
        const QRect frame = OpenFirstTimeWithParentAt(c.geometry, waypoint);
        const QRect parent = m_main.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << c.parent;
        EXPECT_FALSE(frame.intersects(parent)) << c.parent << ": it covers its parent";
        EXPECT_EQ(parent.bottom(), frame.bottom()) << c.parent;
        // The frames don't overlap and their bottoms are level, so the dialog stands either left
        // or right of the parent, and this one comparison tells which.
        EXPECT_EQ(c.onItsLeft, frame.right() < parent.left()) << c.parent;
        CWaypoint::ClosePropertiesDialog();
    }
}

// The altitude tolerance may not exceed the height above terrain, nor the spacing tolerance the
// formation spacing. Here 90 is cut to 40 and 70 to 50, by nothing more than opening the page.
TEST_F(MissionPropertiesTest, aRefreshLowersTolerancesAboveTheirLimits)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 40}, {50, 5, 40}});
    CWaypoint* w = mission->GetFirstWaypoint();
    w->SetAltitudeTolerance(90);
    w->SetFormationSpacing(50);
    w->SetSpacingTolerance(70);
    CUavWaypointPage* page = Open(w);
    EXPECT_FLOAT_EQ(40, w->GetAltitudeToleranceMeters());
    EXPECT_FLOAT_EQ(50, w->GetSpacingToleranceMeters());
    EXPECT_TRUE(mission->IsModified());
    // The control's range has to follow the same limit, or the user could dial the value up again
    // past the height.
    EXPECT_EQ(40, page->GetHeightTolerance()->maximum());
}

TEST_F(MissionPropertiesTest, searchAreaSizesChangeTheBandWithoutMarkingTheMission)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100, CWaypoint::kFlagSearchArea}, {50, 5}});
    CUavWaypointPage* page = Open(mission->GetFirstWaypoint());
    // Cleared after opening, since the page's first refresh may itself have marked the mission and
    // would hide what the next steps do.
    mission->SetModified(false);
    // The box counts ten to one of the stored size, so 2000 arrives as 200.0.
    page->GetSearchAreaX()->setValue(2000);
    EXPECT_FLOAT_EQ(200.0f, mission->GetFirstWaypoint()->GetSearchAreaSize().x);
    EXPECT_FALSE(mission->IsModified());
    // The waypoint was loaded with the flag set, so one click clears it, and unlike a change of
    // size that marks the mission.
    page->GetSearchArea()->click();
    EXPECT_EQ(0u, mission->GetFirstWaypoint()->GetFlags() & CWaypoint::kFlagSearchArea);
    EXPECT_TRUE(mission->IsModified());
}

TEST_F(MissionPropertiesTest, aTypeChangeShowsItsPageAtTheNextTabChange)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5}, {50, 5}});
    Open(mission->GetFirstWaypoint());
    QTabBar* tabs = CMissionPropertiesDialog::GetTabBar();
    tabs->setCurrentIndex(CMissionPropertiesDialog::kTabMission);
    CMissionPage* missionPage = CMissionPropertiesDialog::GetMissionPage();
    ASSERT_TRUE(missionPage->isVisible());
    EXPECT_TRUE(missionPage->GetTypeButton(CMission::kTypeUav)->isChecked());
    EXPECT_FALSE(missionPage->GetHideAll()->isEnabled()) << "outside the racing game";
    // The click stores the type in the mission at once and disables the aircraft choice. The
    // waypoint page is picked when its tab is next selected, which is why the test goes back to
    // that tab before it looks.
    missionPage->GetTypeButton(CMission::kTypeConvoy)->click();
    EXPECT_EQ(CMission::kTypeConvoy, mission->GetMissionType());
    EXPECT_FALSE(missionPage->GetAircraft()->isEnabled());
    tabs->setCurrentIndex(CMissionPropertiesDialog::kTabWaypoint);
    EXPECT_TRUE(CMissionPropertiesDialog::GetConvoyPage()->isVisible());
    EXPECT_FALSE(CMissionPropertiesDialog::GetUavPage()->isVisible());
}

TEST_F(MissionPropertiesTest, anOrbitHasNoWaypointPageAndTheConvoyPageSetsTheAnimation)
{
    CMission* orbit = Load(CMission::kTypeComOrbit, 0, {{5, 5}, {50, 5}}, "orbit.mis");
    Open(orbit->GetFirstWaypoint());
    EXPECT_FALSE(CMissionPropertiesDialog::GetUavPage()->isVisible());
    EXPECT_FALSE(CMissionPropertiesDialog::GetCasPage()->isVisible());
    EXPECT_FALSE(CMissionPropertiesDialog::GetConvoyPage()->isVisible());
    CWaypoint::ClosePropertiesDialog();

    CMission* convoy = Load(CMission::kTypeConvoy, 0, {{5, 5}, {50, 5}});
    Open(convoy->GetFirstWaypoint());
    QComboBox* animation = CMissionPropertiesDialog::GetConvoyPage()->GetAnimation();
    EXPECT_EQ("Walk", animation->currentText());
    animation->setCurrentIndex(animation->findText("Run"));
    // Setting the index from code does not send activated(), which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit animation->activated(animation->currentIndex());
    // Compared through the mask, so that flags unrelated to the animation have no say.
    EXPECT_EQ(CWaypoint::kFlagRun, convoy->GetFirstWaypoint()->GetFlags() & CWaypoint::kFlagAnimationMask);
}

TEST_F(MissionPropertiesTest, theDialogFollowsAnotherWaypointAndClosesWithTheOneItShows)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {50, 5, 200}});
    Open(mission->GetFirstWaypoint());
    // With the dialog already open, this call turns it to the other waypoint. The trackbar's 830
    // is 1030 - 200, the second waypoint's height.
    mission->GetWaypoint(1)->ShowPropertiesDialog(platform::HandleFromWidget(&m_main));
    EXPECT_EQ(mission->GetWaypoint(1), CMissionPropertiesDialog::GetWaypoint());
    EXPECT_EQ(830, CMissionPropertiesDialog::GetUavPage()->GetAltitudeTrackbar()->value());
    delete mission->GetFirstWaypoint();
    EXPECT_TRUE(CWaypoint::IsPropertiesDialogOpen()) << "it shows another waypoint";
    // After the first deletion the waypoint on show has moved up to be the first, so the same
    // expression now deletes that one, and the dialog goes with it.
    delete mission->GetFirstWaypoint();
    EXPECT_FALSE(CWaypoint::IsPropertiesDialogOpen());
}

TEST_F(MissionPropertiesTest, theCasPageRollsTheWaypointByTheAxisControlsSidewaysDrag)
{
    CMission* mission = Load(CMission::kTypeCas, 0, {{5, 5, 100}, {50, 5, 100}});
    CWaypoint* w = mission->GetFirstWaypoint();
    w->ShowPropertiesDialog(platform::HandleFromWidget(&m_main));
    CCasWaypointPage* page = CMissionPropertiesDialog::GetCasPage();
    ASSERT_TRUE(page->isVisible());
    ASSERT_NE(nullptr, page->GetAxisControl());
    // Opening the page may have marked the mission; cleared here, the mark checked below must come
    // from the drag.
    mission->SetModified(false);
    {
        // 25 pixels to the left and 50 down: a quarter radian one way, half the other.
        testsupport::AxisDragIds drags(platform::HandleFromWidget(page));
        // The recorder above is already in place, and its scope ends after the drag, so it sees
        // the control's messages for this gesture alone. The sideways scale is a hundredth of a
        // radian a pixel, with left as positive: 50 to 25 gives 0.25.
        page->GetAxisControl()->OnLButtonDown(50, 50);
        page->GetAxisControl()->OnMouseMove(25, 100);
        page->GetAxisControl()->OnLButtonUp();
        EXPECT_EQ(std::vector<int>{0}, drags.Ids());
    }
    EXPECT_FLOAT_EQ(0.25f, w->GetRollAngle()) << "the vertical angle is not used";
    EXPECT_TRUE(mission->IsModified());
    page->GetLaunchMissile()->click();
    // The whole flag word is compared, so the click must set this flag and leave no other one set.
    EXPECT_EQ(CWaypoint::kFlagLaunchMissile, w->GetFlags());
}

// The open page follows its waypoint however it changes: dragged on the map
// or in the view (both move it), raised or rolled by a right drag, set by
// the page's own altitude trackbar, or farther along the route when the
// waypoint before it moves. It shows then what a fresh look at the
// waypoint would, and the CAS page's axis picture is drawn again.
TEST_F(MissionPropertiesTest, theOpenWaypointPageShowsTheWaypointAfterEveryWayOfChangingIt)
{
    using Change = std::function<void(CWaypoint*)>;
    // Each change works on the model or the trackbar and never calls the page's Refresh, so
    // whatever the page shows afterwards it has picked up by itself.
    const Change drag = [](CWaypoint* w) { w->MoveTo(30, 20); };
    const Change raise = [](CWaypoint* w) { w->RotateAndRaise(0, 5); }; // 50 m
    const Change roll = [](CWaypoint* w) { w->RotateAndRaise(0.3f, 0); };
    const Change dragPrevious = [](CWaypoint* w) { w->GetPrevious()->MoveTo(5, 30); };
    // The waypoint argument goes unused, because this change comes in through the open page:
    // position 730 stands for 1030 - 730 = 300 m.
    const Change trackbar = [](CWaypoint*) {
        QSlider* altitude = CMissionPropertiesDialog::GetUavPage()->GetAltitudeTrackbar();
        altitude->setSliderDown(true);
        altitude->setSliderPosition(730); // 300 m
        altitude->setSliderDown(false);
    };
    const struct {
        const char* name;
        int type;
        Change change;
        bool textsChange;
    } cases[] = {
        {"UAV page, dragged", CMission::kTypeUav, drag, true},
        {"UAV page, raised", CMission::kTypeUav, raise, true},
        {"UAV page, altitude trackbar", CMission::kTypeUav, trackbar, true},
        {"UAV page, the waypoint before it dragged", CMission::kTypeUav, dragPrevious, true},
        {"CAS page, dragged", CMission::kTypeCas, drag, true},
        {"CAS page, raised", CMission::kTypeCas, raise, true},
        {"CAS page, rolled", CMission::kTypeCas, roll, false},
        {"convoy page, dragged", CMission::kTypeConvoy, drag, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle waypoint is the one opened, because the case that drags the waypoint before
        // it needs a predecessor.
        CMission* mission = Load(c.type, 0, {{5, 5, 100}, {30, 5, 200, CWaypoint::kFlagHugTerrain}, {50, 5, 300}});
        CWaypoint* w = mission->GetWaypoint(1);
        // Below the waypoint's height of 200, so opening the page does not lower it, and no case
        // brings the height under 150 by setting it.
        w->SetAltitudeTolerance(150);
        Open(w);
        CWaypointPage* page = ShownWaypointPage();
        ASSERT_NE(nullptr, page);
        // The axis control can be fetched whichever page is visible, so it is counted for all
        // cases and checked for the CAS ones alone.
        CAxisControl* axes = CMissionPropertiesDialog::GetCasPage()->GetAxisControl();
        testsupport::PaintCounter axisPaints(platform::WidgetFromHandle(axes->GetHwnd()));
        // Empties the counter, so that paints from opening the dialog are not taken for a reaction
        // to the change.
        axisPaints.Take();
        const std::string before = Shown(page);

        c.change(w);
        // Both the text and the paint count are taken before Refresh, which would bring a stale
        // page up to date and hide the failure.
        const std::string shown = Shown(page);
        const int painted = axisPaints.Take();
        page->Refresh();
        const std::string fresh = Shown(page);
        EXPECT_EQ(fresh, shown);
        // Guards against a case that proves nothing: if the change had left the texts as they
        // were, equal strings would say little. A roll is the exception, being visible in the axis
        // picture only, so there the paint count is the evidence.
        EXPECT_EQ(c.textsChange, fresh != before);
        if (c.type == CMission::kTypeCas) {
            EXPECT_GT(painted, 0) << "the axis picture";
        }
        CWaypoint::ClosePropertiesDialog();
        // Deleted with the dialog already closed, so the next case loads its mission without this
        // one's waypoints around.
        delete mission;
    }
}

// The route's geometry is worked out again at every drawing of the map; the
// page follows only a change, or with "Follow dragged objects with camera"
// the camera would be pulled back to the waypoint at every drawing.
TEST_F(MissionPropertiesTest, aMapDrawingLeavesTheCameraWhereTheUserTookIt)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5, 100}, {50, 5, 200}});
    CWaypoint* w = mission->GetFirstWaypoint();
    SetFollowDraggedObjects(true);
    Open(w);
    const D3DXVECTOR3 elsewhere(40, 40, 0);
    // Set after the dialog has opened, so that anything opening does to the home point is
    // overwritten and only the later calls count.
    CCamera::SetHomePoint(&elsewhere);
    // Stands for the part of a map drawing that matters here, called directly so that no map is
    // needed.
    mission->UpdateWaypointGeometry();
    EXPECT_EQ(elsewhere, *CCamera::GetHomePoint());
    w->MoveTo(20, 30);
    // MoveTo takes x and y only, so the expected height is read from the waypoint's own matrix.
    EXPECT_EQ(D3DXVECTOR3(20, 30, w->GetWorldMatrix()->_43), *CCamera::GetHomePoint()) << "a drag is followed";
    // The option is not kept by the fixture, so it is turned off again for the tests that follow.
    SetFollowDraggedObjects(false);
}

// Each full second held moves one entry along the list, and the last entry then stays. At 999 ms
// both boxes use their first step, at 1000 ms their second; at 2500 ms the tolerance reaches its
// third, 100, while the area, with two entries, remains at 1000.
TEST_F(MissionPropertiesTest, upDownsStepFasterTheLongerTheyAreHeld)
{
    CAcceleratedSpinBox tolerance({1, 10, 100}, nullptr);
    CAcceleratedSpinBox area({500, 1000}, nullptr);
    struct Case {
        DWORD ms;
        int tolerance;
        int area;
    };
    for (const Case& c : {Case{0, 1, 500}, Case{999, 1, 500}, Case{1000, 10, 1000}, Case{2500, 100, 1000}}) {
        EXPECT_EQ(c.tolerance, tolerance.StepAfter(c.ms)) << c.ms;
        EXPECT_EQ(c.area, area.StepAfter(c.ms)) << c.ms;
    }
}

} // namespace
