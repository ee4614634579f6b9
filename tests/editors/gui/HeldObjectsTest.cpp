// Windows and objects that keep the program's objects without owning them,
// against every way the planner, the scene schema and the loaders delete
// such an object while it is kept: what keeps it drops it, builds itself
// anew or closes, and goes on working without ever reaching the deleted
// object (the sanitizer build fails the row that does). One table for what
// windows and objects keep for as long as they are open, one for what the
// scene schema keeps from one mouse event to the next.
#include "editors/PlannerFixture.h"

#include "aircraft/Flight.h"
#include "aircraft/FlightManagerDialog.h"
#include "aircraft/LaunchPage.h"
#include "app/shell/SceneFile.h"
#include "editors/SceneSchema.h"
#include "environment/Light.h"
#include "environment/LightingLightPage.h"
#include "environment/LightingManager.h"
#include "environment/Tree.h"
#include "environment/TreeDialog.h"
#include "mission/MissionPropertiesDialog.h"
#include "mission/PhotoOp.h"
#include "mission/PhotoOpDialog.h"
#include "mission/RFSource.h"
#include "mission/RFSourceDialog.h"
#include "platform/win/CursorShape.h"
#include "platform/win/Menu.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Window.h"
#include "routing/ConvoyDialogs.h"
#include "routing/ConvoyManifest.h"
#include "routing/DijkstraNetwork.h"
#include "routing/LaunchConvoyDialog.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/RoadsideBombDialog.h"
#include "routing/RoutingWindow.h"
#include "routing/ScriptEditor.h"
#include "routing/Street.h"
#include "routing/StreetPropertiesDialog.h"
#include "routing/ThreatCloudDialog.h"
#include "view/Camera.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace plannertest;

// The planner's Delete is also the main window's "Delete object", which
// hands the command to the planner.
enum class Way { kCloseMission, kPlannerDelete, kSchemaDelete, kSceneLoad, kPlannerCloses, kScriptOpens };

const char* WayName(Way way)
{
    switch (way) {
    case Way::kCloseMission: return "the planner's Close mission";
    case Way::kPlannerDelete: return "the planner's Delete";
    case Way::kSchemaDelete: return "the schema's right-click Delete";
    case Way::kSceneLoad: return "a scene load";
    case Way::kPlannerCloses: return "the planner closing, as for a new terrain";
    case Way::kScriptOpens: return "the script editor opening";
    }
    return "";
}

struct Holder {
    const char* name;
    std::vector<Way> ways;
    // Makes the object, opens what keeps it, and returns the object.
    std::function<CGameObject*()> hold;
    // After the deletion: what keeps it dropped it and still works.
    std::function<void()> check;
};

class HeldObjectsTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(100, 100, 800, 600);
        m_main->show();
        CGameObject::SetMainWindow(MainHwnd());
    }
    void TearDown() override
    {
        CSceneSchema::Destroy();
        m_held = Qt::NoButton;
        m_route = nullptr;
        // A menu's command left unread must not reach the next row.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        CloseRoutingWindow();
        CThreatCloudDialog::Close();
        CloseConvoyDialogs();
        CPhotoOpDialog::Close();
        CStreetPropertiesDialog::Close();
        CRoadsideBombDialog::Close();
        CMissionPropertiesDialog::Close();
        CRFSourceDialog::Close();
        CTreeDialog::Close();
        CloseLightingManager();
        CFlightManagerDialog::Close();
        CScenario::CloseScriptWindow();
        CScenario::Destroy();
        QApplication::processEvents();
        CRoutingWindow::ForgetRememberedRect();
        CPathFollower::DeleteAll();
        while (CConvoyManifest::GetFirst())
            delete CConvoyManifest::GetFirst();
        PlannerTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
        m_main.reset();
        QApplication::processEvents();
    }

    HWND MainHwnd() const { return platform::HandleFromWidget(m_main.get()); }

    // Each row once for each of its ways, on a fresh planner.
    void RunTable(const std::vector<Holder>& holders)
    {
        for (const Holder& holder : holders) {
            for (Way way : holder.ways) {
                SCOPED_TRACE(std::string(holder.name) + " x " + WayName(way));
                m_planner = Make(64, 64, 200, 200);
                CGameObject* object = holder.hold();
                ASSERT_NE(nullptr, object);
                Delete(object, way);
                holder.check();
                TearDown();
                SetUp();
            }
        }
    }

    // Two streets along x at y = 10 and 20 and two along y at x = 10 and 20,
    // 5 beyond each other: four crossings. The street at y = 10 comes first.
    static CStreet* Crossings()
    {
        CStreet* first = nullptr;
        for (int i = 1; i <= 2; ++i) {
            const D3DXVECTOR2 a(5, 10.0f * float(i)), b(25, 10.0f * float(i));
            auto* street = new CStreet(&a, &b, 2);
            first = first ? first : street;
        }
        for (int i = 1; i <= 2; ++i) {
            const D3DXVECTOR2 a(10.0f * float(i), 5), b(10.0f * float(i), 25);
            new CStreet(&a, &b, 2);
        }
        return first;
    }
    // A convoy route along y = 40, the current mission.
    static CMission* ConvoyRoute()
    {
        auto* mission = new CMission;
        new CWaypoint(10, 40, mission);
        new CWaypoint(50, 40, mission);
        mission->RebuildSpline();
        mission->SetMissionType(CMission::kTypeConvoy);
        CMission::MakeCurrent(mission);
        return mission;
    }
    // A street whose photo-op on its first piece was saved without the
    // street bit in its flags, as a scene file may have it.
    CPhotoOp* StreetPhotoOpWithoutItsBit()
    {
        const std::string path = m_folder.File("photo-op.mob");
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n"
                               "<Street Start=\"5,10\" End=\"25,10\" Width=\"2\"><PhotoOps>"
                               "<PhotoOp SubMesh=\"0\" Flags=\"0\" DistanceThreshold=\"50\"/>"
                               "</PhotoOps></Street>\n</Scene>\n";
        EXPECT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
        CStreet* street = CStreet::GetFirst();
        return street && street->GetSubMeshCount() > 0 ? street->GetSubMeshes()[0].pPhotoOp : nullptr;
    }
    static CConvoyManifest* EmptyManifest()
    {
        auto* manifest = new CConvoyManifest("Column", 1.125f);
        CConvoyManifest::SetCurrent(manifest);
        return manifest;
    }

    void Delete(CGameObject* object, Way way)
    {
        switch (way) {
        case Way::kCloseMission: {
            // The mission itself, or the one of the waypoint.
            auto* waypoint = dynamic_cast<CWaypoint*>(object);
            CMission::MakeCurrent(waypoint ? waypoint->GetMission() : dynamic_cast<CMission*>(object));
            m_planner->OnCommand(CMissionPlanner::kCmdCloseMission, false);
            break;
        }
        case Way::kPlannerDelete:
            CGameObject::SetSelected(object);
            m_planner->OnCommand(CMissionPlanner::kCmdDelete, false);
            break;
        case Way::kSchemaDelete: {
            // A right click on the object while the left button may be
            // down, and "Delete" chosen from its menu.
            D3DXVECTOR3 at;
            object->GetPosition(&at);
            platform::MenuService::QueueChoice(CSceneSchema::kCmdPhotoOpDelete);
            SchemaMouse(QEvent::MouseButtonRelease, Qt::RightButton, m_held, SchemaPixel(at.x, at.y));
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            break;
        }
        case Way::kSceneLoad: {
            const std::string path = m_folder.File("empty.mob");
            std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Scene>\n</Scene>\n";
            ASSERT_TRUE(CSceneFile::Load(path.c_str(), nullptr));
            break;
        }
        case Way::kPlannerCloses:
            CMissionPlanner::Destroy();
            m_planner = nullptr;
            break;
        case Way::kScriptOpens:
            // The scene is set back for the script: flights, clouds and
            // convoys go.
            routingtest::OpenScriptEditor(m_folder);
            break;
        }
        QApplication::processEvents();
    }

    // Compares addresses only: a deleted street is never followed.
    static bool IsStreet(const CStreet* pStreet)
    {
        for (const CStreet* p = CStreet::GetFirst(); p; p = p->GetNextStreet())
            if (p == pStreet)
                return true;
        return false;
    }
    static bool IsMission(const CMission* pMission)
    {
        for (const CMission* p = CMission::GetFirstMission(); p; p = p->GetNext())
            if (p == pMission)
                return true;
        return false;
    }
    // Each street the routing window's network or drawn route keeps is
    // still a street.
    static bool RoutingWindowKeepsOnlyLiveStreets()
    {
        const CRoutingWindow* window = CRoutingWindow::Get();
        std::vector<const CStreet*> kept(window->GetNetwork()->GetStreets().begin(),
                                         window->GetNetwork()->GetStreets().end());
        for (const PATHSEGMENT& segment : window->GetRoute())
            kept.push_back(segment.pStreet);
        return std::all_of(kept.begin(), kept.end(), IsStreet);
    }
    // Clicks the crossings at the world points on the routing window's map,
    // as painted at its size now: a click finds a crossing where it was last
    // drawn, and a window manager may still be sizing the window.
    static void ClickCrossings(const std::vector<D3DXVECTOR2>& points)
    {
        CRoutingWindow* window = CRoutingWindow::Get();
        const QSize size = window->GetMap()->size();
        QImage picture(size, QImage::Format_RGB32);
        QPainter painter(&picture);
        window->PaintMap(&painter, size.width(), size.height());
        for (const D3DXVECTOR2& p : points)
            window->OnClick(int((p.x - window->GetView().left) / window->GetScale()),
                            int((p.y - window->GetView().top) / window->GetScale()));
    }

    // A UAV route down x = 30 through four waypoints, the current mission.
    static CMission* UavRoute()
    {
        auto* mission = new CMission;
        for (float y : {10.0f, 25.0f, 40.0f, 55.0f})
            new CWaypoint(30, y, mission);
        mission->RebuildSpline();
        CMission::MakeCurrent(mission);
        return mission;
    }

    // The schema over the scene, maximised, drawn once in view mode 1: a
    // photo-op is picked by the size of its drawn symbol.
    CSceneSchema* OpenSchema()
    {
        auto* camera = new CCamera;
        CSceneSchema::Create(MainHwnd());
        camera->SetViewMode(CCamera::kViewModeLowResolution);
        CSceneSchema* schema = CSceneSchema::GetSceneSchema();
        if (schema)
            schema->RenderSchemaTexture(m_device.Get());
        return schema;
    }
    // The schema window's client pixel of a world point.
    static QPoint SchemaPixel(float x, float y)
    {
        const CSceneSchema* s = CSceneSchema::GetSceneSchema();
        const QSize client = platform::WidgetFromHandle(s->GetHwnd())->size();
        return QPoint(int(std::lround((x - s->GetView().left) / s->GetView().Width() * float(client.width()))),
                      int(std::lround((y - s->GetView().top) / s->GetView().Height() * float(client.height()))));
    }
    // The mouse on the schema window, with the buttons held after it.
    static void SchemaMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        CSceneSchema* s = CSceneSchema::GetSceneSchema();
        if (!s)
            return;
        QWidget* window = platform::WidgetFromHandle(s->GetHwnd());
        QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }

    std::unique_ptr<QWidget> m_main;
    CMissionPlanner* m_planner = nullptr;
    // The route a row starts flights on, and the buttons the mouse holds.
    CMission* m_route = nullptr;
    Qt::MouseButtons m_held = Qt::NoButton;
};

TEST_F(HeldObjectsTest, nothingThatKeepsAnObjectReachesItAfterItsDeletion)
{
    const std::vector<Holder> holders = {
        {"\"Launch convoy on mission\" listing a convoy route",
         {Way::kCloseMission, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             EmptyManifest();
             CMission* route = ConvoyRoute();
             OpenLaunchConvoyDialog(MainHwnd());
             return route;
         },
         [] {
             CLaunchConvoyDialog* dialog = CLaunchConvoyDialog::Get();
             ASSERT_NE(nullptr, dialog);
             QListWidget* missions = dialog->GetMissionList();
             EXPECT_EQ(0, missions->count()) << "the closed route is no longer offered";
             if (missions->count() > 0)
                 missions->setCurrentRow(0);
             dialog->GetLaunchButton()->click();
             EXPECT_EQ(0, CPathFollower::GetCount());
         }},
        {"the routing window built on the street",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             CStreet* first = Crossings();
             OpenRoutingWindow(MainHwnd(), first);
             ClickCrossings({{10, 10}, {20, 10}});
             return first;
         },
         [] {
             if (!CStreet::GetFirst()) {
                 EXPECT_FALSE(IsRoutingWindowOpen()) << "no street left to route on";
                 return;
             }
             ASSERT_TRUE(IsRoutingWindowOpen());
             EXPECT_TRUE(RoutingWindowKeepsOnlyLiveStreets());
             ClickCrossings({{10, 20}, {20, 20}});
             ASSERT_EQ(1u, CRoutingWindow::Get()->GetRoute().size()) << "a new route on the streets left";
             CRoutingWindow::Get()->LaunchConvoy(EmptyManifest());
             EXPECT_EQ(1, CPathFollower::GetCount());
         }},
        {"the routing window's list of convoys",
         {Way::kScriptOpens, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             CStreet* first = Crossings();
             const PATHSEGMENT route[] = {PATHSEGMENT(first, 0, 1)};
             auto* convoy = new CPathFollower(route, 1, 1, "Column");
             OpenRoutingWindow(MainHwnd(), first);
             return convoy;
         },
         [] {
             if (!IsRoutingWindowOpen())
                 return;
             CRoutingWindow* window = CRoutingWindow::Get();
             EXPECT_EQ(CPathFollower::GetCount(), window->GetFollowerList()->count());
             EXPECT_EQ(nullptr, CPathFollower::GetSelected());
             window->OnFollowerChosen(window->GetFollowerList()->count() - 1);
             window->OnSetPath();
             window->OnScrub();
         }},
        {"\"Threat cloud properties\" opened at the street's crossing",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             CStreet* first = Crossings();
             CThreatCloudDialog::Open(first, 0);
             return first;
         },
         [] {
             EXPECT_EQ(nullptr, CThreatCloudDialog::GetDialog());
             CThreatCloudDialog::Accept();
             EXPECT_EQ(0, CDijkstraNetwork::GetCloudCount());
         }},
        {"a convoy driving along the street",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             CStreet* first = Crossings();
             const std::vector<PATHSEGMENT> route = {PATHSEGMENT(first, 0, 1),
                                                     PATHSEGMENT(first->GetNextStreet()->GetNextStreet(), 0, 1)};
             new CPathFollower(route.data(), int(route.size()), 1, "Column");
             return first;
         },
         [this] {
             for (CPathFollower* p = CPathFollower::GetFirst(); p; p = p->GetNextFollower()) {
                 for (const PATHSEGMENT& segment : p->GetSegments())
                     EXPECT_TRUE(!segment.pStreet || IsStreet(segment.pStreet)) << "a segment on a deleted street";
             }
             // The schema draws every segment along its street.
             const float view[4] = {0, 0, 64, 64};
             const RECT pixels{0, 0, 64, 64};
             CPathFollower::RenderAllSchemas(m_device.Get(), view, &pixels);
         }},
        {"a street piece carrying a photo-op read without its street bit",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* { return StreetPhotoOpWithoutItsBit(); },
         [this] {
             for (CStreet* p = CStreet::GetFirst(); p; p = p->GetNextStreet())
                 EXPECT_EQ(nullptr, p->GetSubMeshes()[0].pPhotoOp) << "the piece forgot its photo-op";
             // The save reads every piece's photo-op; so does the map.
             EXPECT_TRUE(CSceneFile::Save(m_folder.File("saved.mob").c_str()));
             QImage map(64, 64, QImage::Format_RGB32);
             QPainter painter(&map);
             const int size[2] = {64, 64};
             const float view[4] = {0, 0, 64, 64};
             CGameObject::DrawAllOnMap(&painter, size, view);
         }},
        {"the photo-op's properties dialog",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             auto* photoOp = new CPhotoOp(30, 30, 0, 0, 90, 1, 50);
             photoOp->ShowPropertiesDialog();
             return photoOp;
         },
         [] { EXPECT_EQ(nullptr, CPhotoOpDialog::GetPhotoOp()); }},
        {"the street's properties dialog",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             CStreet* first = Crossings();
             first->ShowPropertiesDialog();
             return first;
         },
         [] { EXPECT_EQ(nullptr, CStreetPropertiesDialog::GetStreet()); }},
        {"the roadside bomb's dialog",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             const D3DXVECTOR2 at(30, 30);
             auto* bomb = new CRoadsideBomb(&at, 1, 0);
             bomb->ShowPropertiesDialog(MainHwnd());
             return bomb;
         },
         [] { EXPECT_EQ(nullptr, CRoadsideBombDialog::GetBomb()); }},
        {"the RF source's dialog",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             auto* source = new CRFSource(30, 30, 10, 0);
             source->ShowPropertiesDialog();
             return source;
         },
         [] { EXPECT_EQ(nullptr, CRFSourceDialog::GetSource()); }},
        {"the tree's dialog",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         []() -> CGameObject* {
             const D3DXVECTOR2 at(30, 30);
             auto* tree = new CTree(&at);
             CTree::ShowPropertiesDialog(tree);
             return tree;
         },
         [] { EXPECT_EQ(nullptr, CTreeDialog::GetTree()); }},
        {"the lighting manager's page of the light",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             D3DXMATRIX at;
             D3DXMatrixTranslation(&at, 30, 30, 5);
             auto* light = new CLight(&at, D3DLIGHT_POINT, 0xFFFFFFFF, 20, 0, 0, 0);
             OpenLightingManager(MainHwnd(), light);
             return light;
         },
         [] {
             ASSERT_NE(nullptr, CLightingManager::Get());
             EXPECT_EQ(nullptr, CLightingManager::Get()->GetLightPage()->GetLight());
         }},
        {"the flight manager's launch page on the route",
         {Way::kCloseMission, Way::kPlannerCloses},
         []() -> CGameObject* {
             CMission* route = ConvoyRoute();
             CFlightManagerDialog::Open(route->GetFirstWaypoint());
             return route;
         },
         [] {
             CLaunchPage* page = CFlightManagerDialog::GetLaunchPage();
             ASSERT_NE(nullptr, page);
             const CWaypoint* start = page->GetStartingWaypoint();
             EXPECT_TRUE(!start || IsMission(start->GetMission())) << "a start on the closed route";
             page->Launch();
         }},
        {"the flight manager's launch page starting at the route's second waypoint",
         {Way::kPlannerDelete, Way::kCloseMission},
         [this]() -> CGameObject* {
             m_route = UavRoute();
             CWaypoint* second = m_route->GetWaypoint(1);
             CFlightManagerDialog::Open(second);
             return second;
         },
         [this] {
             CLaunchPage* page = CFlightManagerDialog::GetLaunchPage();
             ASSERT_NE(nullptr, page);
             if (!IsMission(m_route)) {
                 EXPECT_EQ(nullptr, page->GetStartingWaypoint()) << "no mission left to start on";
                 page->GetLaunchButton()->click();
                 EXPECT_EQ(0, CFlight::GetCount());
                 return;
             }
             // The route goes on without the waypoint: the page starts at its
             // beginning, as choosing the mission in the list does, and its
             // arrows walk the waypoints that are left.
             EXPECT_EQ(m_route->GetFirstWaypoint(), page->GetStartingWaypoint()) << "a start on a deleted waypoint";
             EXPECT_EQ(0, page->GetStartIndex()->value());
             QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
             QApplication::sendEvent(page->GetStartIndex(), &up);
             EXPECT_EQ(m_route->GetWaypoint(1), page->GetStartingWaypoint());
         }},
        {"the waypoint's mission properties dialog",
         {Way::kCloseMission, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             CMission* route = ConvoyRoute();
             route->GetFirstWaypoint()->ShowPropertiesDialog(MainHwnd());
             return route;
         },
         [] { EXPECT_EQ(nullptr, CMissionPropertiesDialog::GetWaypoint()); }},
    };
    RunTable(holders);
}

// A suite of its own, run apart from the longer table above.
class SchemaHeldObjectsTest : public HeldObjectsTest {};

TEST_F(SchemaHeldObjectsTest, nothingTheSchemaKeepsBetweenMouseEventsIsReachedAfterItsDeletion)
{
    const std::vector<Holder> holders = {
        {"the photo-op dragged on the schema",
         {Way::kPlannerDelete, Way::kSchemaDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             Crossings();
             auto* photoOp = new CPhotoOp(15, 15, 0, 1.0f, 2.0f, 1.0f, 50.0f);
             if (!OpenSchema())
                 return nullptr;
             m_held = Qt::LeftButton;
             SchemaMouse(QEvent::MouseButtonPress, Qt::LeftButton, m_held, SchemaPixel(15, 15));
             SchemaMouse(QEvent::MouseMove, Qt::NoButton, m_held, SchemaPixel(16, 15));
             EXPECT_EQ(photoOp, CSceneSchema::GetSceneSchema()->GetDraggedPhotoOp());
             return photoOp;
         },
         [] {
             // A scene load and the planner's closing close the schema.
             const CSceneSchema* s = CSceneSchema::GetSceneSchema();
             if (!s)
                 return;
             ASSERT_EQ(0, CPhotoOp::GetCount());
             // The mouse goes on with the button down, then lets it go.
             SchemaMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, SchemaPixel(20, 17));
             EXPECT_EQ(nullptr, s->GetDraggedPhotoOp()) << "the drag outlived its photo-op";
             EXPECT_EQ(nullptr, GetCapture()) << "the schema holds the mouse for a drag that is over";
             SchemaMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, SchemaPixel(20, 17));
             EXPECT_EQ(nullptr, GetCapture());
         }},
        {"the street named by the schema's rollover",
         {Way::kPlannerDelete, Way::kSceneLoad, Way::kPlannerCloses},
         [this]() -> CGameObject* {
             const D3DXVECTOR2 a(5, 30), b(60, 30);
             auto* street = new CStreet(&a, &b, 6, "Elm Street");
             CStreet::RebuildAll();
             if (!OpenSchema())
                 return nullptr;
             SchemaMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, SchemaPixel(30, 30));
             EXPECT_STREQ("Elm Street", CSceneSchema::GetSceneSchema()->GetRolloverText());
             return street;
         },
         [] {
             // A scene load and the planner's closing close the schema.
             const CSceneSchema* s = CSceneSchema::GetSceneSchema();
             if (!s)
                 return;
             EXPECT_STREQ("", s->GetRolloverText()) << "the name of a deleted street";
         }},
    };
    RunTable(holders);
}

} // namespace
