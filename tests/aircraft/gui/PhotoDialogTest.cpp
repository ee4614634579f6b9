// The photo dialog on the offscreen platform, over a main window of ours:
// where the viewer puts a photo in windows of three shapes, the bar's
// place and layout, its texts, the aircraft list and the navigation.
#include "aircraft/PhotoDialog.h"
#include "aircraft/Snapshot.h"
#include "platform/NullDevice.h"
#include "platform/win/MessageBox.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "platform/win/Windows.h"
#include "support/WidgetPictures.h"
#include "view/Camera.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks where the viewer puts a photo in the main window, and how the bar along the photo's lower
// edge describes, counts and steps through photos. A test takes photos with Take, which moves the
// one camera, then hands one to Open. From there it sends commands through CSnapshot and reads the
// outcome from the bar's controls and from CSnapshot::GetCurrent. Photos, the camera and the
// current photo are program-wide state, which TearDown clears and UseDevice starts afresh. The
// window procedure leaves all messages to the default one, since the tests need the window's size
// and place and not its behaviour.
LRESULT MainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class PhotoDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::MessageBoxService::ClearHistory();
        WNDCLASS windowClass{0, MainProc, nullptr, nullptr, "Photo Dialog Main"};
        RegisterClass(&windowClass);
        MakeMain(800, 600);
        UseDevice(320, 240);
    }
    // The bar goes first, while its photo and main window still exist. Then the objects and their
    // device resources go, and the window's handle is withdrawn from CGameObject before the window
    // is destroyed.
    void TearDown() override
    {
        CSnapshot::ClosePhotoDialog();
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::SetMainWindow(nullptr);
        DestroyWindow(m_hMain);
        QApplication::processEvents();
    }

    // Replaces any earlier main window, so a test can ask for another size after SetUp. A popup
    // window has no frame, so the width and height given are also those of the area the photo is
    // placed in.
    void MakeMain(int width, int height)
    {
        if (m_hMain)
            DestroyWindow(m_hMain);
        m_hMain = CreateWindow("Photo Dialog Main", "Main", WS_POPUP | WS_VISIBLE, 40, 50, width, height, nullptr,
                               nullptr, nullptr, nullptr);
        CGameObject::SetMainWindow(m_hMain);
        QApplication::processEvents();
    }
    // A device whose back buffer, and so whose photos, have this size.
    void UseDevice(UINT width, UINT height)
    {
        // Photos and the camera belong to the old device, so they and their device resources are
        // given up before the assignment to m_device destroys it. Pointers to photos taken before
        // this call are invalid afterwards.
        CGameObject::DeleteAll();
        CGameObject::DeleteAllDeviceObjects();
        m_device = std::make_unique<nulltest::NullDevice>(width, height);
        CGameObject::RestoreAllDeviceObjects(m_device->Get());
        m_camera = new CCamera;
        // The rows are the camera's axes and its position: it looks along +y, the third row, from
        // the point (100, 200, 30).
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 100, 200, 30, 1);
        m_camera->SetMatrix(&frame);
    }
    // Photos taken with different x lie side by side, so the difference in x is the distance
    // between them. Several tests choose their photos by that distance.
    CSnapshot* Take(int aircraft, float x = 100)
    {
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, x, 200, 30, 1);
        m_camera->SetMatrix(&frame);
        // Photos of one aircraft differ by their photo-op, so that none
        // supersedes another.
        return CSnapshot::Create(m_camera->GetFieldOfView(), aircraft, -2 - m_nextPhotoOp++);
    }
    // The day is the same for all, 10 December 2026, as tm counts months from 0 and years from
    // 1900. Photos stamped here therefore differ by time of day alone.
    static void Stamp(CSnapshot* photo, int hour, int minute, int second, int milliseconds = 0)
    {
        std::tm t{};
        t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
        t.tm_mday = 10, t.tm_mon = 11, t.tm_year = 126;
        photo->SetTimeStamp(t, milliseconds);
    }
    // The viewer open on the photo, as when the camera arrives.
    CPhotoDialog* Open(CSnapshot* photo)
    {
        // The order follows the camera's arrival: the photo becomes current, its view is computed,
        // and then the bar opens. The matrix itself is not used, but ViewerShapeTest reads
        // GetViewerRect after the same call, and the bar is placed by that rectangle.
        CSnapshot::SetCurrent(photo);
        D3DXMATRIX view;
        photo->ComputeViewingMatrix(&view, m_camera->GetFieldOfView());
        CSnapshot::OpenPhotoDialog();
        return Dialog();
    }
    // Returns the widget behind the handle CSnapshot holds, so it follows a bar that is closed or
    // opened anew.
    static CPhotoDialog* Dialog()
    {
        return static_cast<CPhotoDialog*>(platform::WidgetFromHandle(CSnapshot::GetPhotoDialog()));
    }

    HWND m_hMain = nullptr;
    std::unique_ptr<nulltest::NullDevice> m_device;
    CCamera* m_camera = nullptr;
    // Counts up through a test and gives the photo-ops -2, -3, -4 and so on.
    int m_nextPhotoOp = 0;
};

struct ViewerShape {
    const char* name;
    UINT photoWidth, photoHeight;
    int windowWidth, windowHeight;
    bool fillsWidth;  // the photo reaches the side margins, else top and bottom
};

// Runs the fixture's SetUp as usual; the test then replaces its window and device with those of
// the shape.
class ViewerShapeTest : public PhotoDialogTest, public testing::WithParamInterface<ViewerShape> {};

TEST_P(ViewerShapeTest, thePhotoLiesCentredInTheWindowFillingEightyFivePercentOfItsTighterSide)
{
    const ViewerShape& c = GetParam();
    MakeMain(c.windowWidth, c.windowHeight);
    UseDevice(c.photoWidth, c.photoHeight);
    CSnapshot* photo = Take(1);
    D3DXMATRIX view;
    const float fov = m_camera->GetFieldOfView();
    photo->ComputeViewingMatrix(&view, fov);
    const RECT r = CSnapshot::GetViewerRect();
    const int w = c.windowWidth, h = c.windowHeight;
    // Equal margins on both sides make left + right equal to the width. One pixel is allowed for
    // rounding to whole pixels.
    EXPECT_NEAR(w, r.left + r.right, 1) << "centred across";
    EXPECT_NEAR(h, r.top + r.bottom, 1) << "centred down";
    EXPECT_NEAR(float(c.photoWidth) / float(c.photoHeight), float(r.right - r.left) / float(r.bottom - r.top), 0.02f)
        << "the photo's shape";
    // The photo takes 85 percent, so each margin on the tighter side is half of the remaining 15,
    // or 0.075. A window 800 wide has its photo start at 60, and one 400 high, with the photo
    // filling the height, at 30.
    if (c.fillsWidth)
        EXPECT_EQ(int(0.075f * float(w)), r.left);
    else
        EXPECT_EQ(int(0.075f * float(h)), r.top);
    // From that distance the photo's height takes up as much of the view
    // as the rectangle does of the window.
    const D3DXMATRIX& m = *photo->GetWorldMatrix();
    // From the photo to the eye. The projection on the photo's facing direction equals the full
    // length only if the eye is straight in front of the photo.
    const D3DXVECTOR3 offset(view._41 - m._41, view._42 - m._42, view._43 - m._43);
    const D3DXVECTOR3 facing(m._31, m._32, m._33);
    const float d = D3DXVec3Dot(&offset, &facing);
    EXPECT_NEAR(D3DXVec3Length(&offset), d, 1e-3) << "straight out from the photo's front";
    // At distance d the view is 2 * d * tan(fov / 2) high. In the 800 by 600 window the rectangle
    // is 680 by 510, so the photo must take 510 / 600 = 0.85 of that height. In the 400 by 600
    // window the width limits it to 340 by 255, a share of 0.425.
    const float share = photo->GetHeight() / (2 * d * std::tan(fov / 2));
    EXPECT_NEAR(float(r.bottom - r.top) / float(h), share, 0.01f);
}

// Both photo shapes meet a window of their own shape, a wider one and a taller one. The photo
// fills the height only where the window is wider in proportion than the photo. With equal shapes
// both margins are 7.5 percent, and the entry is marked as filling the width.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ViewerShapeTest,
    testing::Values(ViewerShape{"widePhotoSameShapeWindow", 320, 240, 800, 600, true},
                    ViewerShape{"widePhotoWideWindow", 320, 240, 1000, 400, false},
                    ViewerShape{"widePhotoTallWindow", 320, 240, 400, 600, true},
                    ViewerShape{"tallPhotoSameShapeWindow", 240, 320, 600, 800, true},
                    ViewerShape{"tallPhotoWideWindow", 240, 320, 800, 600, false},
                    ViewerShape{"tallPhotoTallWindow", 240, 320, 300, 800, true}),
    [](const testing::TestParamInfo<ViewerShape>& info) { return info.param.name; });

TEST_F(PhotoDialogTest, theBarLiesAlongThePhotosLowerEdgeWithItsControlsPlacedFromTheRight)
{
    CPhotoDialog* dialog = Open(Take(1));
    ASSERT_NE(nullptr, dialog);
    const RECT v = CSnapshot::GetViewerRect();
    RECT client{};
    ASSERT_TRUE(platform::GetClientScreenRect(m_hMain, &client));
    // The bar is as wide as the photo and lies within its lowest 28 pixels. The photo is centred,
    // so the top margin also serves as the bottom one: in the 600 high window it is 45, which puts
    // the bar's top at 600 - 45 - 28 = 527.
    EXPECT_EQ(QRect(client.left + v.left, client.bottom - v.top - 28, v.right - v.left, 28), dialog->geometry());
    EXPECT_TRUE(dialog->isVisible());
    const int w = dialog->width();
    // Here x is the distance from the bar's right end to the control's left edge, so the places
    // hold for a bar of any width. In a bar 680 wide the cleared light lies at 680 - 25 = 655.
    const struct {
        int id, x, y;
    } places[] = {{CPhotoDialog::kClearedLight, 25, 0},        {CPhotoDialog::kNotJudgedLight, 50, 0},
                  {CPhotoDialog::kRedFlagLight, 75, 0},        {CPhotoDialog::kNextOfAircraft, 115, 0},
                  {CPhotoDialog::kIndex, 145, 5},              {CPhotoDialog::kPreviousOfAircraft, 175, 0},
                  {CPhotoDialog::kAircraftList, 275, 2}};
    for (const auto& p : places) {
        EXPECT_EQ(w - p.x, dialog->Control(p.id)->x()) << p.id;
        EXPECT_EQ(p.y, dialog->Control(p.id)->y()) << p.id;
    }
    EXPECT_LT(dialog->Control(CPhotoDialog::kLeave)->x(), 25) << "the X at the left end";
    // The serial number ends where it always did; the time arrows keep
    // their gap of 15 to it on its left, one above the other.
    const QWidget* serial = dialog->Control(CPhotoDialog::kSerial);
    // QRect's right() is the last pixel inside the control, so 1 is added to get the edge that the
    // gaps are measured from.
    EXPECT_EQ(w - 290, serial->geometry().right() + 1);
    EXPECT_EQ(0, serial->y());
    const QWidget* before = dialog->Control(CPhotoDialog::kJustBefore);
    EXPECT_EQ(serial->x() - 15, before->geometry().right() + 1);
    EXPECT_EQ(before->x(), dialog->Control(CPhotoDialog::kJustAfter)->x());
    EXPECT_EQ(0, before->y());
    EXPECT_EQ(12, dialog->Control(CPhotoDialog::kJustAfter)->y());
    // The time stamp keeps its gap of 15 to them and is as wide as a whole
    // date and time; "Delete" keeps clear of it on its left.
    const QWidget* stamp = dialog->Control(CPhotoDialog::kTimeStamp);
    EXPECT_EQ(before->x() - 15, stamp->geometry().right() + 1);
    EXPECT_TRUE(testsupport::TextFits(stamp, "23:59:59 31-12-2026 "));
    EXPECT_LE(dialog->Control(CPhotoDialog::kDelete)->geometry().right() + 1, stamp->x() - 20);
    // However wide its texts make them, no control lies over another.
    const int ids[] = {CPhotoDialog::kClearedLight, CPhotoDialog::kNotJudgedLight, CPhotoDialog::kRedFlagLight,
                       CPhotoDialog::kNextOfAircraft, CPhotoDialog::kIndex, CPhotoDialog::kPreviousOfAircraft,
                       CPhotoDialog::kAircraftList, CPhotoDialog::kSerial, CPhotoDialog::kJustBefore,
                       CPhotoDialog::kJustAfter, CPhotoDialog::kTimeStamp, CPhotoDialog::kDelete,
                       CPhotoDialog::kLeave};
    // With a < b each pair of controls is compared once and a control is not compared with itself,
    // which would count as an overlap.
    for (int a : ids)
        for (int b : ids) {
            if (a < b) {
                EXPECT_FALSE(dialog->Control(a)->geometry().intersects(dialog->Control(b)->geometry()))
                    << a << " and " << b;
            }
        }
}

TEST_F(PhotoDialogTest, theBarTellsTheSerialTheAircraftsCountAndTheTime)
{
    EXPECT_EQ("Serial#   042", CPhotoDialog::SerialText(42));
    CSnapshot* photos[5];
    for (CSnapshot*& p : photos)
        p = Take(7);
    // A photo of another aircraft, which must not raise the count of aircraft 7 above five.
    Take(8);
    std::tm t{};
    t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 3, t.tm_mday = 10, t.tm_mon = 11, t.tm_year = 126;
    photos[2]->SetTimeStamp(t, 0);
    CPhotoDialog* dialog = Open(photos[2]);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(CPhotoDialog::SerialText(photos[2]->GetPhotoNumber()), dialog->Text(CPhotoDialog::kSerial));
    EXPECT_TRUE(testsupport::TextFits(dialog->Control(CPhotoDialog::kSerial), "Serial#   888"))
        << "the serial number is not cut";
    // The third of five, counted from 1 in the order the photos were taken.
    EXPECT_EQ("03/05", dialog->Text(CPhotoDialog::kIndex));
    EXPECT_EQ("09:05:03 10-12-2026 ", dialog->Text(CPhotoDialog::kTimeStamp));
    EXPECT_TRUE(testsupport::TextFits(dialog->Control(CPhotoDialog::kTimeStamp), "09:05:03 10-12-2026"))
        << "the time stamp is not cut";
    EXPECT_TRUE(dialog->IsLit(CPhotoDialog::kNotJudgedLight));
    EXPECT_FALSE(dialog->IsLit(CPhotoDialog::kRedFlagLight));
    // The third photo has neighbours on both sides, so both steps are offered.
    EXPECT_TRUE(dialog->Control(CPhotoDialog::kPreviousOfAircraft)->isEnabled());
    EXPECT_TRUE(dialog->Control(CPhotoDialog::kNextOfAircraft)->isEnabled());

    photos[3]->SetDeleted(1);
    photos[4]->SetDeleted(1);
    // Marking photos deleted is followed by an explicit refresh, which makes the open bar count
    // them again.
    CSnapshot::RefreshPhotoDialog(photos[2]);
    EXPECT_EQ("03/03", dialog->Text(CPhotoDialog::kIndex)) << "photos marked deleted do not count";
    // The shown photo is now the last one that counts, so there is no next one to step to.
    EXPECT_FALSE(dialog->Control(CPhotoDialog::kNextOfAircraft)->isEnabled());

    // A light is also a button: pressing it judges the current photo, and the lit light moves with
    // the judgement.
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kRedFlagLight);
    EXPECT_EQ(CSnapshot::kRedFlag, photos[2]->GetJudgement());
    EXPECT_TRUE(dialog->IsLit(CPhotoDialog::kRedFlagLight));
    EXPECT_FALSE(dialog->IsLit(CPhotoDialog::kNotJudgedLight));
}

TEST_F(PhotoDialogTest, theAircraftListNamesEveryAircraftWithPhotosAndChoosingOneShowsItsNearest)
{
    // The two functions undo each other: 7 becomes "UAV 07", and the leading zero is dropped again
    // on the way back. "Debug" is the entry for aircraft -1.
    EXPECT_EQ("UAV 07", CPhotoDialog::AircraftEntry(7));
    EXPECT_EQ("UAV 123", CPhotoDialog::AircraftEntry(123));
    EXPECT_EQ(123, CPhotoDialog::AircraftOfEntry("UAV 123"));
    EXPECT_EQ(7, CPhotoDialog::AircraftOfEntry("UAV 07"));
    EXPECT_EQ(-1, CPhotoDialog::AircraftOfEntry("Debug"));

    // Five photos of four aircraft, taken in the order 12, -1, -1, 123, 7. The list below has one
    // entry for each aircraft, ordered by number and not by when the photos were taken.
    CSnapshot* twelve = Take(12);
    CSnapshot* farDebug = Take(-1, 400);
    CSnapshot* nearDebug = Take(-1, 130);
    Take(123);
    CSnapshot* seven = Take(7);
    CPhotoDialog* dialog = Open(twelve);
    ASSERT_NE(nullptr, dialog);
    QComboBox* list = dialog->AircraftList();
    ASSERT_EQ(4, list->count());
    EXPECT_EQ("Debug", list->itemText(0).toStdString());
    EXPECT_EQ("UAV 07", list->itemText(1).toStdString());
    EXPECT_EQ("UAV 12", list->itemText(2).toStdString());
    EXPECT_EQ("UAV 123", list->itemText(3).toStdString());
    EXPECT_EQ("UAV 12", list->currentText().toStdString()) << "the shown photo's aircraft";

    CSnapshot::OnAircraftChosen("UAV 12");
    EXPECT_EQ(twelve, CSnapshot::GetCurrent()) << "its own aircraft: nothing";
    CSnapshot::OnAircraftChosen("Debug");
    // The shown photo lies at x 100, so the near one is 30 units away and the far one 300. The far
    // one was taken first, so picking by age would give the wrong photo.
    EXPECT_EQ(nearDebug, CSnapshot::GetCurrent());
    EXPECT_EQ("Debug", list->currentText().toStdString());
    CSnapshot::OnAircraftChosen("UAV 07");
    EXPECT_EQ(seven, CSnapshot::GetCurrent());
    EXPECT_NE(farDebug, CSnapshot::GetCurrent());
}

// Flights go on taking photos while the operator looks at one: the bar
// counts them, offers the step to them and lists their aircraft at once.
TEST_F(PhotoDialogTest, aPhotoTakenWhileTheBarIsOpenIsCountedAndListed)
{
    CSnapshot* shown = Take(7);
    CPhotoDialog* dialog = Open(shown);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("01/01", dialog->Text(CPhotoDialog::kIndex));
    EXPECT_FALSE(dialog->Control(CPhotoDialog::kNextOfAircraft)->isEnabled());
    // No refresh is called after these two, so taking a photo has to update the open bar by
    // itself.
    Take(7, 105);
    Take(9);
    EXPECT_EQ(shown, CSnapshot::GetCurrent());
    // The second photo of aircraft 7 raises the total, while the photo of aircraft 9 adds to the
    // list alone.
    EXPECT_EQ("01/02", dialog->Text(CPhotoDialog::kIndex));
    EXPECT_TRUE(dialog->Control(CPhotoDialog::kNextOfAircraft)->isEnabled());
    EXPECT_NE(-1, dialog->AircraftList()->findText("UAV 09"));
    EXPECT_EQ("UAV 07", dialog->AircraftList()->currentText().toStdString()) << "still the shown photo's aircraft";
}

TEST_F(PhotoDialogTest, timeNavigationStepsToTheNearestTimeOfTheSameTargetOnly)
{
    // Six aircraft, so the steps in time go by place and not by aircraft. The distances from the
    // current photo are 10, 19, 20, 5 and 1 units in the order taken, and the test puts 19 within
    // the same target and 20 outside it.
    CSnapshot* current = Take(1);
    CSnapshot* earlier = Take(2, 110);
    CSnapshot* later = Take(3, 119);
    CSnapshot* farEarlier = Take(4, 120);
    CSnapshot* sameTime = Take(5, 105);
    CSnapshot* muchEarlier = Take(6, 101);
    Stamp(current, 12, 0, 0, 500);
    Stamp(earlier, 11, 0, 0);
    Stamp(muchEarlier, 8, 0, 0);
    Stamp(later, 13, 0, 0);
    // The nearest in time, a second and a half before the current photo, so only its distance can
    // rule it out.
    Stamp(farEarlier, 11, 59, 59);
    // Equal to the millisecond, so this photo is neither before nor after the current one.
    Stamp(sameTime, 12, 0, 0, 500);
    CPhotoDialog* dialog = Open(current);
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->Control(CPhotoDialog::kJustBefore)->isEnabled());
    EXPECT_TRUE(dialog->Control(CPhotoDialog::kJustAfter)->isEnabled());
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kJustBefore);
    // Of the two earlier photos within reach, 11:00 is chosen over 8:00 because it is nearer in
    // time, although the 8:00 photo is nearer in space.
    EXPECT_EQ(earlier, CSnapshot::GetCurrent()) << "20 units away is not the same target; equal times are skipped";
    // The step has moved the current photo, so it is set back to search forward from 12:00 again.
    CSnapshot::SetCurrent(current);
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kJustAfter);
    EXPECT_EQ(later, CSnapshot::GetCurrent());
    // Now pressed from the 13:00 photo, the latest of all, where the command must leave the
    // current photo as it is.
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kJustAfter);
    EXPECT_EQ(later, CSnapshot::GetCurrent()) << "nothing later";
}

TEST_F(PhotoDialogTest, theXLeavesTheViewerAndClosesTheBar)
{
    CSnapshot* photo = Take(1);
    ASSERT_NE(nullptr, Open(photo));
    // Leaving takes back everything that viewing set up: the bar, the current photo and the
    // camera's mode.
    CSnapshot::OnPhotoDialogCommand(CPhotoDialog::kLeave);
    EXPECT_EQ(nullptr, CSnapshot::GetPhotoDialog());
    EXPECT_EQ(nullptr, CSnapshot::GetCurrent());
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
    EXPECT_FLOAT_EQ(-80.0f, m_camera->GetFlywheelSpeed());
}

TEST_F(PhotoDialogTest, aBarTakenAwayWithItsMainWindowLeavesNoHandleBehind)
{
    ASSERT_NE(nullptr, Open(Take(1)));
    // Destroys the widget without going through CSnapshot, as happens when a main window takes its
    // children with it. The stored handle has to be cleared by the bar's own destruction.
    delete Dialog();
    EXPECT_EQ(nullptr, CSnapshot::GetPhotoDialog());
    // With the bar gone, both calls must do nothing instead of reaching for the deleted widget.
    // The photo itself still exists, so the refresh gets a real one.
    CSnapshot::ClosePhotoDialog();
    CSnapshot::RefreshPhotoDialog(CSnapshot::GetFirst());
}

} // namespace
