// The driving-dynamics editor driven as a user would: opened from the
// "Position" page of "Mesh properties" for a vehicle on the ground, its
// trackbars, gearbox, curves and sound page edit the vehicle's record in
// place while the vehicle drives; OK keeps the edit, Cancel puts back
// everything as it was.
#include "vehicles/RaceFixture.h"

#include "app/controls/CurveWindow.h"
#include "app/controls/InfoWindow.h"
#include "app/services/AppMessages.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/DrivingDynamics.h"
#include "support/DialogFit.h"
#include "vehicles/DrivingDynamicsDialog.h"
#include "vehicles/TireTrack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace vehicletest {
namespace {

using DDD = CDrivingDynamicsDialog;

constexpr int kPositionPage = CMeshPropertiesDialog::kPagePosition;
// Controls are found by object name, which is the decimal text of their id, so this number must
// match the name on the "Position" page's button.
constexpr int kDrivingDynamicsButton = 1235;

// Fixture that reaches the editor the way a user does. The static helpers act on whatever
// DDD::GetOpen() returns, so a test must call OpenEditor() before using them, and must not use
// them after OK or Cancel until it opens the editor again.
class DrivingDynamicsDialogTest : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        // The same handle owns the "Mesh properties" window in OpenEditor() and is the target the
        // last-but-one test expects for its render-frame messages.
        CGameObject::SetMainWindow(platform::HandleFromWidget(m_main.get()));
        // With scripting on, the dialog services answer from a queue instead of waiting for a
        // user. Histories are cleared because tests count their entries and read entry 0.
        platform::FileDialogService::SetScripted(true);
        platform::FileDialogService::ClearHistory();
        platform::MessageBoxService::SetScripted(true);
        platform::MessageBoxService::ClearHistory();
        // These four settings are static and outlive a test, so each run sets them again. The
        // expected thumbs depend on them: 15.0 shows as 15000, 0.486 as 486, 1.95 as 1950 and
        // 396.3 as 8037.
        CMeshProperties::SetGravity(15.0f);
        CMeshProperties::SetDustIntensity(0.486f);
        CTireTrack::SetLifetime(1.95f);
        CMeshProperties::SetTireDebrisFactor(396.3f);
        StartSound();
        m_record = VehicleRecord();
        m_vehicle = Place(m_record, 50, 50);
    }
    void TearDown() override
    {
        // The editor goes with the mesh-properties window.
        CMeshPropertiesDialog::Close();
        // The windows are deleted through deferred deletion; without this flush GetOpen() could
        // still return the editor in the check below.
        Flush();
        EXPECT_EQ(nullptr, DDD::GetOpen());
        CVehicle::DeleteAll();
        RaceTest::TearDown();
        m_main.reset();
        platform::FileDialogService::SetScripted(false);
    }

    // Qt runs deleteLater() deletions when control returns to an event loop, and a test body has
    // none. Sending the DeferredDelete events by hand makes closed windows really go away before
    // the next check.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // "Mesh properties" for the object, then "Driving Dynamics..." on it.
    DDD* OpenEditor(CMeshObject* object = nullptr)
    {
        // A null object means the fixture's own vehicle. Tests pass another object to edit
        // something that isn't m_vehicle.
        CMeshPropertiesDialog* properties =
            CMeshPropertiesDialog::Open(platform::HandleFromWidget(m_main.get()), object ? object : m_vehicle);
        EXPECT_NE(nullptr, properties);
        // A function that returns a value can't use ASSERT_*, which returns void, so each step
        // records a failure with EXPECT and then guards its pointer by hand. The result may
        // therefore be null.
        if (!properties)
            return nullptr;
        auto* button = properties->GetPage(kPositionPage)->findChild<QAbstractButton*>(
            QString::number(kDrivingDynamicsButton));
        EXPECT_TRUE(button && button->isEnabled());
        if (button)
            button->click();
        EXPECT_NE(nullptr, DDD::GetOpen());
        return DDD::GetOpen();
    }
    static QWidget* PropertiesWindow()
    {
        return platform::WidgetFromHandle(CMeshPropertiesDialog::GetOpen()->GetWindow());
    }
    // Clicks a button of the editor's own window, such as OK or Cancel, and flushes so that the
    // closed editor is gone on return. A failed ASSERT here leaves this helper, not the calling
    // test.
    static void Press(int nButton)
    {
        auto* button = platform::WidgetFromHandle(DDD::GetOpen()->GetWindow())
                           ->findChild<QAbstractButton*>(QString::number(nButton));
        ASSERT_NE(nullptr, button);
        button->click();
        Flush();
    }
    // The page is part of the lookup because ids repeat: 1031 and 1257 to 1259 each occur on two
    // pages. T must be a class the widget really has, since findChild checks the type too. A miss
    // records a failure and returns null, which Drag() and Release() don't check for.
    template <class T> static T* Control(int nPage, int nId)
    {
        T* control = DDD::GetOpen()->GetPage(nPage)->findChild<T*>(QString::number(nId));
        EXPECT_NE(nullptr, control) << "control " << nId << " of page " << nPage;
        return control;
    }
    using VehicleTest::Position;
    // Declaring this overload would hide the base class's Position(vehicle), hence the
    // using-declaration above it. A missing trackbar gives -1, which matches none of the positions
    // the tests expect.
    static int Position(int nPage, int nId)
    {
        auto* trackbar = Control<QSlider>(nPage, nId);
        return trackbar ? trackbar->value() : -1;
    }
    // The user drags the thumb there and keeps holding it.
    static void Drag(int nPage, int nId, int nPosition)
    {
        auto* trackbar = Control<QSlider>(nPage, nId);
        // The thumb must be down before it moves: that is what makes the change a drag, and the
        // value tip exists only during a drag. The tip can be read until Release() is called.
        trackbar->setSliderDown(true);
        trackbar->setSliderPosition(nPosition);
    }
    static void Release(int nPage, int nId) { Control<QSlider>(nPage, nId)->setSliderDown(false); }
    static void DragAndRelease(int nPage, int nId, int nPosition)
    {
        Drag(nPage, nId, nPosition);
        Release(nPage, nId);
    }
    // Reads the number at the start of the tip's text. With no tip the result is NAN, which fails
    // every EXPECT_NEAR instead of passing for a real zero.
    static float TipValue()
    {
        CInfoWindow* tip = DDD::GetOpen()->GetValueTip();
        return tip && tip->GetText() ? std::stof(tip->GetText()) : NAN;
    }
    static bool Checked(int nId)
    {
        auto* box = Control<QAbstractButton>(DDD::kSoundCurvesPage, nId);
        return box && box->isChecked();
    }
    // isEnabled() also reports false when a parent widget is disabled, so this tells whether the
    // user could use the control, not just its own flag.
    static bool Enabled(int nId)
    {
        auto* control = Control<QWidget>(DDD::kSoundCurvesPage, nId);
        return control && control->isEnabled();
    }
    // Sets the count through the spin box, so the editor's own change handling runs. N gears have
    // N - 1 shift rows: 6 gears show five rows, 3 gears show two.
    static void SetGears(int nGears) { Control<QSpinBox>(DDD::kGearboxPage, 1261)->setValue(nGears); }
    static bool RowShown(int nUpshift)
    {
        auto* trackbar = Control<QSlider>(DDD::kGearboxPage, nUpshift);
        // isHidden() is the widget's own state. isVisible() would be false for each row while
        // another tab is in front, whatever the gear count.
        return trackbar && !trackbar->isHidden();
    }

    // Drags point nPoint of the curve to the middle row.
    static void DragCurvePoint(int nCurve, int nPoint)
    {
        CCurveWindow* curve = DDD::GetOpen()->GetCurve(nCurve);
        QWidget* window = platform::WidgetFromHandle(curve->GetHwnd());
        window->grab(); // painting places the hit squares
        CURVEPOINT points[DRIVINGDYNAMICS::kCurvePoints];
        curve->GetPoints(points, DRIVINGDYNAMICS::kCurvePoints);
        const int w = window->contentsRect().width(), h = window->contentsRect().height();
        const float x0 = points[0].x, x1 = points[DRIVINGDYNAMICS::kCurvePoints - 1].x;
        // Repeats the curve window's layout to find the point's pixel: x is scaled from the first
        // to the last point across the width less a 5-pixel margin at each side. With w = 210, a
        // point halfway along lands at 5 + 100 = 105. The first and last x must differ.
        const int px = 5 + int((points[nPoint].x - x0) / (x1 - x0) * float(w - 10));
        // Pixel rows grow downwards while curve values grow upwards, hence the subtraction from h.
        // With h = 108 and y = 0.5 the row is 108 - 5 - 50 = 53. A change to the window's drawing
        // margins has to be followed here.
        const int py = h - 5 - int(points[nPoint].y * float(h - 8));
        curve->OnLButtonDown(px, py);
        // Stops if the press missed or caught another point; otherwise the move below would change
        // nothing, or the wrong point.
        ASSERT_EQ(nPoint, curve->GetSelected());
        curve->OnMouseMove(px, h / 2);
        curve->OnLButtonUp();
    }

    // Owns the main window. The two pointers below are borrowed: the vehicle is destroyed by
    // CVehicle::DeleteAll() in TearDown(), before the main window goes.
    std::unique_ptr<QWidget> m_main;
    CMeshProperties* m_record = nullptr;
    CVehicle* m_vehicle = nullptr;
};

struct ThumbCase {
    int page;
    int id;
    int position;
};

TEST_F(DrivingDynamicsDialogTest, theDefaultRecordAndSettingsPutEveryThumbWhereItsMappingSays)
{
    OpenEditor();
    // Most positions are the model value times a fixed scale: ForwardSpeed 20 stands at 2000 and a
    // shift factor of 0.333 at 333. Others run backwards: the debris factor fits 12000 - 10 *
    // 396.3 = 8037.
    const ThumbCase cases[] = {
        {DDD::kBaseDynamicsPage, 1252, 2000}, {DDD::kBaseDynamicsPage, 1243, 5000},
        {DDD::kBaseDynamicsPage, 1258, 4000}, {DDD::kBaseDynamicsPage, 1259, 10000},
        {DDD::kBaseDynamicsPage, 1251, 4000}, {DDD::kBaseDynamicsPage, 1242, 500},
        {DDD::kBaseDynamicsPage, 1255, 300},  {DDD::kBaseDynamicsPage, 1257, 1000},
        {DDD::kBaseDynamicsPage, 1253, 4450}, {DDD::kBaseDynamicsPage, 1254, 750},
        {DDD::kBaseDynamicsPage, 1244, 120},  {DDD::kBaseDynamicsPage, 1245, 1000},
        {DDD::kBaseDynamicsPage, 1031, 750},  {DDD::kBaseDynamicsPage, 1246, 250},
        {DDD::kBaseDynamicsPage, 1247, 900},  {DDD::kBaseDynamicsPage, 917, 900},
        {DDD::kBaseDynamicsPage, 1248, 100},  {DDD::kBaseDynamicsPage, 918, 100},
        {DDD::kBaseDynamicsPage, 1249, 400},  {DDD::kBaseDynamicsPage, 919, 400},
        {DDD::kBaseDynamicsPage, 1250, 400},  {DDD::kBaseDynamicsPage, 1241, 375},
        {DDD::kBaseDynamicsPage, 925, 500},   {DDD::kBaseDynamicsPage, 926, 500},
        {DDD::kGlobalsPage, 1256, 15000},     {DDD::kGlobalsPage, 1257, 486},
        {DDD::kGlobalsPage, 1258, 1950},      {DDD::kGlobalsPage, 1259, 8037},
        {DDD::kGearboxPage, 1031, 333},       {DDD::kGearboxPage, 1033, 666},
        {DDD::kGearboxPage, 1032, 333},       {DDD::kGearboxPage, 1034, 666},
    };
    for (const ThumbCase& c : cases)
        EXPECT_EQ(c.position, Position(c.page, c.id)) << "page " << c.page << " trackbar " << c.id;
    EXPECT_EQ("3", Control<QLineEdit>(DDD::kGearboxPage, 1260)->text().toStdString());
}

// One drag and its two results: the value stored in the record or global setting, and the number
// in the tip, which may be in other units.
struct ValueCase {
    int page;
    int id;
    int position;
    float DRIVINGDYNAMICS::*field; // null for a global setting
    float value;
    float tip;
};

TEST_F(DrivingDynamicsDialogTest, aDraggedThumbSetsItsValueAndTipsInModelUnits)
{
    // The vehicle's box is 8 long, 4 wide and 3 high; FrontWheelDiameter 0.4.
    OpenEditor();
    using DD = DRIVINGDYNAMICS;
    // Tips scale the stored fraction by the vehicle's box. Rear axle thumb 400 stores 1 - 0.4 =
    // 0.6, shown as -0.6 * 4 = -2.4, where 4 is half the length and the minus means behind the
    // centre. Suspension travel 0.5 shows 0.5 * 0.4 * 3 = 0.6, and a steering angle of 0.5 radians
    // shows about 28.65 degrees.
    const ValueCase cases[] = {
        {DDD::kBaseDynamicsPage, 1252, 3000, &DD::ForwardSpeed, 30, 30},
        {DDD::kBaseDynamicsPage, 1253, 2000, &DD::SkidFactor, 50, 50},
        {DDD::kBaseDynamicsPage, 1246, 400, &DD::RearAxlePos, 0.6f, -2.4f},
        {DDD::kBaseDynamicsPage, 1031, 1000, &DD::FrontAxlePos, 1, 4},
        {DDD::kBaseDynamicsPage, 1255, 500, &DD::SuspensionTravel, 0.5f, 0.5f * 0.4f * 3},
        {DDD::kBaseDynamicsPage, 1250, 1000, &DD::BodyHeight, 1, 0.4f * 3},
        {DDD::kBaseDynamicsPage, 1247, 1000, &DD::FrontWheelbaseWidth, 1, 4},
        {DDD::kBaseDynamicsPage, 918, 250, &DD::RearWheelWidth, 0.25f, 1},
        {DDD::kBaseDynamicsPage, 919, 500, &DD::RearWheelDiameter, 0.5f, 1.5f},
        {DDD::kBaseDynamicsPage, 1241, 500, &DD::SteeringAngle, 0.5f, 0.5f * 180 / 3.14159265f},
        {DDD::kGlobalsPage, 1259, 2000, nullptr, 1000, 1000},
        {DDD::kGlobalsPage, 1256, 9810, nullptr, 9.81f, 9.81f},
    };
    for (const ValueCase& c : cases) {
        Drag(c.page, c.id, c.position);
        // A null field means a global setting, told apart by id: 1259 reads the debris factor and
        // any other id reads gravity. A row for a further global needs its own branch here.
        const float value = c.field ? m_record->GetDrivingDynamics()->*c.field
                            : c.id == 1259  ? CMeshProperties::GetTireDebrisFactor()
                                            : CMeshProperties::GetGravity();
        EXPECT_NEAR(c.value, value, 1e-5f) << c.id;
        // Must come before Release(), which takes the tip away.
        EXPECT_NEAR(c.tip, TipValue(), 1e-3f) << c.id;
        Release(c.page, c.id);
    }
    // Moving either axle's thumb right moves its tip towards the front.
    Drag(DDD::kBaseDynamicsPage, 1246, 900);
    // Thumb 900 stores 0.1, so the tip is -0.1 * 4 = -0.4, nearer the front than the -2.4 seen at
    // 400. The thumb is still held, as the tip needs.
    EXPECT_NEAR(-0.4f, TipValue(), 1e-4f);
}

TEST_F(DrivingDynamicsDialogTest, aValueOutsideTheRangeShowsTheNearerEndUntilItsThumbMoves)
{
    // Set before the editor opens, because opening is what places the thumbs. The skid thumb fits
    // 7000 - 100 * value, so 80 maps to -1000 and is held at the lower end, 1000.
    m_record->GetDrivingDynamics()->SkidFactor = 80;
    m_record->GetDrivingDynamics()->ForwardSpeed = 500;
    // Far beyond int once mapped: the thumb must not land at the far end.
    CMeshProperties::SetGravity(1e7f);
    // At 1000 positions per unit this maps to 1e10, past the largest 32-bit int of 2147483647. The
    // limit has to be applied before the conversion to int.
    CTireTrack::SetLifetime(1e7f);
    // This trackbar runs backwards, so a hugely negative factor maps to a hugely positive position
    // and the nearer end is 12000, not the low one.
    CMeshProperties::SetTireDebrisFactor(-1e9f);
    OpenEditor();
    EXPECT_EQ(1000, Position(DDD::kBaseDynamicsPage, 1253));
    EXPECT_EQ(16000, Position(DDD::kBaseDynamicsPage, 1252));
    EXPECT_EQ(15000, Position(DDD::kGlobalsPage, 1256));
    EXPECT_EQ(2500, Position(DDD::kGlobalsPage, 1258));
    EXPECT_EQ(12000, Position(DDD::kGlobalsPage, 1259));
    // Showing a limited thumb must not write the limit back: the record keeps 80 and 500 until the
    // user moves that thumb.
    EXPECT_EQ(80.0f, m_record->GetDrivingDynamics()->SkidFactor);
    EXPECT_EQ(500.0f, m_record->GetDrivingDynamics()->ForwardSpeed);
    // A page step is one position here, so the thumb goes from 1000 to 1001 and the value becomes
    // (7000 - 1001) / 100 = 59.99. The old 80 is replaced, not adjusted.
    Control<QSlider>(DDD::kBaseDynamicsPage, 1253)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(59.99f, m_record->GetDrivingDynamics()->SkidFactor);
}

TEST_F(DrivingDynamicsDialogTest, theTipShowsOnlyWhileAThumbIsDraggedAndLineStepsChangeNothing)
{
    DDD* editor = OpenEditor();
    auto* trackbar = Control<QSlider>(DDD::kBaseDynamicsPage, 1252);
    // A page step changes the value without holding the thumb, so 2000 becomes 2001 and the record
    // gets 20.01, yet no tip appears.
    trackbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(20.01f, m_record->GetDrivingDynamics()->ForwardSpeed);
    EXPECT_EQ(nullptr, editor->GetValueTip());
    // Two steps down from 2001 give 1999, which is 19.99.
    trackbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    trackbar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(19.99f, m_record->GetDrivingDynamics()->ForwardSpeed);

    for (auto step : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub})
        trackbar->triggerAction(step);
    EXPECT_EQ(1999, trackbar->value());
    EXPECT_EQ(19.99f, m_record->GetDrivingDynamics()->ForwardSpeed);

    Drag(DDD::kBaseDynamicsPage, 1252, 4000);
    ASSERT_NE(nullptr, editor->GetValueTip());
    EXPECT_STREQ("40", editor->GetValueTip()->GetText());
    Release(DDD::kBaseDynamicsPage, 1252);
    EXPECT_EQ(nullptr, editor->GetValueTip());
    EXPECT_EQ(40.0f, m_record->GetDrivingDynamics()->ForwardSpeed);
}

TEST_F(DrivingDynamicsDialogTest, cancelAfterEveryKindOfEditRestoresTheRecordSettingsWheelsAndSounds)
{
    // Aligns the wheels with the record first, so the hub and radius kept for comparison belong to
    // the unedited values.
    CMeshObject::RealignAllWithMesh(m_vehicle->GetMesh());
    const D3DXVECTOR3 hub = *m_vehicle->GetWheel(0)->GetHubPosition();
    const float radius = m_vehicle->GetWheel(0)->GetRadius();
    DRIVINGDYNAMICS before;
    // A byte copy of the whole structure, so the later memcmp notices a change in any field
    // without naming it, including fields added later.
    std::memcpy(&before, m_record->GetDrivingDynamics(), sizeof before);
    OpenEditor();
    // One position serves all of these trackbars, and a slider holds it within its range: 600 is
    // below the skid thumb's lower end, so that one stops at 1000.
    for (int id : {1252, 1253, 1246, 1249, 1247, 1241, 925})
        DragAndRelease(DDD::kBaseDynamicsPage, id, 600);
    for (int id : {1256, 1257, 1258, 1259})
        DragAndRelease(DDD::kGlobalsPage, id, 700);
    // Six gears are needed to show row 1037. Dragging it to 100 also pulls the lower upshift rows
    // down, since the column is kept in order, so Cancel has several factors to restore.
    SetGears(6);
    DragAndRelease(DDD::kGearboxPage, 1037, 100);
    DragCurvePoint(DDD::kPowerCurve, 4);
    DragCurvePoint(DDD::kSkiddingVolumeCurve, 2);
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 806)->click();
    // The answer must be queued before the click, because the click itself asks the file dialog.
    platform::FileDialogService::QueueAnswer("Sounds/Motor.wav");
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 810)->click();
    // A sound curve reaches the record at a timer tick, not at the drag. Without this call Cancel
    // would have no sound curve change in the record to undo.
    DDD::GetOpen()->OnSoundTimer();
    ASSERT_STREQ("Motor.wav", m_record->GetDrivingDynamics()->CollisionSound);
    // Proves the edits reached the record; otherwise the comparison after Cancel would pass with
    // nothing to restore.
    ASSERT_NE(0, std::memcmp(&before, m_record->GetDrivingDynamics(), sizeof before));

    Press(DDD::kCancel);
    EXPECT_EQ(nullptr, DDD::GetOpen());
    EXPECT_EQ(0, std::memcmp(&before, m_record->GetDrivingDynamics(), sizeof before));
    EXPECT_EQ(15.0f, CMeshProperties::GetGravity());
    EXPECT_EQ(0.486f, CMeshProperties::GetDustIntensity());
    EXPECT_EQ(1.95f, CTireTrack::GetLifetime());
    EXPECT_EQ(396.3f, CMeshProperties::GetTireDebrisFactor());
    EXPECT_EQ(radius, m_vehicle->GetWheel(0)->GetRadius());
    const D3DXVECTOR3 moved = *m_vehicle->GetWheel(0)->GetHubPosition() - hub;
    EXPECT_NEAR(0.0f, D3DXVec3Length(&moved), 1e-4f);
    // Sound 3 is the one loaded from CollisionSound. The vehicle's playing sound has to be swapped
    // back as well as the name in the record; strstr is used because GetPath() may hold folders
    // too.
    EXPECT_NE(nullptr, std::strstr(m_vehicle->GetSound(3)->GetPath(), "Collision.wav"));
}

TEST_F(DrivingDynamicsDialogTest, okKeepsADraggedPowerCurveAndCancelDropsIt)
{
    // Curves are stored in the record as flat x, y pairs, so point 4 has its x at index 8 and its
    // y at 2 * 4 + 1 = 9.
    const float before = m_record->GetDrivingDynamics()->PowerCurve[2 * 4 + 1];
    OpenEditor();
    DragCurvePoint(DDD::kPowerCurve, 4);
    EXPECT_EQ(before, m_record->GetDrivingDynamics()->PowerCurve[2 * 4 + 1]) << "only OK hands it over";
    Press(DDD::kCancel);
    EXPECT_EQ(before, m_record->GetDrivingDynamics()->PowerCurve[2 * 4 + 1]);

    OpenEditor();
    DragCurvePoint(DDD::kPowerCurve, 4);
    // Copied out before OK, because the curve window is gone once the editor closes.
    CURVEPOINT dragged[DRIVINGDYNAMICS::kCurvePoints];
    DDD::GetOpen()->GetCurve(DDD::kPowerCurve)->GetPoints(dragged, DRIVINGDYNAMICS::kCurvePoints);
    // Guards against a drag that moved nothing, with which the check after OK would hold even if
    // OK stored nothing.
    ASSERT_NE(before, dragged[4].y);
    Press(DDD::kOK);
    EXPECT_EQ(dragged[4].y, m_record->GetDrivingDynamics()->PowerCurve[2 * 4 + 1]);
}

TEST_F(DrivingDynamicsDialogTest, theGearCountShowsItsShiftRowsAndHiddenRowsShiftAtFullSpeed)
{
    OpenEditor();
    DRIVINGDYNAMICS* dd = m_record->GetDrivingDynamics();
    SetGears(6);
    for (int id : {1031, 1033, 1035, 1037, 1039})
        EXPECT_TRUE(RowShown(id)) << id;
    // Moves the last row away from full speed, to 0.9 and 0.8, so that its return to 1000 at the
    // end shows hiding reset it and did not merely leave it alone.
    DragAndRelease(DDD::kGearboxPage, 1039, 900);
    DragAndRelease(DDD::kGearboxPage, 1040, 800);
    SetGears(3);
    EXPECT_EQ(3, dd->ForwardGears);
    EXPECT_EQ("3", Control<QLineEdit>(DDD::kGearboxPage, 1260)->text().toStdString());
    EXPECT_TRUE(RowShown(1031) && RowShown(1033));
    for (int id : {1035, 1037, 1039, 1266, 1038, 1040})
        EXPECT_FALSE(RowShown(id)) << id;
    // Three gears use rows 0 and 1, so rows 2 to 4 are hidden. The product checks both factors of
    // a row at once: full speed in both columns gives 1.0 * 1.0.
    for (int row = 2; row < 5; ++row)
        EXPECT_EQ(1.0f, dd->UpshiftSpeedFactor[row] * dd->DownshiftSpeedFactor[row]) << row;
    SetGears(6);
    for (int id : {1035, 1037, 1039, 1266, 1038, 1040}) {
        EXPECT_TRUE(RowShown(id)) << id;
        EXPECT_EQ(1000, Position(DDD::kGearboxPage, id)) << id;
    }
}

TEST_F(DrivingDynamicsDialogTest, aShiftColumnStaysInOrderWithTheMovedThumbWinning)
{
    OpenEditor();
    DRIVINGDYNAMICS* dd = m_record->GetDrivingDynamics();
    SetGears(6);
    // The downshift column as it stands before the drags: two rows in use from the record, and the
    // three rows just added at full speed.
    const float downshift[5] = {dd->DownshiftSpeedFactor[0], dd->DownshiftSpeedFactor[1], 1, 1, 1};
    // The drag to 0.5 goes below Second's default of 0.666, so Second is lowered to 0.5 as well.
    // The next two drags keep the column rising: 0.5, 0.6, 0.7.
    DragAndRelease(DDD::kGearboxPage, 1035, 500); // Third
    DragAndRelease(DDD::kGearboxPage, 1037, 600); // Fourth
    DragAndRelease(DDD::kGearboxPage, 1039, 700); // Fifth
    EXPECT_EQ(0.5f, dd->UpshiftSpeedFactor[1]) << "Second lowered to Third";
    // Low stood at 0.333, above the new 0.2, so it is lowered with Second, and its thumb moves
    // along with the stored factor.
    DragAndRelease(DDD::kGearboxPage, 1033, 200); // Second below Low
    EXPECT_EQ(0.2f, dd->UpshiftSpeedFactor[0]);
    EXPECT_EQ(200, Position(DDD::kGearboxPage, 1031));
    // The rows now hold 0.2, 0.2, 0.5, 0.6, 0.7. Raising Second to 0.8 lifts the three after it to
    // 0.8 and leaves Low at 0.2, since that is still in order.
    DragAndRelease(DDD::kGearboxPage, 1033, 800); // Second above Third and up
    const float expected[5] = {0.2f, 0.8f, 0.8f, 0.8f, 0.8f};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(expected[row], dd->UpshiftSpeedFactor[row]) << row;
        EXPECT_EQ(downshift[row], dd->DownshiftSpeedFactor[row]) << "the other column stays, row " << row;
    }
    for (int id : {1035, 1037, 1039})
        EXPECT_EQ(800, Position(DDD::kGearboxPage, id)) << id;
}

TEST_F(DrivingDynamicsDialogTest, bothAxlesAtTheCentreKeepADrivingVehicleFinite)
{
    OpenEditor();
    DragAndRelease(DDD::kBaseDynamicsPage, 1031, 0);
    // The rear thumb runs backwards, so its centre is at 1000 while the front's is at 0. Together
    // they leave no distance between the axles, and dividing by that distance would give infinity
    // or NaN.
    DragAndRelease(DDD::kBaseDynamicsPage, 1246, 1000);
    ASSERT_EQ(0.0f, m_record->GetDrivingDynamics()->FrontAxlePos);
    ASSERT_EQ(0.0f, m_record->GetDrivingDynamics()->RearAxlePos);
    // The last argument changes sign halfway, so the vehicle is driven through both directions of
    // that input before the result is checked.
    for (int i = 0; i < 120; ++i)
        Step(m_vehicle, 1, i < 60 ? 1.0f : -1.0f);
    const D3DXVECTOR3 p = VehicleTest::Position(m_vehicle);
    for (float f : {p.x, p.y, p.z, m_vehicle->GetVelocity()->x, m_vehicle->GetVelocity()->y})
        EXPECT_TRUE(std::isfinite(f));
}

// Expected state of one control on the sound page once the flags are applied.
struct BoxState {
    int id;
    bool checked;
    bool enabled;
};

TEST_F(DrivingDynamicsDialogTest, soundFlagsCheckAndEnableTheRowsAndReadBackUnchanged)
{
    // 0xA5 is binary 1010 0101, with bits 0, 2, 5 and 7 set. In the table below the checked boxes
    // are entries 0, 2, 5 and 7: 806, 805, 816 and 825. Entries 1 and 2 are disabled because box
    // 806 switches off their row.
    m_record->GetDrivingDynamics()->SoundEditorFlags = 0xA5;
    OpenEditor();
    const BoxState boxes[] = {
        {806, true, true},   {804, false, false}, {805, true, false},  {809, false, true},
        {815, false, true},  {816, true, true},   {822, false, true},  {825, true, true},
        {826, false, true},  {834, false, true},  {832, false, true},  {833, false, true},
    };
    for (const BoxState& b : boxes) {
        EXPECT_EQ(b.checked, Checked(b.id)) << b.id;
        EXPECT_EQ(b.enabled, Enabled(b.id)) << b.id;
    }
    const BoxState frames[] = {{812, false, false}, {803, false, false}, {817, false, true}, {813, false, false},
                               {823, false, false}, {824, false, true},  {830, false, true}, {831, false, true}};
    // Frames have no check mark; just the id and enabled fields of this table are used.
    for (const BoxState& f : frames)
        EXPECT_EQ(f.enabled, Enabled(f.id)) << f.id;
    for (int id : {808, 810, 819, 828})
        EXPECT_EQ(id != 808, Enabled(id)) << id;
    // Reading the boxes straight back must rebuild the same number, so placing the flags and
    // reading them agree on each bit, disabled boxes included.
    DDD::GetOpen()->ReadSoundFlags();
    EXPECT_EQ(0xA5u, m_record->GetDrivingDynamics()->SoundEditorFlags);

    // Unchecking the row brings back its curves, except the one switched off.
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 806)->click();
    // Box 806 is bit 0, so unchecking it turns 0xA5 into 0xA4.
    EXPECT_EQ(0xA4u, m_record->GetDrivingDynamics()->SoundEditorFlags);
    EXPECT_TRUE(Enabled(812) && Enabled(804) && Enabled(805) && Enabled(808));
    EXPECT_FALSE(Enabled(803));
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 806)->click();
    EXPECT_FALSE(Enabled(812) || Enabled(803) || Enabled(804) || Enabled(805) || Enabled(808));
    // Overwrites the record behind the editor's back. OK must write the flags anew from the boxes,
    // and 806 is checked again, so the result is 0xA5 with none of the 0xF000 bits left.
    m_record->GetDrivingDynamics()->SoundEditorFlags = 0xF000;
    Press(DDD::kOK);
    EXPECT_EQ(0xA5u, m_record->GetDrivingDynamics()->SoundEditorFlags);
}

TEST_F(DrivingDynamicsDialogTest, theSkidMarkersFollowTheSkidAtATenthPerTick)
{
    DDD* editor = OpenEditor();
    // Sideways from rest: most of the speed is more than the tyres hold.
    *m_vehicle->GetVelocity() = Lateral(m_vehicle) * 6.0f;
    // The skid is worked out while the vehicle moves, so a step has to follow the new velocity
    // before GetSkid() means anything.
    Step(m_vehicle, 0);
    const float skid = m_vehicle->GetSkid();
    // A large skid makes the climb visible: at 0.85 the marker would read 0.1, 0.2 and so on to
    // 0.8, then stay at 0.85 for the remaining ticks.
    ASSERT_GT(skid, 0.8f);
    for (int tick = 1; tick <= 12; ++tick) {
        editor->OnSoundTimer();
        const float expected = std::min(skid, 0.1f * float(tick));
        EXPECT_NEAR(expected, editor->GetCurve(DDD::kSkiddingVolumeCurve)->GetMarker(), 1e-5f) << tick;
        EXPECT_NEAR(expected, editor->GetCurve(DDD::kSkiddingFrequencyCurve)->GetMarker(), 1e-5f) << tick;
    }
    EXPECT_EQ(m_vehicle->GetEngineRpm(), editor->GetCurve(DDD::kMufflerFrequencyCurve)->GetMarker());
    // No step runs between the last tick and this line, so the velocity is the one the marker was
    // computed from.
    const float road = D3DXVec3Length(m_vehicle->GetVelocity()) / m_record->GetDrivingDynamics()->ForwardSpeed;
    EXPECT_NEAR(road, editor->GetCurve(DDD::kRoadSpeedVolumeCurve)->GetMarker(), 1e-5f);

    // A dragged sound curve reaches the record at the next tick.
    DragCurvePoint(DDD::kMufflerVolumeCurve, 3);
    CURVEPOINT dragged[DRIVINGDYNAMICS::kCurvePoints];
    editor->GetCurve(DDD::kMufflerVolumeCurve)->GetPoints(dragged, DRIVINGDYNAMICS::kCurvePoints);
    // Unlike the power curve, which waits for OK, a sound curve is copied into the record by the
    // tick.
    editor->OnSoundTimer();
    EXPECT_EQ(dragged[3].y, m_record->GetDrivingDynamics()->MufflerVolumeCurve[2 * 3 + 1]);
}

TEST_F(DrivingDynamicsDialogTest, theEngineAndRoadMarkersFollowTheVehicleBothWaysWhileSoundIsMuted)
{
    DDD* editor = OpenEditor();
    const DRIVINGDYNAMICS& dd = *m_record->GetDrivingDynamics();
    // Muted, so the markers have to come from the vehicle's motion and not from a sound that
    // happens to be playing.
    CSound::SetMuted(1);
    struct Way {
        const char* what;
        bool reverse;
        float topSpeed;
    };
    for (const Way& way : {Way{"forward", false, dd.ForwardSpeed}, Way{"reverse", true, dd.ReverseSpeed}}) {
        *m_vehicle->GetVelocity() = D3DXVECTOR3(0, 0, 0);
        for (int n = 0; n < 45; ++n)
            Step(m_vehicle, 1, 0, 0, way.reverse);
        const D3DXVECTOR3 velocity = *m_vehicle->GetVelocity();
        const D3DXVECTOR3 axis = Forward(m_vehicle);
        // Speed along the vehicle's own axis, with a sign: positive when driving forwards,
        // negative in reverse. The length alone couldn't tell the two ways apart.
        const float along = D3DXVec3Dot(&velocity, &axis);
        EXPECT_GT(way.reverse ? -along : along, 1.0f) << way.what << ": driving at a visible speed";
        editor->OnSoundTimer();

        const float speed = D3DXVec3Length(&velocity);
        // The engine fraction uses the top speed of the current direction, held at 1 before and
        // kept within 0 to 1 after.
        const float engine =
            std::clamp(m_vehicle->GetEngineSpeedFraction(std::min(speed / way.topSpeed, 1.0f)), 0.0f, 1.0f);
        EXPECT_GT(engine, 0.05f) << way.what;
        for (int curve : {DDD::kEngineRpmVolumeCurve, DDD::kEngineRpmFrequencyCurve, DDD::kMufflerVolumeCurve,
                          DDD::kMufflerFrequencyCurve})
            EXPECT_NEAR(engine, editor->GetCurve(curve)->GetMarker(), 1e-4f) << way.what << " curve " << curve;
        // The road markers divide by ForwardSpeed in both directions, unlike the engine markers.
        // At speed 5 with ForwardSpeed 20 they read 0.25 even in reverse.
        for (int curve : {DDD::kRoadSpeedVolumeCurve, DDD::kRoadSpeedFrequencyCurve})
            EXPECT_NEAR(speed / dd.ForwardSpeed, editor->GetCurve(curve)->GetMarker(), 1e-4f)
                << way.what << " curve " << curve;
    }
    // The mute switch is static and would carry over into later tests. The loop uses EXPECT, not
    // ASSERT, so a failed check still gets here.
    CSound::SetMuted(0);
}

TEST_F(DrivingDynamicsDialogTest, anEditedObjectThatIsNoVehicleLeavesTheMarkers)
{
    const D3DXVECTOR3 there(30, 30, 0);
    // A plain mesh object sharing the vehicle's record: the editor can be opened for it, but it
    // has no engine, skid or wheels to read.
    auto* standing = new CMeshObject(&there, m_record);
    DDD* editor = OpenEditor(standing);
    // A marker value set by hand, so that a tick which wrote anything, even zero, would show up.
    // The loop starts at the first sound curve.
    for (int i = DDD::kEngineRpmVolumeCurve; i < DDD::kCurveCount; ++i)
        editor->GetCurve(i)->SetMarker(0.25f);
    editor->OnSoundTimer();
    for (int i = DDD::kEngineRpmVolumeCurve; i < DDD::kCurveCount; ++i)
        EXPECT_EQ(0.25f, editor->GetCurve(i)->GetMarker()) << i;
}

TEST_F(DrivingDynamicsDialogTest, openFileSwapsTheRowsSoundForTheEditedTypeOnly)
{
    // Another type selected meanwhile keeps its own sounds.
    CMeshProperties* otherRecord = VehicleRecord("Other.x");
    CVehicle* other = Place(otherRecord, 20, 20);
    OpenEditor();
    // The selection changes while the editor is open, so a load that went by the selected object
    // instead of the edited one would change the wrong type.
    CGameObject::SetSelected(other);
    platform::FileDialogService::QueueAnswer("Sounds/Motor.wav");
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 810)->click();
    ASSERT_EQ(1u, platform::FileDialogService::History().size());
    const platform::FileDialogRecord& asked = platform::FileDialogService::History()[0];
    EXPECT_EQ("Load Sound effect: Road Speed sound", asked.title);
    EXPECT_NE(std::string::npos, asked.proposed.find("Sounds/Collision.wav")) << asked.proposed;
    // The dialog answered with a path, but the record keeps just the file name.
    EXPECT_STREQ("Motor.wav", m_record->GetDrivingDynamics()->CollisionSound);
    EXPECT_EQ("Motor.wav", Control<QLabel>(DDD::kSoundCurvesPage, 842)->text().toStdString());
    EXPECT_NE(nullptr, std::strstr(m_vehicle->GetSound(3)->GetPath(), "Motor.wav"));
    EXPECT_STREQ("Collision.wav", otherRecord->GetDrivingDynamics()->CollisionSound);
    EXPECT_NE(nullptr, std::strstr(other->GetSound(3)->GetPath(), "Collision.wav"));

    // A cancelled dialog and a file that cannot be read change nothing.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    // An empty answer stands for a cancelled file dialog. It must leave SkidSound alone without a
    // message, which the count of one message box below confirms.
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 819)->click();
    platform::FileDialogService::QueueAnswer("Sounds/Missing.wav");
    Control<QAbstractButton>(DDD::kSoundCurvesPage, 828)->click();
    EXPECT_STREQ("CarSkid.wav", m_record->GetDrivingDynamics()->SkidSound);
    EXPECT_STREQ("Muffler.wav", m_record->GetDrivingDynamics()->MufflerSound);
    const auto& boxes = platform::MessageBoxService::History();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Failed to load file in CDrivingDynamicsDialog::LoadFile().", boxes[0].caption);
    EXPECT_NE(std::string::npos, boxes[0].text.find("Missing.wav")) << boxes[0].text;

    Press(DDD::kCancel);
    EXPECT_STREQ("Collision.wav", m_record->GetDrivingDynamics()->CollisionSound);
    EXPECT_NE(nullptr, std::strstr(m_vehicle->GetSound(3)->GetPath(), "Collision.wav"));
}

TEST_F(DrivingDynamicsDialogTest, meshPropertiesIsDisabledWhileTheEditorIsOpen)
{
    CVehicle* other = Place(VehicleRecord("Other.x"), 20, 20);
    // Both ways of closing have to enable "Mesh properties" again, so the whole sequence runs once
    // for each.
    for (int close : {DDD::kOK, DDD::kCancel}) {
        DDD* editor = OpenEditor();
        EXPECT_FALSE(PropertiesWindow()->isEnabled()) << close;
        EXPECT_TRUE(platform::WidgetFromHandle(editor->GetWindow())->isEnabled()) << close;
        // Selecting another object meanwhile leaves both dialogs where they are.
        CMeshPropertiesDialog* properties = CMeshPropertiesDialog::GetOpen();
        // Asking for another object while the editor is open returns the existing dialog, still on
        // m_vehicle. The editor would otherwise lose the object it is editing.
        EXPECT_EQ(properties, CMeshPropertiesDialog::Open(platform::HandleFromWidget(m_main.get()), other));
        // Carries out any pending deletion, so an editor that had been told to close would be gone
        // before the next check.
        Flush();
        EXPECT_EQ(editor, DDD::GetOpen());
        EXPECT_EQ(m_vehicle, properties->GetObject());
        Press(close);
        EXPECT_TRUE(PropertiesWindow()->isEnabled()) << close;
    }
}

TEST_F(DrivingDynamicsDialogTest, tabsShowTheirPagesAndAMovedDialogRendersAFrame)
{
    DDD* editor = OpenEditor();
    QTabBar* tabs = editor->GetTabBar();
    ASSERT_EQ(6, tabs->count());
    EXPECT_EQ("Sound Curves", tabs->tabText(5).toStdString());
    tabs->setCurrentIndex(5);
    EXPECT_FALSE(editor->GetPage(DDD::kBaseDynamicsPage)->isVisible());
    // The sound tab shows two pages together, the scroll page and the curves page, and both must
    // follow the tab.
    EXPECT_TRUE(editor->GetPage(DDD::kSoundScrollPage)->isVisible());
    EXPECT_TRUE(editor->GetPage(DDD::kSoundCurvesPage)->isVisible());
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(editor->GetPage(DDD::kGearboxPage)->isVisible());
    EXPECT_FALSE(editor->GetPage(DDD::kSoundScrollPage)->isVisible());

    // Drops the messages recorded while opening and switching tabs, so a render request found
    // below can come from the move alone.
    CMessageService::ClearRecorded();
    QWidget* window = platform::WidgetFromHandle(editor->GetWindow());
    window->move(window->pos() + QPoint(30, 20));
    // Lets Qt deliver the move and anything posted because of it before the recorded messages are
    // read.
    QApplication::processEvents();
    bool rendered = false;
    for (const AppMessage& m : CMessageService::GetRecorded())
        rendered |= m.uMsg == WM_APP_RENDER_FRAME && m.hWnd == platform::HandleFromWidget(m_main.get());
    EXPECT_TRUE(rendered);
}

// Both windows open whole under a window manager's title bar: their titles,
// every control at its size, every spin box showing its value; on every
// page each value beside its label and nothing spread over room it does
// not need.
TEST_F(DrivingDynamicsDialogTest, theMeshPropertiesAndTheEditorOpenWholeWithEveryValueBesideItsLabel)
{
    DDD* editor = OpenEditor();
    ASSERT_NE(nullptr, editor);
    // Showing and laying out the windows takes events; measuring before they are handled could see
    // unfinished sizes.
    QApplication::processEvents();
    for (QWidget* window : {PropertiesWindow(), platform::WidgetFromHandle(editor->GetWindow())})
        EXPECT_THAT(testsupport::WholeWindowFaults(window), testing::IsEmpty())
            << '"' << window->windowTitle().toStdString() << "\" at " << window->width() << "x" << window->height();
}

} // namespace
} // namespace vehicletest
