// The planner's life: construction from a terrain path or the scenario,
// destruction with the editable scene, the class-wide entry points and the
// application messages sent to its window.
#include "editors/MissionPlanner.h"

#include "aircraft/Flight.h"
#include "aircraft/Snapshot.h"
#include "app/controls/InfoWindow.h"
#include "app/input/UserControls.h"
#include "app/script/Scenario.h"
#include "app/services/AppMessages.h"
#include "app/services/CleanEnd.h"
#include "app/services/Timer.h"
#include "buildings/Building.h"
#include "editors/PlannerMap.h"
#include "editors/PlannerPlace.h"
#include "editors/PlannerWindow.h"
#include "editors/SceneSchema.h"
#include "editors/TerrainEditor.h"
#include "editors/TerrainEditorWindow.h"
#include "environment/Cloud.h"
#include "environment/Explosion.h"
#include "environment/Light.h"
#include "environment/Tree.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "mission/RFSource.h"
#include "platform/fs/Path.h"
#include "platform/win/Bitmap.h"
#include "platform/win/DialogProc.h"
#include "platform/win/DropFiles.h"
#include "platform/win/FramePlace.h"
#include "platform/win/MessageBox.h"
#include "platform/win/OpeningWindows.h"
#include "platform/win/OwnedWindows.h"
#include "platform/win/OwnerAbove.h"
#include "platform/win/PictureFile.h"
#include "platform/win/Process.h"
#include "platform/win/ResourceIcon.h"
#include "platform/win/ShownText.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Window.h"
#include "routing/DijkstraNetwork.h"
#include "routing/PathFollower.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/meshes/MeshObject.h"
#include "view/MapOverlay.h"
#include "wheelchair/AppleTree.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

const char kCaption[] = "CMissionPlanner::CMissionPlanner()";
constexpr int kIconCourse = 336;
constexpr int kIconMission = 349;
constexpr int kIconWheelchair = 597;

// The path with its last '.' and everything after it replaced.
std::string ReplaceExtension(const std::string& path, const char* pszWith)
{
    return path.substr(0, path.rfind('.')) + pszWith;
}

QImage LoadBitmap(const std::string& path) { return platform::ReadPictureFile(path); }

// A mission that does not load is dropped without a message.
void LoadOrDiscard(const std::string& path)
{
    auto* mission = new CMission(path.c_str());
    if (*mission->GetErrorText())
        delete mission;
}

[[noreturn]] void Fail(const std::string& text)
{
    MessageBox(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
    MarkCleanEnd();
    ExitProcess(1);
}

int IconForGameMode(int nMode)
{
    if (nMode == 0)
        return kIconCourse;
    return nMode == 4 ? kIconWheelchair : kIconMission;
}

// Beside the main window where the screen has room, else over the view clear
// of its read-outs; placed before it shows, by the frame it will stand in: a
// window manager places a window shown without a place of its own itself.
void PlaceBesideOwner(QWidget* pWindow, const QWidget* pOwner)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect owner, view;
    if (pOwner) {
        owner = QRect(platform::FrameTopLeft(pOwner), platform::FrameSize(pOwner));
        view = QRect(pOwner->mapToGlobal(QPoint(0, 0)), pOwner->size());
    }
    platform::PlaceFrameTopLeft(pWindow, planner::PlaceBesideMainView(screen->availableGeometry(), owner, view,
                                                                      platform::FrameSize(pWindow)));
}

} // namespace

CMissionPlanner* CMissionPlanner::s_pPlanner = nullptr;
bool CMissionPlanner::s_bShowMissionLocation = false;
bool CMissionPlanner::s_bShowCameraLocation = false;
bool CMissionPlanner::s_bCloneBuildings = true;
double CMissionPlanner::s_fNextRefreshTime = 0;

CMissionPlanner* CMissionPlanner::Create(HWND hOwner, const char* pszTerrainPath, bool bShow)
{
    Destroy();
    s_pPlanner = new CMissionPlanner(hOwner, pszTerrainPath, bShow);
    return s_pPlanner;
}

void CMissionPlanner::Destroy()
{
    // The objects deleted with the planner refresh it as they go: they must
    // find no planner any more.
    CSceneSchema::Destroy();
    CMissionPlanner* planner = s_pPlanner;
    s_pPlanner = nullptr;
    delete planner;
}

CMissionPlanner::CMissionPlanner(HWND hOwner, const char* pszTerrainPath, bool bShow) : m_hOwner(hOwner)
{
    if (pszTerrainPath && !std::strchr(pszTerrainPath, '.'))
        Fail("Argument path is not a valid terrain file name");
    LoadMissions(pszTerrainPath);
    LoadMap(pszTerrainPath);
    CreateMapOverlay();

    m_pWindow = new CPlannerWindow(this);
    m_pWindow->setWindowTitle("Mission Planner");
    const QIcon icon = platform::ResourceIcon(IconForGameMode(CGameObject::GetGameMode()));
    if (!icon.isNull())
        m_pWindow->setWindowIcon(icon);
    // This planner is not the current one until its constructor returns, so
    // its own window's handle, not GetHwnd's.
    const HWND hWnd = platform::HandleFromWidget(m_pWindow);
    platform::SetDialogProc(hWnd, StaticWindowProc);
    DragAcceptFiles(hWnd, TRUE);
    m_pRollover = new CInfoWindow(hWnd, 0);
    m_pTerrainEditor = new CTerrainEditor(hWnd);
    ShowToolName();
    UpdateToolbar();

    // The client area fits the map image, then grows by the two bars, as
    // far as the screen's work area holds it (the map scrolls beyond); the
    // window sits beside the main window, or at the screen's top right.
    const int toolbar = m_pWindow->PlaceToolbar(m_Map.width());
    const int status = m_pWindow->PlaceStatusBar(m_Map.width(), m_Map.height());
    m_pWindow->resize(m_Map.width(), m_Map.height() + toolbar + status);
    platform::FitForOpening(m_pWindow);
    PlaceBesideOwner(m_pWindow, platform::WidgetFromHandle(m_hOwner));
    Layout(m_pWindow->width(), m_pWindow->height());
    // Where the screen has no room beside the main window the planner lies
    // over it: as the owner's own window it stays above it rather than
    // opening hidden under it.
    platform::KeepAboveOwner(m_pWindow, platform::WidgetFromHandle(hOwner));
    if (bShow) {
        m_pWindow->setAttribute(Qt::WA_ShowWithoutActivating);
        // Not before its owner: a window manager takes the planner on as the
        // owner's own only when it already knows the owner, and keeps it
        // above it from then on whatever the timing; the scene's start shows
        // it once the main window is shown (Show).
        const QWidget* owner = platform::WidgetFromHandle(m_hOwner);
        if (!owner || owner->isVisible())
            m_pWindow->show();
    }
    UpdateTitle();
}

void CMissionPlanner::LoadMissions(const char* pszTerrainPath)
{
    if (pszTerrainPath)
        LoadOrDiscard(ReplaceExtension(pszTerrainPath, ".mis"));
    else
        LoadScenarioMissions();
    if (CMission::GetMissionCount() == 0)
        new CMission();
}

void CMissionPlanner::LoadMap(const char* pszTerrainPath)
{
    char name[MAX_PATH] = "Map file missing";
    if (pszTerrainPath)
        m_strMapPath = PlannerMapPath(pszTerrainPath);
    else
        m_strMapPath = CScenario::GetMapName(name) ? name : "Map file missing";
    // At the start there is no scene to keep yet; a terrain opened later had
    // its map checked before it replaced anything (AcceptTerrainMap).
    std::string reason;
    m_Map = ReadPlannerMap(m_strMapPath, &reason);
    if (m_Map.isNull())
        Fail(MapFailureText(m_strMapPath, reason));
    m_Map = m_Map.convertToFormat(QImage::Format_RGB32);

    std::string roads;
    if (pszTerrainPath)
        roads = ReplaceExtension(m_strMapPath, "Lines.bmp");
    else if (CScenario::GetOverlayName(name))
        roads = name;
    if (!roads.empty())
        m_Roads = LoadBitmap(roads).convertToFormat(QImage::Format_RGB32);
    m_bShowRoads = !m_Roads.isNull();
}

// The view's map overlay shows this map image, its arrows placed by the
// terrain open now; the overlay goes with the planner, so another terrain's
// planner makes its own.
void CMissionPlanner::CreateMapOverlay()
{
    delete CMapOverlay::GetMapOverlay();
    BITMAP bitmap{};
    bitmap.bmWidth = m_Map.width();
    bitmap.bmHeight = m_Map.height();
    bitmap.bmPlanes = 1;
    bitmap.bmBitsPixel = 24;
    bitmap.bmWidthBytes = (m_Map.width() * 3 + 3) & ~3;
    new CMapOverlay(&bitmap, m_strMapPath.c_str());
}

CMissionPlanner::~CMissionPlanner()
{
    // The dialogs opened from the planner or its terrain editor end through
    // their own close paths while both still stand.
    platform::CloseOwnedWindows(m_pWindow);
    delete m_pRollover;
    delete m_pTerrainEditor;
    m_pTerrainEditor = nullptr;
    delete CMapOverlay::GetMapOverlay();
    // No longer the current planner: its own window's handle.
    platform::SetDialogProc(platform::HandleFromWidget(m_pWindow), nullptr);
    delete m_pWindow;
    m_pWindow = nullptr;
    // A thumb held as the planner goes is let go with it.
    if (m_bThumbPaused) {
        m_bThumbPaused = false;
        CTimer::StartMaster();
    }
    DeleteEditableObjects();
}

void CMissionPlanner::DeleteEditableObjects()
{
    CSnapshot::DeleteAll();
    CFlight::DeleteAll();
    CPathFollower::DeleteAll();
    CRoadsideBomb::DeleteAll();
    CAnimatedMeshObject::DeleteAll();
    CExplosion::DeleteAll();
    CLight::DeleteAll();
    CStreet::DeleteAll();
    CDijkstraNetwork::DeleteAllThreatClouds();
    CBuilding::DeleteAll();
    CMission::DeleteAll(-1);
    CMeshObject::DeleteAll();
    CPhotoOp::DeleteAll();
    CCloud::DeleteAll();
    CRFSource::DeleteAll();
    CAppleTree::DeleteAll();
    CTree::DeleteAll();
}

HWND CMissionPlanner::GetHwnd()
{
    return s_pPlanner && s_pPlanner->m_pWindow ? platform::HandleFromWidget(s_pPlanner->m_pWindow) : nullptr;
}

HWND CMissionPlanner::GetTerrainEditorHwnd()
{
    return s_pPlanner && s_pPlanner->m_pTerrainEditor ? s_pPlanner->m_pTerrainEditor->GetHwnd() : nullptr;
}

bool CMissionPlanner::IsTerrainEditorShown() const { return m_pTerrainEditor && m_pTerrainEditor->IsVisible(); }

// The terrain editor fills the client area over the map, or gives it back.
void CMissionPlanner::ShowTerrainEditor(bool bShow)
{
    if (!m_pTerrainEditor)
        return;
    m_pTerrainEditor->Show(bShow);
    if (bShow)
        m_pTerrainEditor->GetWindow()->setFocus();
    else
        m_pWindow->setFocus();
    Layout(m_pWindow->width(), m_pWindow->height());
    UpdateTitle();
}

std::string CMissionPlanner::GetMapPath() { return s_pPlanner ? s_pPlanner->m_strMapPath : std::string(); }

void CMissionPlanner::Enable(bool bEnable)
{
    if (!s_pPlanner)
        return;
    s_pPlanner->m_pWindow->setEnabled(bEnable);
    if (bEnable)
        s_pPlanner->m_pWindow->setFocus();
}

void CMissionPlanner::Show(bool bShow)
{
    if (!s_pPlanner)
        return;
    // Placed again before it shows: the main window may have moved since.
    if (bShow)
        PlaceBesideOwner(s_pPlanner->m_pWindow, platform::WidgetFromHandle(s_pPlanner->m_hOwner));
    s_pPlanner->m_pWindow->setVisible(bShow);
    if (bShow)
        s_pPlanner->m_pWindow->raise();
}

void CMissionPlanner::Refresh()
{
    if (!s_pPlanner)
        return;
    s_pPlanner->UpdateToolbar();
    s_pPlanner->Repaint();
    s_pPlanner->UpdateTitle();
}

void CMissionPlanner::RefreshFor(int nWhat)
{
    if (!s_pPlanner)
        return;
    if (nWhat == 0 || (nWhat == kRefreshMissionLocation && s_bShowMissionLocation) ||
        (nWhat == kRefreshCameraLocation && s_bShowCameraLocation))
        s_pPlanner->Repaint();
}

void CMissionPlanner::RefreshIfDue()
{
    if (!s_pPlanner || double(CGameObject::GetTime()) < s_fNextRefreshTime)
        return;
    if ((CFlight::AnyFlights() && s_bShowMissionLocation) || s_bShowCameraLocation)
        s_pPlanner->Repaint();
}

void CMissionPlanner::MarkMissionModified()
{
    if (CMission* mission = CMission::GetCurrentMission())
        mission->SetModified(true);
    RefreshTitle();
}

void CMissionPlanner::RefreshTitle()
{
    if (s_pPlanner)
        s_pPlanner->UpdateTitle();
}

std::string CMissionPlanner::GetTitle() const
{
    if (IsTerrainEditorShown())
        return "Terrain Editor";
    const int mode = CGameObject::GetGameMode();
    std::string title = mode >= 1 && mode <= 3 ? "Mission Planner - " : "Course Editor - ";
    const CMission* mission = CMission::GetCurrentMission();
    if (!mission)
        return title + "No mission open";
    title += mission->GetFileName();
    if (mission->IsModified())
        title += "*";
    return title;
}

void CMissionPlanner::UpdateTitle() { m_pWindow->setWindowTitle(platform::ShownText(GetTitle())); }

LRESULT CMissionPlanner::StaticWindowProc(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_pPlanner ? s_pPlanner->WindowProc(uMsg, wParam, lParam) : 0;
}

LRESULT CMissionPlanner::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COMMAND:
        // The user's command counts against the idle time as a key would.
        CUserControls::OnUserCommand();
        OnCommand(LOWORD(wParam), HIWORD(wParam) == 1);
        return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE: CTimer::StopMaster(); return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE: CTimer::StartMaster(); return 0;
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(wParam);
        char path[MAX_PATH];
        const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i)
            if (DragQueryFile(drop, i, path, sizeof path))
                CMission::Open(GetHwnd(), path);
        DragFinish(drop);
        return 0;
    }
    case WM_APP_TERRAIN_EDITOR_CLOSED: ShowTerrainEditor(false); return 0;
    case WM_APP_STATIC_CLOUD_CREATED:
    case WM_APP_PLUME_CREATED: OnCloudCreated(lParam); return 0;
    case WM_APP_MESH_CHOSEN: return OnMeshChosen(wParam, lParam);
    case WM_APP_ANIMATED_MESH_CHOSEN: return OnAnimatedMeshChosen(wParam, lParam);
    default: return 0;
    }
}

void CMissionPlanner::LoadScenarioMissions()
{
    char name[MAX_PATH];
    for (int i = 0; CScenario::GetMissionName(i, name); ++i)
        LoadOrDiscard(name);
}
