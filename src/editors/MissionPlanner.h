// The mission planner: the authoring window beside the 3-D view. It shows
// the terrain's map image with the roads layer ANDed over it and every scene
// object's map icon, and places, drags, turns and deletes objects with its
// tools. There is at most one planner, reached through Get(); destroying it
// deletes every object of the editable scene classes.
//
// The window itself is a Qt widget (PlannerWindow.h) that hands its events
// to the handlers here; other components reach the planner through its
// handle with the application messages of AppMessages.h.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/Windows.h"

#include <QImage>

#include <string>

class QPainter;
class CGameObject;
class CInfoWindow;
class CPlannerWindow;
class CTerrainEditor;

class CMissionPlanner {
public:
    // Tools (command ids).
    static constexpr int kToolWaypoint = 103;
    static constexpr int kToolLook = 104;
    static constexpr int kToolCloud = 111;
    static constexpr int kToolRFSource = 190;
    static constexpr int kToolMesh = 264;
    static constexpr int kToolStreet = 360;
    static constexpr int kToolBomb = 384;
    static constexpr int kToolBuilding = 389;
    static constexpr int kToolPhotoOp = 399;
    static constexpr int kToolAnimatedMesh = 494;
    static constexpr int kToolLight = 551;
    static constexpr int kToolTree = 937;
    static constexpr int kToolSelect = 40030;
    static constexpr int kToolZoomIn = 40031;
    static constexpr int kToolZoomOut = 40032;
    // Other commands.
    static constexpr int kCmdDelete = 105;
    static constexpr int kCmdSave = 106;
    static constexpr int kCmdNew = 107;
    static constexpr int kCmdShowRoads = 108;
    static constexpr int kCmdShowMissionLocation = 109;
    static constexpr int kCmdNothing = 110;
    static constexpr int kCmdOpen = 112;
    static constexpr int kCmdProperties = 188;
    static constexpr int kCmdFlyFromHere = 216;
    static constexpr int kCmdShowCameraLocation = 271;
    static constexpr int kCmdAssignMission = 278;
    static constexpr int kCmdCloseMission = 279;
    static constexpr int kCmdSaveAs = 280;
    static constexpr int kCmdEditTerrain = 312;
    static constexpr int kCmdFollow = 372;
    static constexpr int kCmdConvoyRouting = 375;
    static constexpr int kCmdCloneBuildings = 431;
    static constexpr int kCmdEditOptions = 440;
    // GetCommandState's bits.
    static constexpr int kStateEnabled = 0x1;
    static constexpr int kStateChecked = 0x2;
    // What RefreshFor's callers pass: a flight changed the mission's
    // location, or the camera moved.
    static constexpr int kRefreshMissionLocation = 109;
    static constexpr int kRefreshCameraLocation = 271;

    // Destroys an existing planner first. A terrain path loads that
    // terrain's mission, map and roads layer; without one the scenario's.
    // A path without '.' or a map that does not load ends the process:
    // whoever opens a terrain while the program runs checks its map first
    // (AcceptTerrainMap).
    static CMissionPlanner* Create(HWND hOwner, const char* pszTerrainPath, bool bShow);
    static void Destroy();
    static CMissionPlanner* Get() { return s_pPlanner; }
    // The scenario's missions alone, for a scene start without a planner
    // window; one that fails to load is dropped without a message.
    static void LoadScenarioMissions();
    static void Enable(bool bEnable);
    static void Show(bool bShow);
    static void RefreshIfDue();
    static void Refresh();
    static void RefreshFor(int nWhat);
    static void MarkMissionModified();
    // The title again, for a mission marked or saved elsewhere.
    static void RefreshTitle();
    static HWND GetHwnd();
    static HWND GetTerrainEditorHwnd();
    static bool GetShowCameraLocation() { return s_bShowCameraLocation; }
    static bool GetShowMissionLocation() { return s_bShowMissionLocation; }
    static bool GetCloneBuildings() { return s_bCloneBuildings; }
    // Empty when there is no planner.
    static std::string GetMapPath();
    static double GetNextRefreshTime() { return s_fNextRefreshTime; }

    // The window's procedure, for the application messages sent to it.
    static LRESULT StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Tools, title, toolbar and commands.
    void SelectTool(int nTool);
    int GetTool() const { return m_nTool; }
    static const char* GetToolName(int nTool);
    void UpdateTitle();
    std::string GetTitle() const;
    void UpdateToolbar();
    int GetCommandState(int nCommand) const;
    // A command from an accelerator is ignored while it is disabled.
    void OnCommand(int nCommand, bool bFromAccelerator);
    void SaveCurrentMission();
    // The menu of the last right click with the select tool: 189 when
    // something was hit, else 258.
    int GetContextMenuId() const { return m_nLastContextMenu; }

    // The view.
    void Layout(int nWidth, int nHeight);
    void Paint(QPainter* pTarget);
    void CentreOn(int nBitmapX, int nBitmapY);
    void Scroll(bool bVertical, int nRequest, int nThumb);
    float GetZoom() const { return m_fZoom; }
    POINT GetScroll() const { return {m_nScrollX, m_nScrollY}; }
    QSize GetVisible() const { return {m_nVisibleWidth, m_nVisibleHeight}; }
    POINT GetDestOffset() const { return {m_nOffsetX, m_nOffsetY}; }
    QSize GetDestSize() const { return {m_nDestWidth, m_nDestHeight}; }
    RECT GetMapArea() const { return m_rcMap; }
    QSize GetBitmapSize() const { return m_Map.size(); }
    bool IsBarShown(bool bVertical) const;
    bool HasRoadsLayer() const { return !m_Roads.isNull(); }
    bool GetShowRoads() const { return m_bShowRoads; }
    // Grid units of the map area's left, top, right and bottom edges.
    const int* GetWorldRect() const { return m_WorldRect; }

    // Client pixels to bitmap pixels and to the world (grid units, z the
    // ground there).
    D3DXVECTOR2 ClientToBitmap(int x, int y) const;
    D3DXVECTOR3 ClientToWorld(int x, int y) const;
    bool IsOnMap(int x, int y) const;
    const D3DXVECTOR3& GetClickPoint() const { return m_vClickPoint; }

    // Mouse, in client pixels.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnMouseMove(WPARAM buttons, int x, int y);
    void OnMouseLeave();
    void OnRButtonDown(int x, int y);
    void OnRButtonUp();
    void OnMouseWheel(int nDelta);
    bool IsDragging() const { return m_bDragging; }
    bool IsRotating() const { return m_bRotateMode; }
    void CreateStreet();
    void CreateBuilding();
    void DeleteSelected();

    // Status bar parts 0 to 2 and the rollover name.
    std::string GetStatusText(int nPart) const;
    const char* GetRolloverText() const;

    CPlannerWindow* GetWindow() const { return m_pWindow; }
    CTerrainEditor* GetTerrainEditor() const { return m_pTerrainEditor; }
    bool IsTerrainEditorShown() const;
    void ShowTerrainEditor(bool bShow);

private:
    CMissionPlanner(HWND hOwner, const char* pszTerrainPath, bool bShow);
    ~CMissionPlanner();
    CMissionPlanner(const CMissionPlanner&) = delete;
    CMissionPlanner& operator=(const CMissionPlanner&) = delete;

    static void LoadMissions(const char* pszTerrainPath);
    void LoadMap(const char* pszTerrainPath);
    void CreateMapOverlay();
    static void DeleteEditableObjects();

    void Repaint();
    void UpdateViewTransform();
    void DrawObjects(QPainter* pPainter);
    void DrawDragOutline(QPainter* pPainter);
    void ShowToolName();
    void SetToolCursor();
    void ShowCoordinates(int x, int y);
    void ShowRolloverName(WPARAM buttons, int x, int y);
    void DragTo(int x, int y);
    void Zoom(bool bIn, int x, int y);
    void ApplyTool(int x, int y);
    void CommonFinish(CGameObject* pObject);
    void AddWaypoint();
    void AddLight();
    void SelectAt(int x, int y, bool bWithWorldPoint);
    void ShowProperties();
    void AssignMission();
    void FollowTo(const D3DXVECTOR3& point) const;
    void FollowItem(CGameObject* pObject) const;
    bool PlacementPoint(WPARAM wParam, D3DXVECTOR3* pAt) const;
    bool IsZoomInLimit(int nDivisor) const;
    bool IsWholeImageShown() const;

public:
    // The creation dialogs' answers.
    LRESULT OnMeshChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnimatedMeshChosen(WPARAM wParam, LPARAM lParam);
    void OnCloudCreated(LPARAM lParam);

private:
    static CMissionPlanner* s_pPlanner;
    static bool s_bShowMissionLocation;
    static bool s_bShowCameraLocation;
    static bool s_bCloneBuildings;
    static double s_fNextRefreshTime;

    HWND m_hOwner;
    CPlannerWindow* m_pWindow = nullptr;
    CInfoWindow* m_pRollover = nullptr;
    CTerrainEditor* m_pTerrainEditor = nullptr;
    bool m_bTrackingLeave = false;
    bool m_bThumbPaused = false;

    int m_nClientWidth = 0, m_nClientHeight = 0;
    RECT m_rcMap{0, 0, 0, 0};
    int m_nMapWidth = 0, m_nMapHeight = 0;

    float m_fZoom = 1.0f;
    int m_nScrollX = 0, m_nScrollY = 0;
    int m_nVisibleWidth = 0, m_nVisibleHeight = 0;
    int m_nOffsetX = 0, m_nOffsetY = 0;
    int m_nDestWidth = 0, m_nDestHeight = 0;
    int m_WorldRect[4] = {0, 0, 0, 0};

    QImage m_Map;
    std::string m_strMapPath;
    QImage m_Roads;
    bool m_bShowRoads = false;
    QImage m_BackBuffer;

    bool m_bDragging = false;
    bool m_bRotateMode = false;
    POINT m_ptSavedCursor{0, 0};
    POINT m_ptLastMouse{0, 0};
    bool m_bStreetDrag = false;
    bool m_bBuildingDrag = false;
    POINT m_ptDragStart{0, 0};
    POINT m_ptDragEnd{0, 0};

    int m_nTool = kToolLook;
    D3DXVECTOR3 m_vClickPoint{0, 0, 0};
    int m_nLastContextMenu = 0;
    std::string m_strStatus[3];
};
