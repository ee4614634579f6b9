// Flights: a group of unmanned aircraft carried along one mission route.
//
// A flight holds the group's virtual leader, a distance along the route
// that advances at the standard aircraft speed on the flight's own timer,
// so a flight can run at a speed multiplier and all flights can be paused
// while the rest of the simulation goes on. Its aircraft are its children
// and fly relative to the route frames and formation data it provides each
// step. A flight ends itself at the end of a route that does not loop, at
// its stop distance, or when an aircraft finds no place on the route.
//
// Scripted flights have no timer: the scenario script places them by time.
// The flight manager, a modeless dialog, launches flights and lists them.
// Main thread only.
#pragma once

#include "scene/objects/GameObject.h"

class CCrosshairs;
class CLight;
class QPainter;
class CMission;
class CTimer;
class CWaypoint;
struct ALTITUDEBUFFER;

class CFlight : public CGameObject {
public:
    // The standard aircraft speed along a route, metres per second.
    static constexpr float kStandardSpeed = 30.87f;
    // The longest step of flight time flown at once; a longer frame is
    // flown in equal steps no longer, at most this many.
    static constexpr float kLongestStep = 1.0f;
    static constexpr int kMostSteps = 3600;
    static constexpr int kBiddingNone = 0;
    static constexpr int kBiddingExtremes = 1;
    static constexpr int kBiddingAll = 2;

    // A flight launched from the flight manager or by the mission analysis;
    // distances in grid units, the stop distance 0 for none.
    CFlight(CMission* pMission, int bPermutations, int bFormationLock, int bIndependent, int nBiddingMode,
            float fStartDistance, float fStopDistance, float fSpeedMultiplier);
    // The flight of an aircraft leaving pOld on a communications orbit.
    CFlight(CFlight* pOld, CMission* pOrbitMission);
    // A scripted flight, placed by SetTimeOffset.
    explicit CFlight(CMission* pMission);
    ~CFlight() override;

    // The list of flights.
    static void DeleteAll();
    static CFlight* GetFirstFlight() { return s_pHead; }
    static CFlight* GetFlightList() { return s_pHead; }
    CFlight* GetNext() const { return m_pNextFlight; }
    static int GetCount() { return s_nCount; }
    static bool AnyFlights() { return s_nCount > 0; }
    // Pausing holds every flight with a timer; the first such flight tells
    // whether flights are paused.
    static bool IsPaused();
    static void TogglePause();
    static void SetFirstFlightMatrix(const D3DXMATRIX* pMatrix);
    // Draws every flight's aircraft symbol on the planner's map; view holds
    // the map's world rectangle (left, top, right, bottom), size its pixels.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);
    // How far along its route a flight of the mission starts, so that no
    // slot of the formation lies before the route's start.
    static float GetFormationDepth(const CMission* pMission);

    int GetSerialNumber() const { return m_nSerialNumber; }
    float GetDistance() const { return static_cast<float>(m_dDistance); }
    double GetExactDistance() const { return m_dDistance; }
    // The distance the flight's aircraft agreed on by bidding.
    void SetDistance(double dDistance) { m_dDistance = dDistance; }
    CMission* GetMission() const { return m_pMission; }
    bool IsOrbitMission() const;
    // Adds the flight's result to the flight results.
    void AddResult();

    // What the aircraft read each step.
    CTimer* GetTimer() const { return m_pTimer; }
    float GetTimerReading() const { return m_fLastTime; }
    float GetLastStep() const { return m_fLastStep; }
    // Whether the last step ended the frame (a long frame is flown in
    // several), for what is done once a frame.
    bool EndsTheFrame() const { return m_bFrameEnds; }
    float GetSpeedMultiplier() const { return m_fSpeedMultiplier; }
    float GetStartDistance() const { return m_fStartDistance; }
    float GetStopDistance() const { return m_fStopDistance; }
    // 0 one grid unit behind the distance, 1 at it, 2 one grid unit ahead.
    const D3DXMATRIX* GetRouteMatrix(int n) const { return &m_matRoute[n]; }
    float GetHeightAboveTerrain() const { return m_fHeightAboveTerrain; }
    int GetFormationType() const { return m_nFormationType; }
    float GetFormationSpacing() const { return m_fFormationSpacing; }
    float GetDistanceTolerance() const { return m_fDistanceTolerance; }
    float GetAltitudeTolerance() const { return m_fAltitudeTolerance; }
    float GetSpacingTolerance() const { return m_fSpacingTolerance; }
    CWaypoint* GetCurrentWaypoint() const { return m_pCurrentWaypoint; }
    int GetPermutations() const { return m_bPermutations; }
    int GetFormationLock() const { return m_bFormationLock; }
    int GetIndependent() const { return m_bIndependent; }
    int GetAnalysis() const { return m_bAnalysis; }
    void SetAnalysis(int bAnalysis) { m_bAnalysis = bAnalysis; }
    int GetBiddingMode() const { return m_nBiddingMode; }
    int IsScripted() const { return m_bScripted; }
    CCrosshairs* GetVirtualLeaderCross() const { return m_pCross; }
    CLight* GetLight() const { return m_pLight; }

    // The flight manager: a modeless dialog with a launch page and a page of
    // the flights in the air. Opening does nothing while it is open.
    static void OpenFlightManager(CWaypoint* pStartWaypoint);
    // The selected page while the flight manager is open, else null.
    static HWND GetFlightManagerPage();
    static void CloseFlightManager();
    // Refills the flights page when it exists.
    static void RefreshFlightsList();
    // Lists the missions anew on the launch page when it exists: a mission
    // was saved, opened or closed.
    static void RefreshMissionList();
    // The mission analysis: a flight of the current mission's aircraft is
    // stepped along the whole route a grid unit at a time, with no time
    // passing, and the violations chosen in the "Analyze mission" dialog
    // are written into the mission's coverage. Opening the dialog does
    // nothing while it or the flight manager is open.
    static void OpenAnalyzeMissionDialog();
    static HWND GetAnalyzeMissionDialog();
    static void AnalyzeMission();
    // One grid unit of the analysis; false once the route is done.
    bool AnalyzeStep();

    // Scene-object operations.
    // True inside the symbol's box where the map last drew it.
    bool HitTest(const POINT* pPixel, const D3DXVECTOR2* pWorldPoint) override;
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override {}
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_FLIGHT; }
    void InvalidateDeviceObjects() override {}
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9*) override { return S_OK; }
    void SetTimeOffset(float fSeconds) override;

private:
    // One step of the flight to the flight time t; false when the flight
    // has ended and is deleted.
    bool Advance(float t);
    void CommonConstruction(CMission* pMission);
    void CreateTimer();
    void FillAltitudeWindow(ALTITUDEBUFFER* pBuffer) const;
    void CreateAircraft(const ALTITUDEBUFFER* pBuffer);
    // False when the distance, or a grid unit either side, is off the route.
    bool QueryRoute();
    void CopyFormationData();
    // False when an aircraft found no place and the flight must end.
    bool UpdateMembers();
    // True when the flight sent an aircraft away and was deleted with it.
    bool CheckSecondaryMissions();
    void End();
    void DrawSymbol(QPainter* pPainter, const int size[2], const float view[4]);

    CFlight* m_pPrevFlight = nullptr;
    CFlight* m_pNextFlight = nullptr;
    int m_nSerialNumber = 0;
    CTimer* m_pTimer = nullptr;
    float m_fLastTime = 0;
    float m_fLastStep = 0;
    bool m_bFrameEnds = true;
    float m_fSpeedMultiplier = 1.0f;
    CMission* m_pMission = nullptr;
    float m_fStartDistance = 0;
    float m_fStopDistance = 0;
    double m_dDistance = 0;
    D3DXMATRIX m_matRoute[3];
    float m_fHeightAboveTerrain = 0;
    int m_nFormationType = 1;
    float m_fFormationSpacing = 10.0f;
    float m_fDistanceTolerance = 1.0f;
    float m_fAltitudeTolerance = 1.0f;
    float m_fSpacingTolerance = 1.0f;
    CWaypoint* m_pCurrentWaypoint = nullptr;
    CWaypoint* m_pPreviousWaypoint = nullptr;
    CCrosshairs* m_pCross = nullptr;
    int m_bPermutations = 0;
    int m_bFormationLock = 1;
    int m_bIndependent = 0;
    int m_bAnalysis = 0;
    int m_nBiddingMode = 0;
    int m_bScripted = 0;
    CLight* m_pLight = nullptr;
    // Where the map symbol was drawn, in map pixels; none before the first.
    RECT m_rcHit{-1, -1, -1, -1};

    static CFlight* s_pHead;
    static CFlight* s_pTail;
    static int s_nCount;
    static int s_nSerialCounter;
};
