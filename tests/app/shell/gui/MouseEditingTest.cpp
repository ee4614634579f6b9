// Mouse editing in the main view, driven by mouse messages sent to the main
// window: picking and what a click does to each kind of object, dragging,
// turning and raising, the middle-click orbit, the double-click camera jump
// and the cursor shape.
#include "TalvexFixture.h"

#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "buildings/AtlasFolder.h"
#include "buildings/Building.h"
#include "buildings/BuildingPropertiesDialog.h"
#include "environment/ParticleSystem.h"
#include "environment/ParticleSystemDialog.h"
#include "app/shell/CommandIds.h"
#include "app/services/EditOptions.h"
#include "app/services/MessageService.h"
#include "app/script/Scenario.h"
#include "app/shell/Talvex.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/Waypoint.h"
#include "platform/gfx/DeviceTestHooks.h"
#include "platform/time/Clock.h"
#include "platform/input/Cursor.h"
#include "platform/win/CursorShape.h"
#include "platform/win/MessageBox.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshFolder.h"
#include "scene/animateddialogs/AnimatedMeshPropertiesDialog.h"
#include "scene/objects/GameObject.h"
#include "scene/animated/GenericAnimatedMesh.h"
#include "scene/math/MathUtil.h"
#include "meshgen/Shapes.h"
#include "meshgen/XModel.h"
#include "scene/meshes/MeshObject.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshdialogs/MeshPropertiesDialog.h"
#include "scene/meshes/ModelsFolder.h"
#include "app/services/RegistrySettings.h"
#include "semgen/SemWriter.h"
#include "support/OnScreen.h"
#include "support/TempFolder.h"
#include "view/CaptureModule.h"
#include "view/Camera.h"
#include "view/CountdownTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::gfx::DeviceTestHooks;

constexpr int kModeFree = 0;
constexpr int kModeOrbit = 205;
constexpr int kModeInside = 273;
constexpr int kModeFlywheel = 868;

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// The distance along the ray to a sphere, FLT_MAX when it misses.
float SphereDistance(const D3DXVECTOR3& centre, float fRadius, const D3DXMATRIX* pRayFrame,
                     const D3DXVECTOR3* pRayDir)
{
    const D3DXVECTOR3 toCentre = centre - Row(*pRayFrame, 3);
    const float along = D3DXVec3Dot(&toCentre, pRayDir);
    const float across2 = D3DXVec3Dot(&toCentre, &toCentre) - along * along;
    if (along < 0 || across2 > fRadius * fRadius)
        return FLT_MAX;
    return along - std::sqrt(fRadius * fRadius - across2);
}

// A round object that a ray hits within its radius of its position, and
// that notes the edits it gets.
class CBall : public CGameObject {
public:
    CBall(OBJECTTYPE type, const D3DXVECTOR3& at, int nEditFlags = 0, float fRadius = 1.0f)
        : CGameObject(0xFFFFFFFF), m_type(type), m_nEditFlags(nEditFlags), m_fRadius(fRadius)
    {
        D3DXMatrixTranslation(GetWorldMatrix(), at.x, at.y, at.z);
    }

    std::vector<D3DXVECTOR2> moves;
    std::vector<std::pair<float, float>> turns;

    void SetReference(const D3DXVECTOR3& p) { *GetReferencePointField() = p; }

    OBJECTTYPE GetType() override { return m_type; }
    int GetEditFlags() override { return m_nEditFlags; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override
    {
        D3DXVECTOR3 centre;
        return SphereDistance(*GetPosition(&centre), m_fRadius, pRayFrame, pRayDir);
    }
    void MoveTo(float x, float y) override
    {
        moves.emplace_back(x, y);
        GetWorldMatrix()->_41 = x;
        GetWorldMatrix()->_42 = y;
    }
    void RotateAndRaise(float fAngle, float fDz) override
    {
        turns.emplace_back(fAngle, fDz);
        GetWorldMatrix()->_43 += fDz;
    }
    void DeleteDeviceObjects() override {}
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }

private:
    OBJECTTYPE m_type;
    int m_nEditFlags;
    float m_fRadius;
};

// Photo-ops have no shape of their own in the view yet; this one is a ball.
class CPhotoOpBall : public CPhotoOp {
public:
    explicit CPhotoOpBall(const D3DXVECTOR3& at) : CPhotoOp(&at, 1.0f) {}
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override
    {
        D3DXVECTOR3 centre;
        return SphereDistance(*GetPosition(&centre), 1.0f, pRayFrame, pRayDir);
    }
};

// A camera window is dragged as a camera, so the one clicked here is a real
// one, hit like a ball.
class CCameraBall : public CCamera {
public:
    explicit CCameraBall(const D3DXVECTOR3& at) : CCamera(kKindWindow, kModeDefault, nullptr, 0, Place(at)) {}
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override
    {
        D3DXVECTOR3 centre;
        return SphereDistance(*GetPosition(&centre), 1.0f, pRayFrame, pRayDir);
    }

private:
    static const D3DXMATRIX* Place(const D3DXVECTOR3& at)
    {
        static D3DXMATRIX world;
        return D3DXMatrixTranslation(&world, at.x, at.y, at.z);
    }
};

// A grey box from min to max, its record, and an object of it standing at a
// point. The file is written before the application starts.
void WriteBox(scenetest::ModelsFolder& models, const char* pszName, const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    meshgen::XFrame frame = meshgen::XFrame::At("Body", {0, 0, 0});
    frame.meshes.push_back(meshgen::GreyBox("BodyMesh", {min.x, min.y, min.z}, {max.x, max.y, max.z}));
    models.Write(pszName, meshgen::WriteXText({frame}));
}

CMeshObject* PlaceMeshObject(CMeshProperties* pRecord, const D3DXVECTOR3& at)
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, at.x, at.y, at.z);
    return new CMeshObject(&world, pRecord);
}

// Kinds whose clicks reach their own class are made of that class.
CGameObject* NewPickable(OBJECTTYPE type, const D3DXVECTOR3& at)
{
    if (type == OBJTYPE_PHOTOOP)
        return new CPhotoOpBall(at);
    if (type == OBJTYPE_CAMERA)
        return new CCameraBall(at);
    return new CBall(type, at);
}

class MouseEditingTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PrepareApplicationStart();
        WriteRegistryDword("Edit options", "Flags", 0xFFFFFFFF);
        // Flat ground at height 0 over 64 x 64 grid units.
        semgen::WriteSemFile(m_folder.File("flat.sem"), semgen::MakeGrid(65, 65, 10.0f, [](int, int) { return 0.0f; }));
    }

    void TearDown() override
    {
        if (m_app && IsWindow(m_app->GetHwnd())) {
            m_app->Cleanup3D();
            DestroyWindow(m_app->GetHwnd());
        }
        delete m_app;
        m_app = nullptr;
        CScenario::Destroy();
        CFlight::DeleteAll();
        CGameObject::DeleteAll();
        CGameObject::SetSelected(nullptr);
        CCaptureModule::Shutdown();
        QApplication::processEvents();
        platform::ClearMessageQueue();
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        DeviceTestHooks::Reset();
        ReleaseCapture();
        WriteRegistryDword("Edit options", "Flags", 0xFFFFFFFF);
        LoadEditOptions();
    }

    // The application with its scene started, the camera looking from eye
    // towards target in flywheel mode, and the cursor over the view.
    CTalvex& Make(bool bEditAllowed = true)
    {
        const std::string path = m_folder.File("test.scn");
        std::ofstream(path) << "<Brelmora><Environment Edit=\"" << (bEditAllowed ? 1 : 0) << "\"><Terrain Name=\""
                            << m_folder.File("flat.sem") << "\"/><Map Name=\""
                            << testsupport::WriteMapImage(m_folder.File("map.bmp")) << "\"/></Environment></Brelmora>";
        EXPECT_EQ(0, CScenario::Create(path.c_str()));
        CGameObject::SetGameMode(1);
        m_app = new CTalvex();
        EXPECT_EQ(S_OK, m_app->Create(nullptr, 349));
        QApplication::processEvents();
        platform::SteppedClock::Advance(0.05);
        EXPECT_EQ(S_OK, m_app->RenderFrame());
        EXPECT_TRUE(m_app->IsSceneStarted());
        Look(D3DXVECTOR3(32, 2, 20), D3DXVECTOR3(32, 40, 20));
        PutCursorOverView();
        return *m_app;
    }

    static CCamera* Camera() { return CCamera::GetMainCamera(); }

    static void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
    {
        D3DXMATRIX m;
        Camera()->SetMatrix(BuildLookMatrix(&m, &eye, &target));
        Camera()->SetMode(kModeFlywheel, nullptr);
    }

    void PutCursorOverView()
    {
        POINT centre{int(Width() / 2), int(Height() / 2)};
        ClientToScreen(m_app->GetHwnd(), &centre);
        SetCursorPos(centre.x, centre.y);
    }

    // The cursor's shape goes by the window really under the pointer: put
    // over the view again where the window manager has put the window.
    void PointerOverTheFramedView()
    {
        testsupport::WaitUntilOnScreen(platform::WidgetFromHandle(m_app->GetHwnd()));
        PutCursorOverView();
    }

    UINT Width() const { return m_app->GetBackBufferDesc()->Width; }
    UINT Height() const { return m_app->GetBackBufferDesc()->Height; }
    POINT Centre() const { return POINT{int(Width() / 2), int(Height() / 2)}; }

    // World units per pixel at unit depth.
    float PixelScale() const { return 2.0f * std::tan(Camera()->GetFieldOfView() / 2) / float(Height()); }

    // The client pixel where the main camera sees a world point.
    POINT PixelOf(const D3DXVECTOR3& p) const
    {
        const D3DXMATRIX& eye = *Camera()->GetWorldMatrix();
        const D3DXVECTOR3 d = p - Row(eye, 3);
        const D3DXVECTOR3 x = Row(eye, 0), y = Row(eye, 1), z = Row(eye, 2);
        const float depth = D3DXVec3Dot(&d, &z);
        const float s = PixelScale();
        return POINT{int(std::lround(Centre().x + D3DXVec3Dot(&d, &x) / depth / s)),
                     int(std::lround(Centre().y - D3DXVec3Dot(&d, &y) / depth / s))};
    }

    LRESULT Send(UINT uMsg, WPARAM wKeys, POINT p)
    {
        return SendMessage(m_app->GetHwnd(), uMsg, wKeys, MAKELPARAM(p.x, p.y));
    }
    void Click(POINT p)
    {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, p);
        Send(WM_LBUTTONUP, 0, p);
    }
    void DoubleClick(POINT p) { Send(WM_LBUTTONDBLCLK, MK_LBUTTON, p); }
    static POINT Offset(POINT p, int dx, int dy) { return POINT{p.x + dx, p.y + dy}; }

    static void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    static void SetEditOptions(DWORD dwFlags)
    {
        WriteRegistryDword("Edit options", "Flags", dwFlags);
        LoadEditOptions();
    }

    testsupport::TempFolder m_folder;
    CTalvex* m_app = nullptr;
};

// Picking and the click on each kind of object.

TEST_F(MouseEditingTest, aLeftClickSelectsTheKindsThatTheViewModeAllows)
{
    struct Case {
        OBJECTTYPE type;
        int nViewMode;
        bool bSelected;
    };
    const Case cases[] = {
        {OBJTYPE_BUILDING, 0, true},        {OBJTYPE_BUILDING, 1, true},     {OBJTYPE_MESHOBJECT, 0, true},
        {OBJTYPE_MESHOBJECT, 1, false},     {OBJTYPE_VEHICLE, 0, true},      {OBJTYPE_VEHICLE, 1, false},
        {OBJTYPE_APPLETREE, 0, true},       {OBJTYPE_APPLETREE, 1, false},   {OBJTYPE_CONVOYVEHICLE, 1, true},
        {OBJTYPE_PHOTOOP, 1, true},         {OBJTYPE_PHOTOOP, 0, true},      {OBJTYPE_SNAPSHOT, 0, true},
        {OBJTYPE_CAMERA, 0, true},          {OBJTYPE_WHEELCHAIR, 0, true},   {OBJTYPE_LIGHT, 0, true},
        {OBJTYPE_DRONEAIRCRAFT, 0, false},  {OBJTYPE_MISSILE, 0, false},     {OBJTYPE_HELDMAP, 0, false},
    };
    Make();
    auto* other = new CBall(OBJTYPE_TREE, D3DXVECTOR3(0, 0, -50));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", view mode " << c.nViewMode);
        Camera()->SetViewMode(c.nViewMode);
        // Kinds that are not selected leave the selection alone.
        CGameObject::SetSelected(other);
        CGameObject* ball = NewPickable(c.type, D3DXVECTOR3(32, 20, 20));
        Click(Centre());
        EXPECT_EQ(c.bSelected ? static_cast<CGameObject*>(ball) : other, CGameObject::GetSelected());
        delete ball;
    }
}

TEST_F(MouseEditingTest, aClickedMeshObjectOpensItsPropertiesWhichThenFollowTheSelection)
{
    scenetest::ModelsFolder models;
    WriteBox(models, "Box.x", D3DXVECTOR3(-1, -1, 0), D3DXVECTOR3(1, 1, 2));
    Make();
    Camera()->SetViewMode(0);
    auto* record = new CMeshProperties("Box.x");
    auto* clicked = PlaceMeshObject(record, D3DXVECTOR3(32, 20, 19));
    auto* other = PlaceMeshObject(record, D3DXVECTOR3(50, 60, 19));

    Click(PixelOf(D3DXVECTOR3(32, 20, 20)));
    EXPECT_EQ(clicked, CGameObject::GetSelected());
    EXPECT_TRUE(clicked->HasPropertiesDialog());
    CGameObject::SetSelected(other);
    EXPECT_TRUE(other->HasPropertiesDialog()) << "the open dialog follows the selection";
    EXPECT_FALSE(clicked->HasPropertiesDialog());

    // The records are written while their folder is still there.
    CMeshPropertiesDialog::Close();
    CGameObject::SetSelected(nullptr);
    delete clicked;
    delete other;
    CMeshProperties::DeleteAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The particle editor puts its preview on the pivot, which a chasing camera
// keeps on the vehicle it follows. Closed again (Escape, and Escape for its
// save box), it must not leave the vehicle's clicks to that preview: a click
// on the vehicle opens the vehicle's properties and selects it.
TEST_F(MouseEditingTest, aClickOnAVehicleAfterTheParticleEditorReachesTheVehicle)
{
    scenetest::ModelsFolder models;
    WriteBox(models, "Truck.x", D3DXVECTOR3(-1.5f, -4, 0), D3DXVECTOR3(1.5f, 4, 3));
    Make();
    Camera()->SetViewMode(0);
    auto* truck = PlaceMeshObject(new CMeshProperties("Truck.x"), D3DXVECTOR3(32, 20, 19));
    // Behind and above the truck, as a chasing camera sees it.
    Look(D3DXVECTOR3(32, 8, 26), D3DXVECTOR3(32, 20, 20));
    Camera()->SetPivot(truck->GetWorldMatrix());

    platform::FileDialogService::SetScripted(true);
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kParticleEditor, 0);
    ASSERT_TRUE(CParticleSystem::IsEditorOpen());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(CParticleSystemDialog::GetDialog(), &escape);
    ASSERT_FALSE(CParticleSystem::IsEditorOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The front of the roof, the middle of its side, the back.
    for (const D3DXVECTOR3& spot : {D3DXVECTOR3(32, 22.5f, 22), D3DXVECTOR3(32, 20, 22), D3DXVECTOR3(32, 16.5f, 21)}) {
        CGameObject::SetSelected(nullptr);
        Click(PixelOf(spot));
        EXPECT_EQ(truck, CGameObject::GetSelected()) << spot.x << "," << spot.y << "," << spot.z;
        EXPECT_TRUE(truck->HasPropertiesDialog()) << spot.x << "," << spot.y << "," << spot.z;
    }
    // In the open, between the camera and the truck, the preview is what
    // the click reaches.
    CParticleSystem* preview = CParticleSystem::GetPreview();
    ASSERT_NE(nullptr, preview);
    preview->MoveTo(32, 13);
    preview->GetWorldMatrix()->_43 = 23;
    Click(PixelOf(D3DXVECTOR3(32, 13, 23)));
    EXPECT_EQ(preview, CGameObject::GetSelected());

    CMeshPropertiesDialog::Close();
    CGameObject::SetSelected(nullptr);
    CParticleSystem::DeleteAll();
    delete truck;
    CMeshProperties::DeleteAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MouseEditingTest, aClickOnTheAppleGamesStartOrGameOverScreenReachesNoObject)
{
    Make();
    Camera()->SetViewMode(0);
    auto* tree = new CBall(OBJTYPE_APPLETREE, D3DXVECTOR3(32, 20, 20));
    // The start screen of a new run, then the game-over screen: the click
    // is the game's. Outside the game the same click selects.
    CGameObject::SetGameMode(4);
    Click(Centre());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    CCountdownTimer::SetState(CCountdownTimer::kOver);
    Click(Centre());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    CGameObject::SetGameMode(1);
    Click(Centre());
    EXPECT_EQ(tree, CGameObject::GetSelected());
    CCountdownTimer::SetState(CCountdownTimer::kPlaying);
    delete tree;
}

TEST_F(MouseEditingTest, theNearestHitOfAnEditableKindIsPicked)
{
    Make();
    auto* far = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 30, 20));
    auto* near = new CBall(OBJTYPE_CLOUD, D3DXVECTOR3(32, 10, 20));
    // Off to the side: the ray through the centre misses it.
    new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(36, 6, 20));
    Click(Centre());
    EXPECT_EQ(near, CGameObject::GetSelected());

    // Without "Clouds and plumes" the cloud is not there for the mouse.
    SetEditOptions(0xFFFFFFFF & ~0x2u);
    Click(Centre());
    EXPECT_EQ(far, CGameObject::GetSelected());

    // A click off the centre reaches the ball to the side.
    const POINT side = PixelOf(D3DXVECTOR3(36, 6, 20));
    Click(side);
    EXPECT_NE(far, CGameObject::GetSelected());
    EXPECT_EQ(OBJTYPE_MESHOBJECT, CGameObject::GetSelected()->GetType());
}

TEST_F(MouseEditingTest, withBuildingsClearedAClickPassesThroughABuildingToGroundThatClearsTheSelection)
{
    Make();
    SetEditOptions(0xFFFFFFFF & ~0x1u);
    auto* building = new CBall(OBJTYPE_BUILDING, D3DXVECTOR3(32, 20, 20));
    auto* selected = new CBall(OBJTYPE_TREE, D3DXVECTOR3(0, 0, -50));
    CGameObject::SetSelected(selected);
    Camera()->SetMode(kModeFree, nullptr);
    Click(Centre());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    EXPECT_EQ(nullptr, Camera()->GetTarget());

    // With the box ticked again, the same click selects the building.
    SetEditOptions(0xFFFFFFFF);
    Click(Centre());
    EXPECT_EQ(building, CGameObject::GetSelected());
}

TEST_F(MouseEditingTest, aWaypointIsPickedOnlyWhileItsMissionIsNotInUse)
{
    Make();
    auto* mission = new CMission();
    auto* waypoint = new CWaypoint(20, 20, mission);
    new CWaypoint(40, 20, mission);
    CGameObject::SetSelected(nullptr);
    D3DXVECTOR3 at;
    waypoint->GetPosition(&at);
    Look(at + D3DXVECTOR3(0, -0.01f, 15), at);

    mission->AddUser();
    Click(Centre());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_FALSE(CWaypoint::IsPropertiesDialogOpen());

    mission->ReleaseUser();
    CMission::MakeCurrent(nullptr);
    Click(Centre());
    EXPECT_EQ(waypoint, CGameObject::GetSelected());
    EXPECT_EQ(mission, CMission::GetCurrentMission());
    EXPECT_TRUE(CWaypoint::IsPropertiesDialogOpen()) << "the click opens its properties";
    CWaypoint::ClosePropertiesDialog();
}

TEST_F(MouseEditingTest, anAircraftIsFollowedByTheCameraInItsModeOnlyWhileFlightsExist)
{
    Make();
    auto* aircraft = new CBall(OBJTYPE_DRONEAIRCRAFT, D3DXVECTOR3(32, 20, 20));
    Camera()->SetMode(kModeOrbit, nullptr);
    Click(Centre());
    EXPECT_EQ(nullptr, Camera()->GetTarget());

    // A scripted flight on a mission far behind the camera.
    new CMeshProperties("DroneAircraft.x");
    auto* mission = new CMission();
    new CWaypoint(10, -40, mission);
    new CWaypoint(50, -40, mission);
    new CFlight(mission);
    ASSERT_TRUE(CFlight::AnyFlights());
    // Placing a waypoint selects it.
    CGameObject::SetSelected(nullptr);
    Click(Centre());
    EXPECT_EQ(aircraft, Camera()->GetTarget());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
}

TEST_F(MouseEditingTest, aClickedAircraftOpensItsInformationWhichKeepsTheCameraOnEmptyGround)
{
    Make();
    auto* aircraft = new CDroneAircraft(7);
    D3DXMatrixTranslation(aircraft->GetWorldMatrix(), 32, 20, 20);
    Camera()->SetMode(kModeOrbit, nullptr);
    Click(Centre());
    EXPECT_EQ(aircraft, CDroneAircraft::GetSelectedAircraft());
    ASSERT_NE(nullptr, CDroneAircraft::GetAircraftPage());
    EXPECT_EQ(nullptr, CGameObject::GetSelected()) << "an aircraft is shown, never selected";

    // Empty ground while the dialog is open: the camera stays as it is.
    aircraft->GetWorldMatrix()->_41 = 1000;
    Click(Centre());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    CDroneAircraft::CloseAircraftDialog();
    Click(Centre());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    delete aircraft;
}

TEST_F(MouseEditingTest, inLowResolutionARightClickSelectsBuildingsPhotoOpsAndStreetsOnly)
{
    struct Case {
        OBJECTTYPE type;
        bool bSelected;
    };
    const Case cases[] = {{OBJTYPE_BUILDING, true}, {OBJTYPE_PHOTOOP, true}, {OBJTYPE_CONVOYVEHICLE, false},
                          {OBJTYPE_CLOUD, false}};
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        CGameObject::SetSelected(nullptr);
        CGameObject* ball = NewPickable(c.type, D3DXVECTOR3(32, 20, 20));
        Camera()->SetViewMode(CCamera::kViewModeLowResolution);
        platform::MenuService::ClearHistory();
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Centre());
        Send(WM_RBUTTONUP, 0, Centre());
        EXPECT_EQ(c.bSelected ? ball : nullptr, CGameObject::GetSelected());
        // What the click selected takes it; anything else gets the menu.
        EXPECT_EQ(c.bSelected ? 0u : 1u, platform::MenuService::History().size());
        // In the normal view a right click selects nothing and opens the menu.
        CGameObject::SetSelected(nullptr);
        Camera()->SetViewMode(0);
        platform::MenuService::ClearHistory();
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Centre());
        EXPECT_EQ(nullptr, CGameObject::GetSelected());
        EXPECT_EQ(1u, platform::MenuService::History().size());
        delete ball;
    }
}

TEST_F(MouseEditingTest, aRunOnlyScenarioNeitherPicksNorEditsAndHidesTheCursor)
{
    Make(false);
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 3);
    const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP};
    for (UINT message : messages) {
        SCOPED_TRACE(message);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        Send(message, MK_LBUTTON, Offset(Centre(), 7, 3));
        EXPECT_EQ(nullptr, GetCursor());
    }
    // The Tab key updates the cursor too.
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        SendMessage(m_app->GetHwnd(), message, 0x09, 0);
        EXPECT_EQ(nullptr, GetCursor());
    }
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_TRUE(ball->moves.empty());
    EXPECT_TRUE(ball->turns.empty());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    EXPECT_EQ(nullptr, GetCapture());
}

// Dragging.

TEST_F(MouseEditingTest, aLeftDragMovesOverTheGroundTheWayTheMouseGoesWhateverTheHeading)
{
    // Heading of the camera's view and the mouse's move in pixels.
    struct Case {
        D3DXVECTOR2 view;
        int dx, dy;
    };
    const Case cases[] = {{{0, 1}, 10, 0}, {{0, 1}, 0, 10}, {{1, 0}, -6, 8}, {{-0.6f, -0.8f}, 12, -5}};
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.x << "," << c.view.y << " move " << c.dx << "," << c.dy);
        const D3DXVECTOR3 eye(32, 32, 20);
        const D3DXVECTOR3 at = eye + 15.0f * D3DXVECTOR3(c.view.x, c.view.y, 0);
        Look(eye, at);
        auto* ball = new CBall(OBJTYPE_MESHOBJECT, at, 1);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
        EXPECT_EQ(ball, m_app->GetDraggedObject());
        Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(Centre(), c.dx, c.dy));
        Send(WM_LBUTTONUP, 0, Offset(Centre(), c.dx, c.dy));
        ASSERT_EQ(1u, ball->moves.size());
        // Right on the screen is the camera's first axis; down on the screen
        // comes towards the viewer.
        const float scale = 15.0f * PixelScale();
        const D3DXVECTOR3 right = Row(*Camera()->GetWorldMatrix(), 0);
        const D3DXVECTOR2 expected(at.x + scale * (c.dx * right.x - c.dy * c.view.x),
                                   at.y + scale * (c.dx * right.y - c.dy * c.view.y));
        EXPECT_NEAR(expected.x, ball->moves[0].x, 1e-3f);
        EXPECT_NEAR(expected.y, ball->moves[0].y, 1e-3f);
        // After the release the mouse moves nothing.
        Send(WM_MOUSEMOVE, 0, Offset(Centre(), 30, 30));
        EXPECT_EQ(1u, ball->moves.size());
        EXPECT_EQ(nullptr, m_app->GetDraggedObject());
        delete ball;
    }
}

TEST_F(MouseEditingTest, theDragScaleIsTheObjectsDepthAlongTheViewNotItsDistance)
{
    Make();
    // Looking down at 45 degrees; the ball sits off the view's axis.
    Look(D3DXVECTOR3(32, 10, 30), D3DXVECTOR3(32, 30, 10));
    const D3DXVECTOR3 at(34, 25, 12);
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, at, 1, 2.0f);
    const POINT p = PixelOf(at);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, p);
    ASSERT_EQ(ball, m_app->GetDraggedObject());
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(p, 20, 0));
    ASSERT_EQ(1u, ball->moves.size());
    const D3DXMATRIX& eye = *Camera()->GetWorldMatrix();
    const D3DXVECTOR3 d = at - Row(eye, 3);
    const D3DXVECTOR3 axis = Row(eye, 2);
    const float depth = D3DXVec3Dot(&d, &axis);
    // The camera looks along +y, so screen right is -x.
    EXPECT_NEAR(at.x - 20 * depth * PixelScale(), ball->moves[0].x, 1e-3f);
    EXPECT_NEAR(at.y, ball->moves[0].y, 1e-3f);
}

TEST_F(MouseEditingTest, screenAlignedAndCursorFollowingDragsMoveInScreenTerms)
{
    Make();
    // Screen-aligned: scaled by the object's z, y grows upwards.
    const D3DXVECTOR3 at(32, 20, 20);
    auto* aligned = new CBall(OBJTYPE_PARTICLESYSTEM, at, 1 | 4);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(Centre(), 8, 5));
    Send(WM_LBUTTONUP, 0, Offset(Centre(), 8, 5));
    ASSERT_EQ(1u, aligned->moves.size());
    const float k = at.z * PixelScale();
    EXPECT_NEAR(at.x + 8 * k, aligned->moves[0].x, 1e-4f);
    EXPECT_NEAR(at.y - 5 * k, aligned->moves[0].y, 1e-4f);
    delete aligned;

    // Cursor-following, chosen by the edit flags alone (camera windows use
    // it): to the client point itself. The probe claims no type that the
    // program would take it for and cast to.
    auto* follower = new CBall(OBJTYPE_PARTICLESYSTEM, at, 1 | 8);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{123, 45});
    ASSERT_EQ(1u, follower->moves.size());
    EXPECT_EQ(D3DXVECTOR2(123, 45), follower->moves[0]);
}

TEST_F(MouseEditingTest, aRightDragInsideALeftDragTurnsAndRaisesThenTheMoveGoesOnFromThere)
{
    Make();
    const D3DXVECTOR3 at(32, 20, 20);
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, at, 1 | 2);
    const POINT c = Centre();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, c);
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(c, 4, 0));
    ASSERT_EQ(1u, ball->moves.size());
    const D3DXVECTOR2 moved = ball->moves[0];

    platform::MenuService::ClearHistory();
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Offset(c, 4, 0));
    // The right press belongs to the drag, not to the menu.
    EXPECT_TRUE(platform::MenuService::History().empty());
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Offset(c, 24, -10));
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Offset(c, 14, -10));
    const float k = 18.0f * PixelScale();
    ASSERT_EQ(2u, ball->turns.size());
    EXPECT_NEAR(-0.2f, ball->turns[0].first, 1e-6f);
    EXPECT_NEAR(10 * k, ball->turns[0].second, 1e-5f);
    EXPECT_NEAR(0.1f, ball->turns[1].first, 1e-6f);
    EXPECT_NEAR(0.0f, ball->turns[1].second, 1e-6f);
    EXPECT_EQ(1u, ball->moves.size());

    // From the release on, the move starts again at the turned object.
    Send(WM_RBUTTONUP, MK_LBUTTON, Offset(c, 14, -10));
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(c, 19, -10));
    ASSERT_EQ(2u, ball->moves.size());
    EXPECT_NEAR(moved.x - 5 * k, ball->moves[1].x, 1e-4f);
    EXPECT_NEAR(moved.y, ball->moves[1].y, 1e-4f);
}

// The board held before the eyes is turned and pushed by a right drag on its
// own; anywhere else the right press opens the command menu.
TEST_F(MouseEditingTest, aRightDragOnTheHeldBoardTurnsItWithoutTheMenuAndEndsAtTheRelease)
{
    Make();
    auto* board = new CBall(OBJTYPE_HELDMAP, D3DXVECTOR3(32, 20, 20), 7);
    const POINT c = Centre();
    platform::MenuService::ClearHistory();
    Send(WM_RBUTTONDOWN, MK_RBUTTON, c);
    EXPECT_TRUE(platform::MenuService::History().empty()) << "the press on the board opened the menu";
    Send(WM_MOUSEMOVE, MK_RBUTTON, Offset(c, 20, -10));
    ASSERT_EQ(1u, board->turns.size());
    EXPECT_NEAR(-0.2f, board->turns[0].first, 1e-6f);
    EXPECT_GT(board->turns[0].second, 0.0f) << "an upward drag pushes the board away";
    EXPECT_TRUE(board->moves.empty()) << "a right drag does not slide the board";
    Send(WM_RBUTTONUP, 0, Offset(c, 20, -10));
    EXPECT_TRUE(platform::MenuService::History().empty());
    Send(WM_MOUSEMOVE, 0, Offset(c, 40, 0));
    EXPECT_EQ(1u, board->turns.size()) << "the drag went on after the release";
    EXPECT_TRUE(board->moves.empty());

    // Beside the board the right press is the menu's, as before.
    Send(WM_RBUTTONDOWN, MK_RBUTTON, POINT{2, 2});
    EXPECT_EQ(1u, platform::MenuService::History().size());
}

TEST_F(MouseEditingTest, aRightDragNeedsItsEditFlagAndAMiddleButtonKeepsTheRightPressOut)
{
    Make();
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 1);
    const POINT c = Centre();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, c);
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, c);
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Offset(c, 10, 0));
    EXPECT_TRUE(ball->turns.empty());
    EXPECT_EQ(1u, ball->moves.size());
    Send(WM_LBUTTONUP, 0, c);
    delete ball;

    auto* turner = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 3);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, c);
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, c);
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Offset(c, 10, 0));
    EXPECT_TRUE(turner->turns.empty());
}

TEST_F(MouseEditingTest, clearingTheSelectionOrDeletingTheObjectEndsTheDrag)
{
    Make();
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 3);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    ASSERT_EQ(ball, CGameObject::GetSelected());
    CGameObject::SetSelected(nullptr);
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(Centre(), 10, 10));
    EXPECT_TRUE(ball->moves.empty());
    Send(WM_LBUTTONUP, 0, Centre());

    // An aircraft is dragged without being selected; deleting it must not
    // leave the drag holding it.
    auto* aircraft = new CBall(OBJTYPE_DRONEAIRCRAFT, D3DXVECTOR3(32, 10, 20), 3);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    ASSERT_EQ(aircraft, m_app->GetDraggedObject());
    delete aircraft;
    Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Centre());
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Offset(Centre(), 10, 10));
    Send(WM_RBUTTONUP, MK_LBUTTON, Centre());
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(Centre(), 20, 10));
    Send(WM_LBUTTONUP, 0, Centre());
    EXPECT_EQ(nullptr, m_app->GetDraggedObject());
}

TEST_F(MouseEditingTest, theMouseIsCapturedFromThePressToTheRelease)
{
    Make();
    new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    EXPECT_EQ(m_app->GetHwnd(), GetCapture());
    Send(WM_LBUTTONUP, 0, Centre());
    EXPECT_EQ(nullptr, GetCapture());

    // A scripted camera transition takes the press without picking.
    CGameObject::SetSelected(nullptr);
    Camera()->SetMode(2, nullptr);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    EXPECT_EQ(m_app->GetHwnd(), GetCapture());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    Send(WM_LBUTTONUP, 0, Centre());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MouseEditingTest, aStreetIsClickedAsAStreetAndADraggedOneMeetsTheOthersAnewAtTheRelease)
{
    Make();
    const D3DXVECTOR2 a0(20, 30), a1(44, 30), b0(32, 20), b1(32, 44);
    auto* street = new CStreet(&a0, &a1, 2.0f);
    auto* crossing = new CStreet(&b0, &b1, 2.0f);
    CStreet::ComputeAllIntersections();
    CStreet::RebuildAll();
    ASSERT_EQ(1, street->GetIntersectionCount());
    // From above a point of the street away from the crossing.
    Look(D3DXVECTOR3(25, 29.99f, 15), D3DXVECTOR3(25, 30, 0));

    // Low resolution: a left click puts a photo-op on the piece, and a right
    // click selects the street.
    Camera()->SetViewMode(CCamera::kViewModeLowResolution);
    Click(Centre());
    EXPECT_EQ(street, CGameObject::GetSelected());
    const int piece = street->FindSubMesh(street->GetPickAlong());
    ASSERT_LE(0, piece);
    EXPECT_NE(nullptr, street->GetSubMeshes()[piece].pPhotoOp);
    CGameObject::SetSelected(nullptr);
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Centre());
    Send(WM_RBUTTONUP, 0, Centre());
    EXPECT_EQ(street, CGameObject::GetSelected());

    // The normal view drags it; the crossings come back with the release.
    Camera()->SetViewMode(0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre());
    ASSERT_EQ(street, m_app->GetDraggedObject());
    Send(WM_MOUSEMOVE, MK_LBUTTON, Offset(Centre(), 0, 6));
    EXPECT_EQ(0, street->GetIntersectionCount());
    Send(WM_LBUTTONUP, 0, Offset(Centre(), 0, 6));
    EXPECT_EQ(1, street->GetIntersectionCount());
    EXPECT_EQ(1, crossing->GetIntersectionCount());
}

TEST_F(MouseEditingTest, aClickOnABuildingReachesTheFaceUnderTheCursor)
{
    Make();
    buildingtest::AtlasFolder atlas;
    atlas.Write();
    BldgDesc desc;
    desc.Xdim = 10, desc.Ydim = 6, desc.Stories = 1, desc.GrndFloorHeight = 4;
    desc.XdoorRepeat = 5, desc.YdoorRepeat = 3;
    desc.ComputeHeights();
    auto* building = new CBuilding(32, 30, desc);
    // Straight down at the roof.
    Look(D3DXVECTOR3(32, 29.99f, 25), D3DXVECTOR3(32, 30, 0));
    constexpr int kRoof = 4;

    // In the low-resolution view a left click puts a photo-op on the roof
    // and a second one takes it off again.
    Camera()->SetViewMode(CCamera::kViewModeLowResolution);
    Click(Centre());
    EXPECT_EQ(building, CGameObject::GetSelected());
    ASSERT_EQ(kRoof, building->GetLastPickedFace());
    EXPECT_NE(nullptr, building->GetFacePhotoOp(kRoof));
    Click(Centre());
    EXPECT_EQ(nullptr, building->GetFacePhotoOp(kRoof));

    // A right click selects it and opens no menu, but the building's
    // dialog with its Intelligence page alone, the roof having no photo-op.
    CGameObject::SetSelected(nullptr);
    platform::MenuService::ClearHistory();
    Send(WM_RBUTTONDOWN, MK_RBUTTON, Centre());
    EXPECT_EQ(building, CGameObject::GetSelected());
    EXPECT_TRUE(platform::MenuService::History().empty());
    ASSERT_TRUE(CBuildingPropertiesDialog::IsOpenFor(building));
    ASSERT_EQ(1, CBuildingPropertiesDialog::GetTabBar()->count());
    EXPECT_EQ("Intelligence", CBuildingPropertiesDialog::GetTabBar()->tabText(0));
    // Switching the view mode closes it; in the normal view a left click
    // opens it on "Structure".
    SendMessage(m_app->GetHwnd(), WM_COMMAND, cmd::kLowResolution, 0);
    EXPECT_EQ(nullptr, CBuildingPropertiesDialog::GetDialog());
    ASSERT_EQ(0, Camera()->GetViewMode());
    Click(Centre());
    ASSERT_TRUE(CBuildingPropertiesDialog::IsOpenFor(building));
    ASSERT_EQ(4, CBuildingPropertiesDialog::GetTabBar()->count());
    EXPECT_TRUE(CBuildingPropertiesDialog::GetPage(CBuildingPropertiesDialog::kStructure)->isVisible());
    CGameObject::DeleteIfAlive(building);
    EXPECT_EQ(nullptr, CBuildingPropertiesDialog::GetDialog());
}

// The middle click.

TEST_F(MouseEditingTest, aMiddleClickAtTheSkyGivesFreeLookAndBelowTheGroundDoesNothing)
{
    Make();
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    EXPECT_EQ(kModeFree, Camera()->GetMode());
    EXPECT_EQ(nullptr, Camera()->GetTarget());
    EXPECT_EQ(0, Camera()->GetMoveState());
    Send(WM_MBUTTONUP, 0, Centre());
    EXPECT_EQ(nullptr, GetCapture());

    Look(D3DXVECTOR3(32, 2, -3), D3DXVECTOR3(32, 40, -3));
    new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, -3));
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(MouseEditingTest, aMiddleClickOnTheGroundOrbitsThePointWhereThePickRayMeetsIt)
{
    Make();
    // Looking down at 45 degrees from 20 above the ground.
    const D3DXVECTOR3 eye(32, 10, 20);
    Look(eye, D3DXVECTOR3(32, 30, 0));
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    EXPECT_EQ(nullptr, Camera()->GetTarget());
    EXPECT_EQ(1, Camera()->GetMoveState());
    // Unit steps along the ray: the look point lies within a step of the
    // true crossing, on the ground.
    const D3DXVECTOR3 look = Row(*Camera()->GetPivotMatrix(), 3);
    EXPECT_NEAR(30.0f, look.y, 0.75f);
    EXPECT_FLOAT_EQ(0.0f, look.z);
    ExpectNear(look, *Camera()->GetGlideEnd());
    // The pivot looks from the point back at the camera.
    D3DXVECTOR3 back = eye - look;
    D3DXVec3Normalize(&back, &back);
    ExpectNear(back, Row(*Camera()->GetPivotMatrix(), 2));
    // The line of sight's first point under the ground.
    EXPECT_LT(Camera()->GetGlideStart()->z, 0.0f);
    EXPECT_GT(Camera()->GetGlideStart()->z, -1.0f);
}

TEST_F(MouseEditingTest, aMiddleClickOnAnObjectOrbitsItButNotACameraAndAStreetOnlyGivesItsGround)
{
    Make();
    const D3DXVECTOR3 eye(32, 10, 20);
    Look(eye, D3DXVECTOR3(32, 30, 0));
    auto* ball = new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 10));
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    Send(WM_MBUTTONUP, 0, Centre());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    EXPECT_EQ(ball, Camera()->GetTarget());
    EXPECT_EQ(ball, CGameObject::GetSelected());
    ExpectNear(D3DXVECTOR3(32, 20, 10), Row(*Camera()->GetPivotMatrix(), 3));
    delete ball;

    Camera()->SetMode(kModeFlywheel, nullptr);
    CGameObject::SetSelected(nullptr);
    auto* camera = new CBall(OBJTYPE_CAMERA, D3DXVECTOR3(32, 20, 10));
    Camera()->SetMoveState(0);
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    Send(WM_MBUTTONUP, 0, Centre());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    EXPECT_EQ(nullptr, CGameObject::GetSelected());
    EXPECT_EQ(0, Camera()->GetMoveState());
    delete camera;

    auto* street = new CBall(OBJTYPE_STREET, D3DXVECTOR3(32, 20, 10));
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    EXPECT_EQ(nullptr, Camera()->GetTarget());
    EXPECT_EQ(street, CGameObject::GetSelected());
    EXPECT_FLOAT_EQ(0.0f, Row(*Camera()->GetPivotMatrix(), 3).z);
}

TEST_F(MouseEditingTest, anAnimatedFigureIsOrbitedAtItsMiddleAndAClickOpensItsProperties)
{
    scenetest::AnimatedMeshFolder folder;
    folder.WriteBarRecord("Bar");
    Make();
    Look(D3DXVECTOR3(32, 10, 20), D3DXVECTOR3(32, 30, 0));
    const D3DXVECTOR3 feet(32, 20, 10);
    CGenericAnimatedMesh* figure = CGenericAnimatedMesh::Create(&feet, CAnimatedMeshProperties::GetByName("Bar", 0));
    ASSERT_NE(nullptr, figure);
    const float radius = figure->GetAnimatedMesh()->GetScaledRadius();
    ASSERT_GT(radius, 0.1f);

    // Its origin is at its feet: the camera orbits a point its radius up.
    Send(WM_MBUTTONDOWN, MK_MBUTTON, Centre());
    Send(WM_MBUTTONUP, 0, Centre());
    EXPECT_EQ(kModeOrbit, Camera()->GetMode());
    EXPECT_EQ(figure, Camera()->GetTarget());
    ExpectNear(feet + D3DXVECTOR3(0, 0, radius), Row(*Camera()->GetPivotMatrix(), 3));
    ExpectNear(D3DXVECTOR3(0, 0, radius), *Camera()->GetTargetOffset());

    Camera()->SetMode(kModeFlywheel, nullptr);
    CGameObject::SetSelected(nullptr);
    Click(Centre());
    EXPECT_EQ(figure, CGameObject::GetSelected());
    EXPECT_EQ(figure, GetAnimatedMeshPropertiesObject());
    // The figures go before their records.
    CAnimatedMeshObject::DeleteAll();
    EXPECT_EQ(nullptr, GetAnimatedMeshPropertiesObject());
}

// The double click.

TEST_F(MouseEditingTest, aDoubleClickPutsTheCameraOnTheSelectionByItsKind)
{
    struct Case {
        OBJECTTYPE type;
        int nMode;
    };
    const Case cases[] = {{OBJTYPE_CONVOYVEHICLE, kModeInside}, {OBJTYPE_DYNAMICCONVOYVEHICLE, kModeInside},
                          {OBJTYPE_WHEELCHAIR, kModeInside},    {OBJTYPE_MESHOBJECT, kModeFree},
                          {OBJTYPE_CLOUD, kModeFree},           {OBJTYPE_WAYPOINT, kModeFree}};
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Camera()->SetMode(kModeFlywheel, nullptr);
        Camera()->SetTargetOffset(1, 2, 3);
        auto* ball = new CBall(c.type, D3DXVECTOR3(10, 12, 3));
        // Heading along +y: x forward becomes the camera's view.
        D3DXMATRIX world;
        D3DXMatrixRotationZ(&world, 1.5707964f);
        world._41 = 10;
        world._42 = 12;
        world._43 = 3;
        *ball->GetWorldMatrix() = world;
        CGameObject::SetSelected(ball);
        DoubleClick(Centre());
        EXPECT_EQ(c.nMode, Camera()->GetMode());
        EXPECT_EQ(ball, Camera()->GetTarget());
        ExpectNear(D3DXVECTOR3(0, 0, 0), *Camera()->GetTargetOffset());
        const D3DXMATRIX& m = *Camera()->GetWorldMatrix();
        ExpectNear(Row(world, 1), Row(m, 0));
        ExpectNear(Row(world, 2), Row(m, 1));
        ExpectNear(Row(world, 0), Row(m, 2));
        ExpectNear(Row(world, 3), Row(m, 3));
        Camera()->SetMode(kModeFlywheel, nullptr);
        delete ball;
    }
}

TEST_F(MouseEditingTest, aDoubleClickTakesALightsFrameAndAimsAtABuildingsReferencePoint)
{
    Make();
    auto* light = new CBall(OBJTYPE_LIGHT, D3DXVECTOR3(5, 6, 7));
    D3DXMATRIX lightFrame;
    D3DXMatrixRotationYawPitchRoll(&lightFrame, 0.3f, 0.4f, 0.5f);
    lightFrame._41 = 5;
    lightFrame._42 = 6;
    lightFrame._43 = 7;
    *light->GetWorldMatrix() = lightFrame;
    CGameObject::SetSelected(light);
    DoubleClick(Centre());
    EXPECT_EQ(kModeFree, Camera()->GetMode());
    EXPECT_EQ(0, std::memcmp(&lightFrame, Camera()->GetWorldMatrix(), sizeof lightFrame));

    const D3DXVECTOR3 eye(32, 2, 20);
    Look(eye, D3DXVECTOR3(32, 40, 20));
    auto* building = new CBall(OBJTYPE_BUILDING, D3DXVECTOR3(30, 30, 0));
    building->SetReference(D3DXVECTOR3(31, 32, 4));
    CGameObject::SetSelected(building);
    DoubleClick(Centre());
    EXPECT_EQ(kModeFree, Camera()->GetMode());
    EXPECT_EQ(building, Camera()->GetTarget());
    ExpectNear(D3DXVECTOR3(1, 2, 4), *Camera()->GetTargetOffset());
    // At the reference point, looking at the ground below the old eye.
    D3DXMATRIX expected;
    const D3DXVECTOR3 aim(31, 32, 4), ground(eye.x, eye.y, 0);
    BuildLookMatrix(&expected, &aim, &ground);
    for (int row = 0; row < 4; ++row)
        ExpectNear(Row(expected, row), Row(*Camera()->GetWorldMatrix(), row));
}

TEST_F(MouseEditingTest, aDoubleClickOnAStreetAPhotoOrACameraDoesNothingNotEvenTheCursor)
{
    Make();
    const OBJECTTYPE types[] = {OBJTYPE_STREET, OBJTYPE_SNAPSHOT, OBJTYPE_CAMERA};
    const D3DXMATRIX before = *Camera()->GetWorldMatrix();
    for (OBJECTTYPE type : types) {
        SCOPED_TRACE(type);
        auto* ball = new CBall(type, D3DXVECTOR3(10, 12, 3));
        CGameObject::SetSelected(ball);
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        DoubleClick(Centre());
        EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
        EXPECT_EQ(nullptr, Camera()->GetTarget());
        EXPECT_EQ(0, std::memcmp(&before, Camera()->GetWorldMatrix(), sizeof before));
        EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), GetCursor());
        delete ball;
    }
    // Without a selection only the cursor is updated.
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    DoubleClick(Centre());
    EXPECT_EQ(kModeFlywheel, Camera()->GetMode());
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
}

// The cursor.

TEST_F(MouseEditingTest, theCursorShowsWhatTheMouseDoes)
{
    Make();
    PointerOverTheFramedView();
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const POINT c = Centre();
    Send(WM_MOUSEMOVE, 0, c);
    EXPECT_EQ(arrow, GetCursor());

    new CBall(OBJTYPE_MESHOBJECT, D3DXVECTOR3(32, 20, 20), 1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, c);
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEALL), GetCursor());
    // The middle button hides it, whatever else goes on.
    Send(WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON, c);
    EXPECT_EQ(nullptr, GetCursor());
    Send(WM_MOUSEMOVE, MK_LBUTTON, c);
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEALL), GetCursor());
    Send(WM_LBUTTONUP, 0, c);
    EXPECT_EQ(arrow, GetCursor());

    // Free look steers with the mouse.
    Camera()->SetMode(kModeFree, nullptr);
    Send(WM_MOUSEMOVE, 0, c);
    EXPECT_EQ(nullptr, GetCursor());
    // Away from the main window it is the arrow.
    SetCursorPos(-5000, -5000);
    Send(WM_MOUSEMOVE, 0, c);
    EXPECT_EQ(arrow, GetCursor());
}

TEST_F(MouseEditingTest, theHandShowsWhileACameraWindowIsDraggedByItsEdge)
{
    Make();
    PointerOverTheFramedView();
    auto* window = new CCamera(CCamera::kKindWindow, kModeFlywheel);
    const FRECT& rc = *window->GetViewport();
    ASSERT_LT(rc.left, rc.right);
    // Deep inside: the window moves; on its left band: its edge.
    const POINT inside{int((rc.left + rc.right) / 2), int((rc.top + rc.bottom) / 2)};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ASSERT_EQ(window, m_app->GetDraggedObject());
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEALL), GetCursor());
    Send(WM_LBUTTONUP, 0, inside);

    const POINT edge{int(rc.left) + 1, inside.y};
    Send(WM_LBUTTONDOWN, MK_LBUTTON, edge);
    ASSERT_EQ(window, m_app->GetDraggedObject());
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), GetCursor());
    Send(WM_LBUTTONUP, 0, edge);
}

} // namespace
