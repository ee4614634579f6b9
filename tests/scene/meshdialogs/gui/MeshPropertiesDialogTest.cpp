// The mesh-properties dialog on the offscreen platform: one dialog at a
// time that follows its object, and what each page does to the record, the
// shared mesh and the objects made from it.
#include "MeshDialogFixture.h"

#include "app/controls/AxisControl.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "scene/math/MathUtil.h"
#include "scene/meshdialogs/MeshAppearancePage.h"
#include "support/DialogFit.h"
#include "support/PaintCounter.h"
#include "support/WidgetPictures.h"
#include "view/Camera.h"
#include "support/OnScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <utility>
#include <vector>

namespace {

using scenetest::MeshDialogTest;
using MP = CMeshProperties;

constexpr int kAppearance = CMeshPropertiesDialog::kPageAppearance;
constexpr int kPosition = CMeshPropertiesDialog::kPagePosition;
constexpr int kPhysics = CMeshPropertiesDialog::kPagePhysics;
constexpr int kLod = CMeshPropertiesDialog::kPageLod;

class MeshPropertiesDialogTest : public MeshDialogTest {
protected:
    // Writes a mission with two waypoints, at (40, 50) and (60, 50), next to the Models folder and
    // loads it. The mission is not deleted by the caller; TearDown removes all missions.
    CMission* Course()
    {
        const std::string path = m_models.Models().parent_path().string() + "/course.mis";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the mission reads it.
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Flags=\"1\">\n"
               "  <Waypoint Xcoord=\"40\" Ycoord=\"50\" MetersAboveTerrain=\"0\" Flags=\"0\"/>\n"
               "  <Waypoint Xcoord=\"60\" Ycoord=\"50\" MetersAboveTerrain=\"0\" Flags=\"0\"/>\n</Mission>\n";
        return new CMission(path.c_str());
    }
    // A box 8 by 4 by 3 whose record already has the vehicle class, so a dialog opened for it
    // starts from a vehicle's settings.
    CMeshProperties* VehicleRecord(const std::string& xFile)
    {
        CMeshProperties* record = Record(xFile, {-4, -2, 0}, {4, 2, 3});
        record->SetClass(OBJTYPE_VEHICLE);
        return record;
    }
    static int CountRenderRequests()
    {
        int n = 0;
        for (const AppMessage& m : CMessageService::GetRecorded())
            n += m.uMsg == WM_APP_RENDER_FRAME ? 1 : 0;
        return n;
    }
    // The mesh objects of the record that are not vehicles.
    static CMeshObject* PlainObjectOf(const CMeshProperties* record)
    {
        // Vehicles are mesh objects too and can share the record, so the type is checked as well.
        // Null means that no plain object of the record is left.
        for (CMeshObject* p = CMeshObject::GetFirst(); p; p = p->GetNextMeshObject())
            if (p->GetProperties() == record && p->GetType() == OBJTYPE_MESHOBJECT)
                return p;
        return nullptr;
    }
};

TEST_F(MeshPropertiesDialogTest, oneDialogFollowsItsObjectAndARacingVehicleGetsNone)
{
    CMeshObject* a = Place(Cube("A.x"));
    CMeshObject* b = Place(Cube("B.x"));
    CMeshPropertiesDialog* first = OpenFor(a);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(a->HasPropertiesDialog());
    // Asking again for the same object must not rebuild the dialog, which would lose the page the
    // user is on.
    EXPECT_EQ(first, OpenFor(a)) << "the same object keeps its dialog";

    CMeshPropertiesDialog* second = OpenFor(b);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, CMeshPropertiesDialog::GetOpen());
    EXPECT_FALSE(a->HasPropertiesDialog()) << "the first dialog went";
    EXPECT_EQ(b, second->GetObject());

    CVehicle* racer = PlaceVehicle(VehicleRecord("Racer.x"), 20, 20);
    // A vehicle counts as racing once it has a course, and from then on it cannot be edited.
    ASSERT_TRUE(racer->AssignRaceCourse(Course()));
    EXPECT_EQ(nullptr, OpenFor(racer));
    EXPECT_FALSE(CMeshPropertiesDialog::IsOpen()) << "the attempt closed the open dialog";
    EXPECT_FALSE(b->HasPropertiesDialog());

    OpenFor(a);
    // The object is deleted while its dialog shows it. The dialog has to close itself, or its
    // pages would be left with a dangling pointer.
    delete a;
    EXPECT_FALSE(CMeshPropertiesDialog::IsOpen()) << "the dialog goes with its object";
    Flush();
}

// The Position page's axis picture follows its vehicle however it moves:
// dragged on the map or in the view, turned by a right drag, or driven.
TEST_F(MeshPropertiesDialogTest, theAxisPictureFollowsItsVehicleEveryWayItMoves)
{
    // Each entry moves the vehicle through a different function, because each of these has to tell
    // the dialog on its own.
    const struct {
        const char* name;
        std::function<void(CVehicle*)> move;
    } cases[] = {
        {"dragged", [](CVehicle* v) { v->MoveTo(30, 25); }},
        {"turned", [](CVehicle* v) { v->RotateAndRaise(0.3f, 0); }},
        {"driven",
         [](CVehicle* v) {
             CGameObject::IncrementFrameCount();
             CGameObject::FrameMoveAll(1.0f, 1.0f / 60, 1);
             v->UpdateDrivingPhysics(1, 0.5f, 0, false);
         }},
    };
    CVehicle* vehicle = PlaceVehicle(VehicleRecord("Truck.x"), 20, 20);
    CMeshPropertiesDialog* dialog = OpenFor(vehicle);
    ASSERT_NE(nullptr, dialog);
    // A page that is not current is hidden and is not painted, so the Position page has to be in
    // front before paints are counted.
    dialog->GetTabBar()->setCurrentIndex(kPosition);
    testsupport::PaintCounter axisPaints(platform::WidgetFromHandle(dialog->GetAxisControl()->GetHwnd()));
    for (const auto& c : cases) {
        // Drops the paints left over from opening or from the previous case, so the count below
        // belongs to this move.
        axisPaints.Take();
        c.move(vehicle);
        EXPECT_GT(axisPaints.Take(), 0) << c.name;
    }
}

TEST_F(MeshPropertiesDialogTest, firstOpensInTheParentsBottomRightCornerLaterWhereItWasClosed)
{
    // The closing position outlives the dialog and may come from an earlier test. Forgetting it
    // makes this the first opening.
    CMeshPropertiesDialog::ForgetPosition();
    CMeshPropertiesDialog* dialog = OpenFor(Place(Cube("A.x")));
    ASSERT_NE(nullptr, dialog);
    QWidget* window = platform::WidgetFromHandle(dialog->GetWindow());
    testsupport::WaitUntilOnScreen(window);
    RECT client;
    ASSERT_TRUE(platform::GetClientScreenRect(Main(), &client));
    // A RECT's right and bottom lie one past the last pixel, while QRect's right() and bottom()
    // are the last pixel itself, hence the added one.
    EXPECT_EQ(client.right, window->frameGeometry().right() + 1);
    EXPECT_EQ(client.bottom, window->frameGeometry().bottom() + 1);
    // Events from placing the window are handled and then forgotten, so the count after the move
    // covers the move alone.
    QCoreApplication::processEvents();
    CMessageService::ClearRecorded();

    window->move(window->pos() - QPoint(60, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, CountRenderRequests()) << "the view behind is redrawn after a move";
    // Read after the events were handled, so this is where the window really stands. The next
    // dialog, for another object, must open at the same point.
    const QPoint closedAt = window->pos();
    CMeshPropertiesDialog::Close();
    Flush();

    dialog = OpenFor(Place(Cube("B.x")));
    ASSERT_NE(nullptr, dialog);
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(dialog->GetWindow()));
    EXPECT_EQ(closedAt, platform::WidgetFromHandle(dialog->GetWindow())->pos());
}

TEST_F(MeshPropertiesDialogTest, firstOpensWithItsTitleOnTheScreenOverAParentShorterThanItAtTheScreensTop)
{
    // The planner at the screen's top, less tall than the dialog.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget planner;
    // The planner's bottom is about 170 pixels below the screen's top. A dialog 500 high, say,
    // placed in its bottom corner would start 330 above the screen, with its title bar out of
    // reach.
    planner.setGeometry(screen.right() - 400, screen.top() + 20, 400, 150);
    planner.show();
    CMeshPropertiesDialog::ForgetPosition();
    CMeshPropertiesDialog* dialog = CMeshPropertiesDialog::Open(platform::HandleFromWidget(&planner), Place(Cube("A.x")));
    ASSERT_NE(nullptr, dialog);
    testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(dialog->GetWindow()), &planner);
    const QRect frame = platform::WidgetFromHandle(dialog->GetWindow())->frameGeometry();
    // Makes sure the case is the intended one: a dialog that fitted into the planner would pass
    // without ever being pushed down.
    ASSERT_GT(frame.height(), planner.frameGeometry().height());
    EXPECT_EQ(screen.top(), frame.top()) << "its title bar, as high as the screen lets it";
    EXPECT_EQ(planner.geometry().right(), frame.right()) << "still in the planner's right corner";
    // Closed and flushed here because its parent is a local that is destroyed at the end of the
    // test, before TearDown runs.
    CMeshPropertiesDialog::Close();
    Flush();
    // This position near the screen's top must not carry over to the dialogs of later tests.
    CMeshPropertiesDialog::ForgetPosition();
}

TEST_F(MeshPropertiesDialogTest, answersTheEditedObjectsQuery)
{
    CMeshObject* object = Place(Cube("A.x"));
    CMeshPropertiesDialog* dialog = OpenFor(object);
    ASSERT_NE(nullptr, dialog);
    CMeshObject* asked = nullptr;
    // The sender passes the address of its own pointer. The dialog writes the object there and
    // answers 1 to say that it did.
    EXPECT_EQ(1, SendMessage(dialog->GetWindow(), WM_APP_QUERY_VEHICLE, reinterpret_cast<WPARAM>(&asked), 0));
    EXPECT_EQ(object, asked);
}

TEST_F(MeshPropertiesDialogTest, scaleTrackBarSetsAnExponentialScaleAndResizesTheMesh)
{
    CMeshProperties* record = Cube("A.x");
    CMeshObject* object = Place(record);
    ASSERT_NE(nullptr, OpenFor(object));
    const struct {
        int position;
        float scale;
    } cases[] = {{250, 1.0f}, {0, std::exp(10.0f)}, {500, std::exp(-10.0f)}};
    // The three positions fit exp((250 - position) / 25): the middle gives 1, the left end e^10,
    // about 22026, and the right end e^-10, about 0.0000454. Moving right therefore shrinks the
    // object. The tolerances are relative because of this wide range.
    for (const auto& c : cases) {
        Drag(kAppearance, 1031, c.position);
        EXPECT_NEAR(c.scale, record->m_fScalingFactor, c.scale * 1e-5f) << c.position;
        // The cube is 2 wide at scale 1, so its box has to be twice the scale. This shows that the
        // mesh was resized and not just the record changed.
        EXPECT_NEAR(2 * c.scale, object->GetMesh()->GetBoundingBoxSize().x, 2 * c.scale * 1e-4f) << c.position;
        EXPECT_EQ(c.position, Position(kAppearance, 1031)) << "the refresh shows the same position";
    }
    // A record read without its scale holds 0, which the bar cannot show:
    // it stands at the smallest scale, and nothing beyond either end falls
    // off the bar.
    const struct {
        float scale;
        int position;
    } beyond[] = {{0.0f, 500}, {-1.0f, 500}, {std::nanf(""), 500}, {std::exp(20.0f), 0}, {INFINITY, 0}};
    // The position comes from a logarithm, which is minus infinity at 0 and undefined below it.
    // These and NaN go to 500, and anything above e^10, infinity included, goes to 0.
    for (const auto& c : beyond)
        EXPECT_EQ(c.position, CMeshAppearancePage::ScalePosition(c.scale)) << c.scale;
}

TEST_F(MeshPropertiesDialogTest, appearanceFlagsAreEnabledByClass)
{
    const struct {
        int nClass;
        bool chameleon, defaultVehicle, proximity;
    } cases[] = {{OBJTYPE_MESHOBJECT, true, false, true},
                 {OBJTYPE_VEHICLE, false, true, true},
                 {OBJTYPE_CASAIRCRAFT, false, false, false}};
    for (const auto& c : cases) {
        // Each class gets a file name of its own and so a record of its own, leaving the earlier
        // cases' objects untouched.
        CMeshProperties* record = Cube("Class" + std::to_string(c.nClass) + ".x");
        record->SetClass(c.nClass);
        ASSERT_NE(nullptr, OpenFor(Place(record)));
        EXPECT_EQ(c.chameleon, Enabled(kAppearance, 949)) << c.nClass;
        EXPECT_EQ(c.chameleon, Enabled(kAppearance, 1397)) << c.nClass;
        EXPECT_EQ(c.defaultVehicle, Enabled(kAppearance, 1276)) << c.nClass;
        EXPECT_EQ(c.defaultVehicle, Enabled(kAppearance, 1583)) << c.nClass;
        EXPECT_EQ(c.proximity, Enabled(kAppearance, 1759)) << c.nClass;
    }
}

TEST_F(MeshPropertiesDialogTest, appearanceFlagsActOnRecordsAndObjects)
{
    // Another record already is the default vehicle, so that choosing a new one has something to
    // take the flag from.
    CMeshProperties* other = Cube("Other.x", MP::kDefaultFlags | MP::kDefaultVehicle);
    CMeshProperties* record = Cube("A.x", MP::kDefaultFlags | MP::kProximityTransparency | MP::kSpecularLighting);
    record->SetClass(OBJTYPE_VEHICLE);
    CMeshObject* object = Place(record);
    // The object is left partly transparent, as if the camera stood close to it, for the proximity
    // check further down.
    object->SetOpacity(0.3f);
    ASSERT_NE(nullptr, OpenFor(object));
    // The grey box has no specular material: nothing to light.
    EXPECT_FALSE(record->GetFlags() & MP::kSpecularLighting);
    EXPECT_FALSE(Enabled(kAppearance, 1229));

    Click(kAppearance, 1276);
    EXPECT_TRUE(record->GetFlags() & MP::kDefaultVehicle);
    EXPECT_FALSE(other->GetFlags() & MP::kDefaultVehicle) << "one default vehicle only";

    // With the flag gone nothing would bring the opacity back up, so clearing it has to restore
    // full opacity at once.
    Click(kAppearance, 1759);
    EXPECT_FALSE(record->GetFlags() & MP::kProximityTransparency);
    EXPECT_EQ(1.0f, object->GetOpacity());

    // The shadow volume belongs to the object and the flag to the record. One click must change
    // both, and the second click drops the volume again.
    Click(kAppearance, 1717);
    EXPECT_TRUE(record->GetFlags() & MP::kCastsShadow);
    EXPECT_NE(nullptr, object->GetShadowVolume(0));
    Click(kAppearance, 1717);
    EXPECT_EQ(nullptr, object->GetShadowVolume(0));

    // The two low-resolution choices exclude each other. Masking with both flags shows that
    // setting one also cleared the other.
    Click(kAppearance, 1462);
    EXPECT_EQ(MP::kLoresInvisible, record->GetFlags() & (MP::kLoresInvisible | MP::kLoresHighResolution));
    Click(kAppearance, 1529);
    EXPECT_EQ(MP::kLoresHighResolution, record->GetFlags() & (MP::kLoresInvisible | MP::kLoresHighResolution));
    EXPECT_FALSE(Checked(kAppearance, 1462));
}

TEST_F(MeshPropertiesDialogTest, classDefaultsSetAndClearTheFlagsOfTheNewClass)
{
    // Sets bits 8 to 25, so a class that clears too many or too few of them is noticed.
    const DWORD all = 0x3FFFF00;
    const struct {
        int nClass;
        DWORD cleared, set;
    } cases[] = {
        {OBJTYPE_MESHOBJECT, 0x40000 | 0x80000 | 0x100000 | 0x200000 | 0x20000, 0},
        {OBJTYPE_VEHICLE, 0x10000 | 0x200000 | 0x800, 0x80000 | 0x100000},
        {OBJTYPE_DYNAMICCONVOYVEHICLE, 0x10000 | 0x200000 | 0x800, 0x80000 | 0x100000},
        {OBJTYPE_CASAIRCRAFT, 0x80000 | 0x100000 | 0x200000 | 0x10000 | 0x400 | 0x40000 | 0x20000 | 0x800, 0},
    };
    MP record("Defaults.x");
    for (const auto& c : cases) {
        record.SetClass(c.nClass);
        for (DWORD start : {all, DWORD(0)}) {
            // Starting with all bits set shows which ones are cleared, and starting with none
            // shows which are set.
            record.m_dwFlags = start;
            CMeshPropertiesDialog::ApplyClassFlagDefaults(&record);
            // Flags in neither list keep their state. A vehicle starting from 0 ends with
            // 0x180000, and one starting from 0x3FFFF00 with 0x3DEF700.
            EXPECT_EQ(((start & ~c.cleared) | c.set), record.m_dwFlags) << c.nClass << " from " << start;
        }
    }
}

TEST_F(MeshPropertiesDialogTest, classRadiosShowTheRecordAndEnableAltitudeAndDynamics)
{
    // The same class can have several radios: for class 6 the terrain-follow mode picks between
    // 1220, 1221 and 1222. Altitude can be set just for the first two of these, and dynamics just
    // for classes 13 and 26.
    const struct {
        int nClass, mode, radio;
        bool dynamics, altitude;
    } cases[] = {
        {6, 16, 1220, false, true}, {6, 32, 1221, false, true},  {6, 64, 1222, false, false},
        {13, 0, 1245, true, false}, {17, 0, 1656, false, false}, {20, 64, 1542, false, false},
        {26, 0, 985, true, false},
    };
    for (const auto& c : cases) {
        CMeshProperties* record = Cube("R" + std::to_string(c.radio) + ".x");
        record->SetClass(c.nClass);
        record->SetTerrainFollowMode(c.mode);
        // A plain mesh object of every class, standing 7 m above the ground.
        ASSERT_NE(nullptr, OpenFor(Place(record, 50, 50, 7))) << c.radio;
        EXPECT_TRUE(Checked(kPosition, c.radio)) << c.radio;
        EXPECT_EQ(c.dynamics, Enabled(kPosition, 1235)) << c.radio;
        EXPECT_EQ(c.altitude, Enabled(kPosition, 1218)) << c.radio;
        EXPECT_EQ(c.altitude, Enabled(kPosition, 1217)) << c.radio;
        EXPECT_EQ(c.altitude ? "7" : "0", Text(kPosition, 1219)) << c.radio;
        // The altitude bar runs upside down: 50000 is the ground and each step up is one metre
        // less, so 7 m stands at 49993. Where altitude does not apply it rests at the ground,
        // although the object stands higher.
        EXPECT_EQ(c.altitude ? 50000 - 7 : 50000, Position(kPosition, 1218)) << c.radio;
    }
}

TEST_F(MeshPropertiesDialogTest, theSixRotateButtonsShowTurnArrowsNotCaptions)
{
    CMeshPropertiesDialog* dialog = OpenFor(Place(Cube("Turned.x"), 50, 50, 0));
    ASSERT_NE(nullptr, dialog);
    dialog->GetTabBar()->setCurrentIndex(kPosition);
    // The numbers 1203 to 1208 are consecutive, so the loop covers the six buttons without a list.
    for (int id = 1203; id <= 1208; ++id) {
        auto* button = Control<QAbstractButton>(kPosition, id);
        EXPECT_TRUE(testsupport::ShowsPicture(button)) << id;
    }
    // Odd and even buttons turn opposite ways, and their arrows say so.
    EXPECT_NE(Control<QAbstractButton>(kPosition, 1203)->icon().cacheKey(),
              Control<QAbstractButton>(kPosition, 1204)->icon().cacheKey());
}

TEST_F(MeshPropertiesDialogTest, theDialogFitsItsLargestPageAndKeepsItsSizeOnEveryTab)
{
    CMeshPropertiesDialog* dialog = OpenFor(Place(Cube("Sized.x"), 50, 50, 0));
    ASSERT_NE(nullptr, dialog);
    QWidget* window = dialog->GetPage(kPosition)->window();
    const QSize opened = window->size();
    int tallest = 0;
    // A hidden page has its size hint all the same, so the tallest is found without switching to
    // each one.
    for (int page = 0; page < CMeshPropertiesDialog::kPageCount; ++page)
        tallest = std::max(tallest, dialog->GetPage(page)->sizeHint().height());
    // Room for the tab row and the margins, not for a second page.
    EXPECT_LT(opened.height(), tallest + 100);
    for (int page = 0; page < CMeshPropertiesDialog::kPageCount; ++page) {
        dialog->GetTabBar()->setCurrentIndex(page);
        // Lets a pending layout pass run first, so a window that would resize for the new page has
        // done so before it is measured.
        QApplication::processEvents();
        EXPECT_EQ(opened, window->size()) << "tab " << page;
        EXPECT_TRUE(dialog->GetPage(page)->isVisible()) << page;
    }
}

// Every page, for a mesh object and for a vehicle: no number without its
// label, no control stretched over a page shorter than the dialog.
TEST_F(MeshPropertiesDialogTest, everyPageShowsEveryValueBesideItsLabelAndNoControlStretched)
{
    // Both kinds are tried because the class decides which controls are enabled and what they
    // show.
    CMeshObject* objects[] = {Place(Cube("Plain.x"), 40, 40, 0), PlaceVehicle(VehicleRecord("Car.x"), 60, 60)};
    for (CMeshObject* object : objects) {
        ASSERT_NE(nullptr, OpenFor(object));
        QApplication::processEvents();
        QWidget* window = CMeshPropertiesDialog::GetOpen()->GetPage(kAppearance)->window();
        // Matching against an empty list prints the faults themselves when there are any, not just
        // their number.
        EXPECT_THAT(testsupport::WholeWindowFaults(window), testing::IsEmpty()) << object->GetType();
        CMeshPropertiesDialog::Close();
        Flush();
    }
}

// A number that grows longer as a bar moves ("1" to "4.53999e-05") keeps
// the bars, buttons and numbers beside it where they stood.
TEST_F(MeshPropertiesDialogTest, aLongerNumberMovesNoControlBesideIt)
{
    ASSERT_NE(nullptr, OpenFor(Place(Cube("A.x"))));
    const struct {
        const char* bar;
        int page;
        int id;
        // Bar positions that give a short and a long number. The scale goes from "1" at 250 to
        // e^-10 at 500. The alpha text goes from "1" at 0 to "0.63" at 37.
        int shortAt;
        int longAt;
        int text;
        std::vector<int> row;
    } bars[] = {
        // The scale changes the box's size too, shown in the row above.
        {"scale", kAppearance, 1031, 250, 500, 1209, {1031, 1223, 1224, 1225, 1226, 1211, 1212}},
        {"alpha", kPhysics, 1031, 0, 37, 1664, {1031}},
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.bar);
        CMeshPropertiesDialog::GetOpen()->GetTabBar()->setCurrentIndex(b.page);
        // Returns the corners of the row's controls in window coordinates, so that a shift of a
        // surrounding panel counts as well. Events are handled first because a longer label moves
        // its neighbours only when the layout runs.
        auto placeOfRow = [&] {
            QApplication::processEvents();
            std::vector<std::pair<int, int>> places;
            for (int id : b.row) {
                QWidget* control = Control<QWidget>(b.page, id);
                const QPoint at = control ? control->mapTo(control->window(), QPoint(0, 0)) : QPoint(-1, -1);
                places.emplace_back(at.x(), at.y());
            }
            return places;
        };
        Drag(b.page, b.id, b.shortAt);
        const std::string shortText = Text(b.page, b.text);
        const auto before = placeOfRow();
        Drag(b.page, b.id, b.longAt);
        // Without text that really grew the comparison would prove nothing. "1" to "0.63" is one
        // character to four, just more than the two extra asked for.
        ASSERT_GT(Text(b.page, b.text).size(), shortText.size() + 2) << Text(b.page, b.text);
        const auto after = placeOfRow();
        for (size_t i = 0; i < b.row.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << "control " << b.row[i];
    }
}

TEST_F(MeshPropertiesDialogTest, freeRotationTurnsAVehicleIntoAMeshObjectAndVehicleTurnsItBack)
{
    CMeshProperties* record = VehicleRecord("Truck.x");
    CVehicle* vehicle = PlaceVehicle(record, 30, 40);
    ASSERT_NE(nullptr, OpenFor(vehicle));
    // An object cannot change its type, so the radio makes a new object from the same record and
    // deletes the old one. The vehicle pointer must not be used after this line.
    Click(kPosition, 1220);
    EXPECT_FALSE(CMeshPropertiesDialog::IsOpen()) << "the replaced object took its dialog along";
    EXPECT_EQ(0, CVehicle::GetCount());
    // The new object is not handed to the test, so it is looked up through the record it shares
    // with the deleted vehicle.
    CMeshObject* object = PlainObjectOf(record);
    ASSERT_NE(nullptr, object);
    EXPECT_FLOAT_EQ(30.0f, object->GetWorldMatrix()->_41);
    EXPECT_FLOAT_EQ(40.0f, object->GetWorldMatrix()->_42);
    EXPECT_EQ(OBJTYPE_MESHOBJECT, record->GetClass());
    EXPECT_EQ(16, record->GetTerrainFollowMode());
    EXPECT_FALSE(record->GetFlags() & (MP::kParticipatesInCollisions | MP::kReactsToCollisions | MP::kTakesDamage));
    // The closed dialog's windows are deleted before another is opened, so no control of the old
    // one is left behind.
    Flush();

    ASSERT_NE(nullptr, OpenFor(object));
    // The way back works the same: this click deletes the plain object, and its pointer is stale
    // from here on.
    Click(kPosition, 1245);
    EXPECT_FALSE(CMeshPropertiesDialog::IsOpen());
    Flush();
    EXPECT_EQ(nullptr, PlainObjectOf(record));
    ASSERT_EQ(1, CVehicle::GetCount());
    EXPECT_EQ(record, CVehicle::GetFirst()->GetProperties());
    EXPECT_EQ(OBJTYPE_VEHICLE, record->GetClass());
    // Becoming a vehicle turns both collision flags on but leaves damage off, so the round trip
    // sets the class's defaults and does not restore the earlier flags.
    EXPECT_EQ(MP::kParticipatesInCollisions | MP::kReactsToCollisions,
              record->GetFlags() & (MP::kParticipatesInCollisions | MP::kReactsToCollisions | MP::kTakesDamage));
}

TEST_F(MeshPropertiesDialogTest, axisDragsTurnTheObjectByTerrainFollowMode)
{
    const float h = 0.3f, v = 0.2f;
    D3DXMATRIX rx, rz, both, none;
    D3DXMatrixRotationX(&rx, v);
    D3DXMatrixRotationZ(&rz, h);
    // The vertical drag turns about x first and the horizontal one about z after it, since row
    // vectors take the left factor first. The other order would give a different matrix.
    D3DXMatrixMultiply(&both, &rx, &rz);
    D3DXMatrixIdentity(&none);
    // Mode 16 takes both parts of the drag, modes 32 and 64 keep just the heading, and mode 0
    // ignores the drag.
    const struct {
        int mode;
        const D3DXMATRIX* expected;
    } cases[] = {{16, &both}, {32, &rz}, {64, &rz}, {0, &none}};
    for (const auto& c : cases) {
        CMeshProperties* record = Cube("Mode" + std::to_string(c.mode) + ".x");
        record->SetTerrainFollowMode(c.mode);
        CMeshObject* object = Place(record);
        CMeshPropertiesDialog* dialog = OpenFor(object);
        ASSERT_NE(nullptr, dialog);
        // The message carries a pointer to this local. That works because SendMessage returns only
        // after the page has handled it.
        AXISDRAGINFO info{0, object->GetWorldMatrix(), h, v};
        EXPECT_EQ(0, SendMessage(platform::HandleFromWidget(dialog->GetPage(kPosition)), WM_APP_AXIS_DRAG, 0,
                                 reinterpret_cast<LPARAM>(&info)));
        const D3DXMATRIX& m = *object->GetWorldMatrix();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(c.expected->m[row][column], m.m[row][column], 1e-5f)
                    << "mode " << c.mode << " at " << row << "," << column;
        EXPECT_FLOAT_EQ(50.0f, m._41) << "turning keeps the place";
    }

    // A vehicle only settles on the ground.
    CVehicle* vehicle = PlaceVehicle(VehicleRecord("Truck.x"), 20, 20);
    CMeshPropertiesDialog* dialog = OpenFor(vehicle);
    ASSERT_NE(nullptr, dialog);
    // Tilts the vehicle by hand, so that there is something for it to settle from.
    MatrixRotateWorldAxes(vehicle->GetWorldMatrix(), 0.4f, 0, 0);
    AXISDRAGINFO info{0, vehicle->GetWorldMatrix(), h, v};
    SendMessage(platform::HandleFromWidget(dialog->GetPage(kPosition)), WM_APP_AXIS_DRAG, 0,
                reinterpret_cast<LPARAM>(&info));
    // An upright z axis means the tilt is gone. The unchanged x axis shows that the horizontal
    // drag of 0.3 was ignored, since its cosine would be 0.955.
    EXPECT_NEAR(1.0f, vehicle->GetWorldMatrix()->_33, 1e-4f);
    EXPECT_NEAR(1.0f, vehicle->GetWorldMatrix()->_11, 1e-4f) << "no heading change";
}

TEST_F(MeshPropertiesDialogTest, altitudeRotateButtonsAndAlignWithWorld)
{
    // Ground that is not at zero tells height above the ground from height above the origin: 12 m
    // up is a z of 17 here.
    OpenTerrain([](int, int) { return 5.0f; });
    CMeshProperties* record = Cube("A.x");
    CMeshObject* object = Place(record, 50, 50, 5);
    ASSERT_NE(nullptr, OpenFor(object));
    Drag(kPosition, 1218, 50000 - 12);
    EXPECT_NEAR(17.0f, object->GetWorldMatrix()->_43, 1e-4f) << "12 m above ground 5 m high";
    EXPECT_EQ("12", Text(kPosition, 1219));

    // A quarter turn about x, snapped to exact axes.
    Click(kPosition, 1203);
    // The button changes the record's own transform and not the object's world matrix. Exact
    // comparison works because snapping removes the tiny remainder that the cosine of a quarter
    // turn leaves in a float.
    const D3DXMATRIX expected(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(expected.m[row][column], record->m_matTransform.m[row][column]) << row << "," << column;

    MatrixRotateWorldAxes(object->GetWorldMatrix(), 0.3f, 0.2f, 0.1f);
    // Aligning removes the rotation in the world matrix but leaves the height at 17, so the object
    // stays where it was lifted to.
    Click(kPosition, 1217);
    const D3DXMATRIX& m = *object->GetWorldMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(row == column ? 1.0f : 0.0f, m.m[row][column]) << row << "," << column;
    EXPECT_FLOAT_EQ(17.0f, m._43);

    // "Reset physics" puts it back on the ground; the Position page follows
    // at once, though another page is showing.
    Click(kPhysics, 954);
    // Height 0 above ground is a z of 5. The text and the bar belong to the other page, so the
    // reset has to refresh that one too.
    EXPECT_FLOAT_EQ(5.0f, object->GetWorldMatrix()->_43);
    EXPECT_EQ("0", Text(kPosition, 1219));
    EXPECT_EQ(50000, Position(kPosition, 1218));
}

TEST_F(MeshPropertiesDialogTest, physicsBoxesClearWhatDependsOnThemAndTheAlphaBarSetsOpacity)
{
    CMeshProperties* record =
        Cube("A.x", MP::kDefaultFlags | MP::kReactsToCollisions | MP::kTakesDamage);
    CMeshObject* object = Place(record);
    ASSERT_NE(nullptr, OpenFor(object));
    EXPECT_TRUE(Enabled(kPhysics, 1464));
    EXPECT_FALSE(Enabled(kPhysics, 954)) << "reset only for objects that do not react";

    // Reacting to collisions is what damage depends on, so switching it off clears both flags and
    // disables the damage box. The reset button becomes usable instead.
    Click(kPhysics, 951);
    EXPECT_FALSE(record->GetFlags() & (MP::kReactsToCollisions | MP::kTakesDamage));
    EXPECT_TRUE(Enabled(kPhysics, 954));
    EXPECT_FALSE(Enabled(kPhysics, 1464));

    // Taking part in collisions stands above the rest. With it off, the boxes below it have
    // nothing to act on and are disabled, the reset button too.
    Click(kPhysics, 950);
    EXPECT_FALSE(record->GetFlags() & (MP::kParticipatesInCollisions | MP::kReactsToCollisions | MP::kTakesDamage));
    EXPECT_FALSE(Enabled(kPhysics, 951));
    EXPECT_FALSE(Enabled(kPhysics, 954));
    EXPECT_FALSE(object->GetCollisionFlags() & CGameObject::kOnMovingList) << "the object left the moving list";

    // The bar shows transparency in hundredths, so 25 gives an opacity of 1 - 0.25 = 0.75.
    Drag(kPhysics, 1031, 25);
    EXPECT_FLOAT_EQ(0.75f, object->GetOpacity());
    EXPECT_EQ("0.75", Text(kPhysics, 1664));
}

// Adds an object with two levels of detail, the second a smaller box, and opens its dialog. Levels
// above 1 stay empty, which the tests use for a choice that must be refused.
class MeshLodPageTest : public MeshPropertiesDialogTest {
protected:
    void SetUp() override
    {
        MeshPropertiesDialogTest::SetUp();
        // The choice is remembered between dialogs, so it is reset before the first one opens and
        // once more in TearDown.
        CMeshPropertiesDialog::SetLodOverride(false);
        m_record = Cube("A.x");
        // Level 1: a smaller box in a file of its own.
        m_record->m_nMinimumPixels[0] = 100000;
        Record("A1.x", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1});
        // Filled in before the object is placed, so that its mesh is made from a record that
        // already names both levels.
        std::strcpy(m_record->m_szXFile[1], "A1.x");
        m_object = Place(m_record);
        ASSERT_NE(nullptr, OpenFor(m_object));
    }
    void TearDown() override
    {
        CMeshPropertiesDialog::SetLodOverride(false);
        MeshPropertiesDialogTest::TearDown();
    }
    CMeshProperties* m_record = nullptr;
    CMeshObject* m_object = nullptr;
};

TEST_F(MeshLodPageTest, overrideShowsTheSelectedLevelAndLevelZeroCannotBeDeleted)
{
    EXPECT_EQ("Engine", Text(kLod, 1784));
    EXPECT_FALSE(Enabled(kLod, 1778)) << "level 0 keeps its model";
    EXPECT_FALSE(CMesh::IsLodOverrideOn());

    // On this page 1464 is the override box, while on the Physics page the same number is a
    // different control. With the override off the model text reads "Engine"; now it names the
    // selected level's file.
    Click(kLod, 1464);
    EXPECT_EQ("A.x", Text(kLod, 1784));
    Click(kLod, 1571);
    EXPECT_EQ("A1.x", Text(kLod, 1784));
    EXPECT_TRUE(CMesh::IsLodOverrideOn());
    EXPECT_EQ(1, CMesh::GetLodOverride());
    EXPECT_TRUE(Enabled(kLod, 1778));
    // Under the override the chosen level is what gets drawn, and an empty one has no model to
    // draw.
    EXPECT_FALSE(Enabled(kLod, 1720)) << "an empty level cannot be chosen under the override";

    // Two states are kept apart: the one in CMesh that affects drawing ends with the dialog, and
    // the dialog class's own setting stays for the next opening.
    CMeshPropertiesDialog::Close();
    EXPECT_FALSE(CMesh::IsLodOverrideOn()) << "the override lasts only while a dialog is open";
    EXPECT_TRUE(CMeshPropertiesDialog::GetLodOverride()) << "but is kept for the next dialog";
}

TEST_F(MeshLodPageTest, minimumPixelsSetHereSwitchTheLevelAtThatCameraDistance)
{
    auto* camera = new CCamera;
    // The third row, (0, 1, 0), is the look direction and the last row the position. From (50, 20,
    // 0) the camera looks straight at the object at (50, 50, 0), 30 m away.
    D3DXMATRIX eye(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 50, 20, 0, 1);
    camera->SetMatrix(&eye);
    Click(kLod, 1571);
    // Stores the number of pixels the object covers right now as the minimum of the selected
    // level, so the click on level 1 has to come first.
    Click(kLod, 1680);
    const int pixels = m_record->m_nMinimumPixels[1];
    EXPECT_GT(pixels, 0);
    const D3DXMATRIX& world = *m_object->GetWorldMatrix();
    EXPECT_EQ(m_object->GetMesh()->CoveredPixels(m_device.Get(), &world), pixels);
    // A little nearer the finer level is drawn, a little farther a coarser.
    eye._42 = 21.0f;
    camera->SetMatrix(&eye);
    // From 29 m the object covers more than the stored minimum but still far less than level 0
    // asks for, so level 1 is chosen.
    EXPECT_EQ(1, m_object->GetMesh()->ChooseLod(m_device.Get(), &world));
    eye._42 = 19.0f;
    camera->SetMatrix(&eye);
    // From 31 m it covers fewer pixels than level 1 asks for, so the choice moves on to a later
    // level.
    EXPECT_GT(m_object->GetMesh()->ChooseLod(m_device.Get(), &world), 1);
}

TEST_F(MeshLodPageTest, aChosenFileReloadsTheMeshAndCancellingChangesNothing)
{
    Record("Big.x", {-3, -3, 0}, {3, 3, 6});
    // The first click is answered by a cancel, after which the record must still name its old
    // file.
    platform::FileDialogService::QueueAnswer(std::nullopt);
    Click(kLod, 1523);
    EXPECT_STREQ("A.x", m_record->m_szXFile[0]);

    // The answer is a full path, as a file dialog returns it, but the record keeps the name
    // without its folder.
    platform::FileDialogService::QueueAnswer((m_models.Models() / "Big.x").string());
    Click(kLod, 1523);
    EXPECT_STREQ("Big.x", m_record->m_szXFile[0]) << "stored by its name only";
    // The new box is 6 wide where the old one was 2, so the existing object must have received the
    // newly loaded mesh.
    EXPECT_NEAR(6.0f, m_object->GetMesh()->GetBoundingBoxSize().x, 1e-4f) << "the mesh was loaded again";
    // The cancelled request is in the history too, so the successful one is the second entry.
    ASSERT_EQ(2u, platform::FileDialogService::History().size());
    EXPECT_EQ("Set LOD Model", platform::FileDialogService::History()[1].title);
}

} // namespace
