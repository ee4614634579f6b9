// The convoy routing window: a street map on which the operator clicks
// crossings to draw a route (each click extends it along the cheapest way
// of the route network), launches the chosen convoy manifest on it, and
// selects, scrubs or extends the existing convoys. With the script editor
// open a launch becomes a script event instead of a convoy.
//
// At most one window exists, reached through the free functions below. Its
// frame is a Qt tool window owned by the window that opened it; a panel of
// buttons and lists sits above the map. Path followers tell it of every
// change with WM_APP_PATH_FOLLOWERS_CHANGED, the manifest editor with
// WM_APP_CONVOYS_CHANGED. A street of its network deleted (a scene load, the
// planner's Delete) rebuilds the network without it and drops the drawn
// route; the last street gone closes the window. Main thread only.
#pragma once

#include "routing/PathSegment.h"
#include "scene/objects/DeletionWatch.h"
#include "view/ScreenRecords.h"

#include "platform/win/WinTypes.h"

#include <vector>

class CConvoyManifest;
class CDijkstraNetwork;
class CInfoWindow;
class CStreet;
class QAbstractButton;
class QComboBox;
class QPainter;
class QWidget;

class CRoutingWindow {
public:
    // The panel's controls.
    static constexpr int kClearPath = 1523;
    static constexpr int kFollowPath = 1402;
    static constexpr int kManifestList = 1562;
    static constexpr int kEdit = 1558;
    static constexpr int kFollowerList = 1559;
    static constexpr int kScrub = 1560;
    static constexpr int kSetPath = 1561;
    // The frame's size when there is nothing to place it by.
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 400;
    // Pixels from a crossing within which the mouse is on it.
    static constexpr int kPickRadius = 10;
    // The drawn route: dashes this long and wide, red and yellow in turn.
    static constexpr int kDashLength = 10;
    static constexpr int kDashWidth = 3;

    static CRoutingWindow* Get() { return s_pWindow; }

    // The controls and the state, for whoever drives the window without a
    // mouse.
    QWidget* GetFrame() const { return m_pFrame; }
    QWidget* GetMap() const { return m_pMap; }
    QWidget* GetPanel() const { return m_pPanel; }
    QAbstractButton* GetButton(int nId) const;
    QComboBox* GetManifestList() const { return m_pManifests; }
    QComboBox* GetFollowerList() const { return m_pFollowers; }
    CDijkstraNetwork* GetNetwork() const { return m_pNetwork; }
    const std::vector<PATHSEGMENT>& GetRoute() const { return m_Route; }
    const FRECT& GetView() const { return m_View; }
    float GetScale() const { return m_fScale; }
    CInfoWindow* GetInfoWindow() const { return m_pInfo; }

    // The map, in the map window's client pixels.
    void ComputeView(int nWidth, int nHeight);
    void PaintMap(QPainter* pPainter, int nWidth, int nHeight);
    void OnMouseMove(int x, int y);
    void OnMouseLeave();
    void OnClick(int x, int y);

    // The panel.
    void OnClearPath();
    void OnFollowPath();
    void OnEdit();
    void OnScrub();
    void OnSetPath();
    void OnFollowerChosen(int nIndex);
    void OnManifestChosen(int nIndex);
    void FillFollowerList();
    void FillManifestList();
    void UpdateButtons();

    // The drawn route as a convoy of the manifest, or as a script event
    // while the script editor is open.
    void LaunchConvoy(CConvoyManifest* pManifest);

    // The frame's own: it lays out its parts.
    void Layout(int nWidth, int nHeight);
    // The frame is going without CloseRoutingWindow (its owner went).
    void OnFrameDestroyed();

    static LRESULT StaticWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // The frame's place (client area, screen coordinates) when the last one
    // closed; empty before.
    static RECT GetRememberedRect() { return s_rcFrame; }
    static void ForgetRememberedRect() { s_rcFrame = RECT{}; }

private:
    friend void OpenRoutingWindow(HWND, CStreet*);
    friend void CloseRoutingWindow();

    CRoutingWindow(HWND hOwner, CStreet* pStreet);
    ~CRoutingWindow();
    CRoutingWindow(const CRoutingWindow&) = delete;
    CRoutingWindow& operator=(const CRoutingWindow&) = delete;

    void BuildPanel();
    void Place();
    void Redraw();
    POINT ToPixel(const D3DXVECTOR2& v) const;
    void ShowRolloverName(int x, int y);
    CConvoyManifest* ChosenManifest() const;
    bool HoldsStreet(const CGameObject* pObject) const;
    void OnStreetDeleted(const CGameObject* pDeleted);

    HWND m_hOwner;
    // The street the network grows from; another when it is deleted.
    CStreet* m_pSeed;
    QWidget* m_pFrame = nullptr;
    QWidget* m_pMap = nullptr;
    QWidget* m_pPanel = nullptr;
    QComboBox* m_pManifests = nullptr;
    QComboBox* m_pFollowers = nullptr;
    CDijkstraNetwork* m_pNetwork = nullptr;
    std::vector<PATHSEGMENT> m_Route;
    CInfoWindow* m_pInfo = nullptr;
    FRECT m_View;
    float m_fScale = 1.0f;
    bool m_bTracking = false;
    CDeletionWatch m_streetsGone{[this](const CGameObject* pDeleted) { OnStreetDeleted(pDeleted); }};

    static CRoutingWindow* s_pWindow;
    static RECT s_rcFrame;
};

// Opens the window on the network of the street's connected streets unless
// one is open.
void OpenRoutingWindow(HWND hOwner, CStreet* pStreet);
void CloseRoutingWindow();
bool IsRoutingWindowOpen();
// The frame, or null when closed.
HWND GetRoutingWindowHandle();

// Draws the route from pFrom to pTo in red and yellow dashes, continuing the
// pattern from *pfPhase (pixels drawn so far), which it advances, so that
// the dashes run on round corners.
void DrawRouteDashes(QPainter* pPainter, const POINT& from, const POINT& to, float* pfPhase);
