// A waypoint: one point of a mission's route. It holds a ground position,
// the height of the route above the ground there (metres), the formation and
// tolerances a flight keeps from there on, flags that switch events at the
// waypoint, and an optional search area. Its world matrix is the route's
// frame at the waypoint, set by the mission's geometry update.
//
// A waypoint belongs to one mission from construction to destruction and
// links itself into that mission's chain. Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

class CMission;
class CShadowVolume;

class CWaypoint : public CGameObject {
public:
    // Flag bits; the low 16 are saved with the mission.
    static constexpr DWORD kFlagHugTerrain = 0x1;
    static constexpr DWORD kFlagSearchArea = 0x2;
    static constexpr DWORD kFlagLeaveAircraft = 0x4;
    static constexpr DWORD kFlagHidden = 0x8;
    static constexpr DWORD kFlagLaunchMissile = 0x10;
    static constexpr DWORD kFlagFireBullets = 0x20;
    // The routed figures' animation from here on: 0 walk, 0x1000 run.
    static constexpr DWORD kFlagAnimationMask = 0xF000;
    static constexpr DWORD kFlagRun = 0x1000;
    static constexpr DWORD kSavedFlags = 0xFFFF;
    // Run time only: a leg next to this waypoint has covered grid units.
    static constexpr DWORD kFlagCovered = 0x80000000;

    // Formation types.
    static constexpr int kFormationFront = 0;
    static constexpr int kFormationArray = 1;
    static constexpr int kFormationFlock = 2;
    static constexpr int kFormationDefilade = 3;

    // Placed at a ground point, as a planner click does: inserted after the
    // selected waypoint of the same mission (else appended), selected, and
    // given the previous waypoint's height, formation and tolerances.
    CWaypoint(float x, float y, CMission* pMission);
    // Read from a mission file: every missing or unreadable attribute is 0.
    CWaypoint(CXmlDocument* pDoc, XMLNODE element, CMission* pMission);
    ~CWaypoint() override;

    CMission* GetMission() const { return m_pMission; }
    // The chain (not the scene-object list).
    CWaypoint* GetPrevious() const { return m_pPrevious; }
    CWaypoint* GetNext() const { return m_pNext; }
    int GetIndex() const;
    bool IsFirst() const { return m_pPrevious == nullptr; }
    float GetDistance() const { return m_fDistance; }
    int GetFormationType() const { return m_nFormationType; }
    float GetFormationSpacing() const { return m_fFormationSpacing; } // metres
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    bool IsVisible() const { return (m_dwFlags & kFlagHidden) == 0; }
    D3DXVECTOR2 GetCoordinates() const { return D3DXVECTOR2(m_fXcoord, m_fYcoord); }
    float GetMetersAboveTerrain() const { return m_fMetersAboveTerrain; }
    float GetRollAngle() const { return m_fRollAngle; }
    // The tolerances in grid units.
    float GetDistanceTolerance() const;
    float GetAltitudeTolerance() const;
    float GetSpacingTolerance() const;
    // Grid units.
    D3DXVECTOR2 GetSearchAreaSize() const { return m_vSearchAreaSize; }

    // The edited values in the units the properties dialog shows: metres
    // and radians. Setting them changes nothing else; the dialog rebuilds
    // the route and marks the mission as each edit needs.
    float GetDistanceToleranceMeters() const { return m_fDistanceTolerance; }
    float GetAltitudeToleranceMeters() const { return m_fAltitudeTolerance; }
    float GetSpacingToleranceMeters() const { return m_fSpacingTolerance; }
    void SetMetersAboveTerrain(float fMeters) { m_fMetersAboveTerrain = fMeters; }
    void SetFormationType(int nType) { m_nFormationType = nType; }
    void SetFormationSpacing(float fMeters) { m_fFormationSpacing = fMeters; }
    void SetDistanceTolerance(float fMeters) { m_fDistanceTolerance = fMeters; }
    void SetAltitudeTolerance(float fMeters) { m_fAltitudeTolerance = fMeters; }
    void SetSpacingTolerance(float fMeters) { m_fSpacingTolerance = fMeters; }
    void SetRollAngle(float fRadians) { m_fRollAngle = fRadians; }
    // Every other waypoint of the mission takes this one's height,
    // formation, tolerances and "Hug terrain" bit, and nothing else.
    void ApplyToAllWaypoints();
    // A tolerance may not exceed what it is a tolerance of: the height
    // tolerance is lowered to the height, the lane tolerance to the spacing.
    // True when either was lowered.
    bool LowerTolerances();

    // Appends the "Waypoint" element of a mission file.
    void Save(CXmlDocument* pDoc, XMLNODE parent) const;

    // Edits; each rebuilds the mission's route and marks it modified.
    void MoveTo(float x, float y) override;
    // Raises by dz grid units; in a CAS mission also rolls by fAngle.
    void RotateAndRaise(float fAngle, float fDz) override;
    // Left-drag moves, right-drag rotates and raises.
    int GetEditFlags() override { return 3; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    // The world matrix lowered to the ground: where a course gate stands.
    void GetGateMatrix(D3DXMATRIX* pOut);
    // Whether this course gate, drawn, has its posts or banner, each grown by
    // fMargin on every side, on the straight line from `from` to `to`.
    bool GateMeets(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float fMargin);
    // Where the tops of the gate's two posts stand: on a slope the gate
    // leans with the ground.
    void GetPostTops(D3DXVECTOR3 tops[2]);
    // The alpha of the normal, selected and covered materials.
    void SetAlpha(float fAlpha);
    float GetAlpha() { return GetMaterial()->Diffuse.a; }
    static bool GetHideWaypoints() { return s_bHideWaypoints; }
    // Returns the previous value.
    static bool SetHideWaypoints(bool bHide);
    static int GetWaypointCount() { return s_nWaypointCount; }

    OBJECTTYPE GetType() override { return OBJTYPE_WAYPOINT; }
    // The mission's file name.
    int GetName(char* buf, int size) override;

    // The 3-D presence: outside the racing game a flat wedge along the route
    // with a soft ground shadow and, with the search area on, a yellow band
    // round it; in the racing game a course gate.
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    void DrawMarker(IDirect3DDevice9* pDevice);
    void DrawGate(IDirect3DDevice9* pDevice);
    // The band round the search area, one grid unit wide inside its edge;
    // none without the search-area flag.
    HRESULT RebuildSearchAreaVertexBuffer(IDirect3DDevice9* pDevice);
    int GetSearchAreaVertexCount() const { return m_pSearchAreaVB ? m_nSearchAreaVertexCount : 0; }
    // Grid units; the band follows at the next rebuild.
    void SetSearchAreaSize(const D3DXVECTOR2& size) { m_vSearchAreaSize = size; }
    // What the stencil shadow is cast from: the marker outside the racing
    // game, the gate in it.
    IDirect3DVertexBuffer9* GetShadowVertexBuffer(int nSource) override;
    IDirect3DIndexBuffer9* GetShadowIndexBuffer(int nSource) override;
    CShadowVolume* GetShadowVolume() const { return m_pShadowVolume; }

    // The "Mission properties" dialog, one at a time: opened on this
    // waypoint, or moved to it when open.
    void ShowPropertiesDialog(HWND hParent);
    static bool IsPropertiesDialogOpen();
    static void ClosePropertiesDialog();
    // Refreshes the visible waypoint page when it shows this waypoint.
    void RefreshPropertiesPages();
    // The same, only when the page shows another place, height, frame or
    // route distance than the waypoint has now: the route's geometry is
    // updated at every map drawing too, and a page refreshed each time
    // would send the camera to it again and again.
    void RefreshPropertiesPagesIfStale();

    // The planner map: the pixel of the last map drawing, the symbol there,
    // and the hit test against it.
    void UpdateMapPixel(const int size[2], const float view[4]);
    POINT GetMapPixel() const { return m_ptMap; }
    void DrawMapSymbol(QPainter* pPainter);
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;

private:
    friend class CMission; // keeps the chain links, distance and frame

    void CommonConstructorLogic();
    void CopyFromPrevious();
    void TakePlannerDefaults();
    void Read(CXmlDocument* pDoc, XMLNODE element);
    void RestoreIfDeviceExists();
    void RouteChanged();
    float GroundZ() const;
    const D3DMATERIAL9* MarkerMaterial();
    void SetMarkerTransform(IDirect3DDevice9* pDevice);
    void DrawMarkerGeometry(IDirect3DDevice9* pDevice, const D3DMATERIAL9* pMaterial);
    void DrawSearchArea(IDirect3DDevice9* pDevice);
    void DrawGroundShadow(IDirect3DDevice9* pDevice);
    HRESULT CreateSharedDeviceObjects(IDirect3DDevice9* pDevice);
    void CreateShadowVolume();
    static void ReleaseSharedDeviceObjects();

    D3DMATERIAL9 m_SelectedMaterial;
    D3DMATERIAL9 m_CoveredMaterial;
    CMission* m_pMission = nullptr;
    CWaypoint* m_pPrevious = nullptr;
    CWaypoint* m_pNext = nullptr;
    float m_fXcoord = 0;
    float m_fYcoord = 0;
    float m_fDistance = 0;
    float m_fDistanceTolerance = 0; // metres, as the other tolerances
    float m_fMetersAboveTerrain = 0;
    float m_fAltitudeTolerance = 0;
    int m_nFormationType = 0;
    float m_fFormationSpacing = 0;
    float m_fSpacingTolerance = 0;
    float m_fRollAngle = 0; // radians
    D3DXVECTOR2 m_vSearchAreaSize;
    POINT m_ptMap{-1000, -1000};
    DWORD m_dwFlags = 0;
    IDirect3DVertexBuffer9* m_pSearchAreaVB = nullptr;
    int m_nSearchAreaVertexCount = 0;
    CShadowVolume* m_pShadowVolume = nullptr;

    static int s_nWaypointCount;
    static bool s_bHideWaypoints;
    static IDirect3DVertexBuffer9* s_pMarkerVB;
    static IDirect3DIndexBuffer9* s_pMarkerIB;
    static IDirect3DTexture9* s_pShadowTexture;
    static IDirect3DTexture9* s_pGateTexture;
    static IDirect3DVertexBuffer9* s_pShadowVB;
    static IDirect3DVertexBuffer9* s_pGateVB;
    static IDirect3DIndexBuffer9* s_pGateIB;
};
