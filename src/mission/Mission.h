// Missions: named, typed routes of waypoints, each kept in its own ".mis"
// file. Flights fly UAV missions (type 0), the close-air-support aircraft CAS
// missions (type 2), convoys and routed figures convoy routes (type 3); an
// aircraft that leaves its flight as a relay flies a communications orbit
// (type 1) made at run time. In the racing game a mission is the course.
//
// The waypoints are resampled into a route of samples at most one grid unit
// apart, each with its route distance and frame, and everything that moves
// along a mission asks the route where it is by distance. Distances and
// positions are grid units; heights stored in waypoints are metres.
//
// All missions live in one list in creation order; one of them is current
// (the one the planner edits). A mission is a scene object but writes
// nothing into scene files. Main thread only.
#pragma once

#include "mission/RouteSample.h"
#include "scene/objects/GameObject.h"

#include <string>
#include <vector>

class CWaypoint;

class CMission : public CGameObject {
public:
    static constexpr int kTypeUav = 0;
    static constexpr int kTypeComOrbit = 1;
    static constexpr int kTypeCas = 2;
    static constexpr int kTypeConvoy = 3;
    // Mission flags: the route closes from the last waypoint to the first.
    static constexpr DWORD kFlagLoop = 0x1;
    // ProjectOntoRoute's results.
    static constexpr int kProjectNoRoute = 1;
    static constexpr int kProjectPastEnd = 2;
    static constexpr int kProjectBeforeStart = 4;

    // A new empty UAV mission named "NewMission<n>.mis"; it becomes current.
    CMission();
    // Loads a mission file. On failure the mission has no waypoints and
    // carries the error text; the caller deletes it.
    explicit CMission(const char* pszPath);
    // A communications orbit ahead of pAt for an aircraft leaving its flight
    // at the leg starting with pTemplate.
    CMission(const CWaypoint* pTemplate, const D3DXMATRIX* pAt);
    ~CMission() override;
    // Deletes, without asking, every mission whose type's bit (1 << Type) is
    // in the mask; -1 deletes them all.
    static void DeleteAll(int nTypeMask);

    // The list and the current mission.
    static int GetMissionCount() { return s_nMissionCount; }
    static CMission* GetFirstMission() { return s_pFirstMission; }
    // The next mission of the list (not the next scene object).
    CMission* GetNext() const { return m_pNextMission; }
    // Compared without regard to case or to the kind of slash.
    static CMission* FindByPath(const char* pszPath);
    static CMission* GetCurrentMission() { return s_pCurrentMission; }
    static void MakeCurrent(CMission* pMission);

    int GetMissionType() const { return m_nType; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    bool IsLoop() const { return (m_dwFlags & kFlagLoop) != 0; }
    int GetAircraftCount() const { return m_nAircraft; }
    void SetAircraftCount(int nCount) { m_nAircraft = nCount; }
    float GetPreviewSpeed() const { return m_fPreviewSpeed; }
    float GetPreviewAngle() const { return m_fPreviewAngle; }
    const char* GetPath() const { return m_strPath.c_str(); }
    // The part after the last folder separator.
    const char* GetFileName() const;
    const char* GetErrorText() const { return m_strErrorText.c_str(); }
    // Why the file did not load, in words for the user; empty when it did.
    const std::string& GetLoadFailure() const { return m_strLoadFailure; }
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);

    // Users: flights, their aircraft, course vehicles and the preview. While
    // a mission is in use it is not edited.
    void AddUser();
    // An orbit deletes itself at its last release.
    void ReleaseUser();
    int GetUserCount() const { return m_nUsers; }
    bool IsInUse() const { return m_nUsers > 0; }

    // File commands; the owner window parents every dialog and box.
    static CMission* Open(HWND hOwner, const char* pszPath);
    // Both dialogs start at the mission's file; a mission never saved is
    // proposed in the folder a mission file was last read from or written
    // to, so that a mission saved there is found by the next opening.
    static CMission* OpenWithDialog(HWND hOwner);
    bool SaveAs(HWND hOwner);
    // Writes the whole file or nothing. A failure is reported and leaves the
    // mission modified under its old path.
    bool Save(const char* pszPath);
    // IDYES or IDNO when the mission was closed (IDYES when nobody was
    // asked), IDCANCEL when it stays open: cancelled, or its changes were
    // to be saved and were not.
    int Close(HWND hOwner);
    // Stops at the first mission that stays open and returns IDCANCEL.
    static int CloseAll(HWND hOwner);

    // Metres.
    // Whether routes and tubes are drawn in the 3-D scene; the setter returns
    // the previous value, so a photo can switch them off for one frame.
    static bool GetShowMissions() { return s_bShowMissions; }
    static bool SetShowMissions(bool bShow);

    static float GetComOrbitRadius() { return s_fComOrbitRadius; }
    static void SetComOrbitRadius(float fMeters) { s_fComOrbitRadius = fMeters; }

    // The waypoint chain, in route order.
    void AddWaypoint(CWaypoint* pWaypoint, bool bSelect);
    void RemoveWaypoint(CWaypoint* pWaypoint);
    CWaypoint* GetFirstWaypoint() const { return m_pFirstWaypoint; }
    CWaypoint* GetLastWaypoint() const { return m_pLastWaypoint; }
    // n <= 0 gives the first; null past the end.
    CWaypoint* GetWaypoint(int n) const;
    int GetWaypointCount() const;
    // Of the first waypoint: -1 and 0 without one.
    int GetFormationType() const;
    float GetFormationSpacing() const;

    // Recomputes the waypoints' heights, distances and frames.
    void UpdateWaypointGeometry();
    // Geometry, then the route samples, then the drawing buffers.
    void RebuildSpline();

    // Queries along the route.
    float GetLength() const;
    // Seconds at the standard aircraft speed.
    float GetDuration() const;
    // False for a negative distance and, unless the route is a loop or an
    // orbit, at or past its end. Any output may be null. The height is the
    // terrain-hugging height above the ground, 0 where the leg does not hug.
    bool GetPointAtDistance(float s, D3DXVECTOR3* pPosition, D3DXMATRIX* pMatrix, float* pHeight,
                            CWaypoint** ppWaypoint) const;
    bool GetPositionAtDistance(float s, D3DXVECTOR3* pPosition, float* pHeight = nullptr,
                               CWaypoint** ppWaypoint = nullptr) const;
    bool GetMatrixAtDistance(float s, D3DXMATRIX* pMatrix, float* pHeight = nullptr,
                             CWaypoint** ppWaypoint = nullptr) const;
    // The matrix at s and level matrices one grid unit behind and ahead,
    // each facing along its step of the route.
    bool GetNeighbourMatricesAtDistance(float s, D3DXMATRIX* pBehind, D3DXMATRIX* pMatrix, D3DXMATRIX* pAhead,
                                        float* pHeight = nullptr, CWaypoint** ppWaypoint = nullptr) const;
    // The waypoint starting the leg that holds s; the first waypoint (or
    // null) when there is no route.
    CWaypoint* GetWaypointAtDistance(float s) const;
    // The route point nearest to (x, y): writes the along-route and the
    // cross-track distance and returns 0 or a kProject flag. A hint of 0 or
    // more scans only the samples within the window of it (a negative window
    // is 500 m); without a hint every sample is scanned.
    int ProjectOntoRoute(float x, float y, float* pAlong, float* pCrossTrack, float fHint = -1.0f,
                         float fWindow = -1.0f) const;
    // The first waypoint from pStart on (wrapping) that pPosition has not yet
    // passed; pStart when it has passed them all.
    CWaypoint* FindWaypointAhead(const D3DXVECTOR3* pPosition, CWaypoint* pStart, WAYPOINTAHEAD* pOut) const;
    // Race gates: waypoints that are not hidden, counted from 0.
    int GetVisibleWaypointIndex(const CWaypoint* pWaypoint) const;
    CWaypoint* GetVisibleWaypoint(int n) const;
    // The gate before gate n; for gate 0 the last gate.
    CWaypoint* GetPreviousVisibleWaypoint(int n) const;

    // The route samples.
    int GetSampleCount() const { return static_cast<int>(m_Samples.size()); }
    const ROUTESAMPLE* GetSamples() const { return m_Samples.data(); }
    float GetStep() const { return m_fStep; }

    // Coverage of the route by an analysed flight, one byte per grid unit of
    // route distance.
    void MarkCoverage(float fDistance, BYTE value);
    BYTE GetCoverage(float fDistance) const;
    // Flags both ends of every leg with a covered grid unit.
    void FlagCoveredLegs();
    // False when there was no coverage.
    bool ClearCoverage();

    // Fades the waypoints less than 100 grid units ahead of s.
    void FadeWaypointsAhead(float s);

    // Drawing: the route line coloured by coverage in the 3-D scene and, for
    // UAV missions in the low-resolution view, a translucent tube under the
    // route down to the ground showing how far the first flight has got.
    OBJECTTYPE GetType() override { return OBJTYPE_MISSION; }
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    void RenderTransparent(IDirect3DDevice9* pDevice) override;
    int GetSplineVertexCount() const { return m_nSplineVertices; }
    int GetTubeRingCount() const { return m_nTubeRings; }
    IDirect3DVertexBuffer9* GetTubeVertexBuffer() const { return m_pTubeVB; }

    // The planner map: legs and waypoint symbols of UAV, CAS and convoy
    // missions (an orbit never shows there). The all-object map pass draws
    // missions through DrawOnMap too; DrawAllOnMap draws the missions alone.
    static void DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4]);
    void DrawOnMap(QPainter* pPainter, const int size[2], const float view[4]) override;

    // The preview flies the camera along the current mission's route.
    static void TogglePreview();
    static bool IsPreviewOpen() { return s_pPreviewMission != nullptr; }
    static bool CanPreview();
    static CMission* GetPreviewMission() { return s_pPreviewMission; }
    static float GetPreviewDistance() { return s_fPreviewDistance; }
    void FrameMove() override;
    void SetPreviewSpeed(float fSpeed) { m_fPreviewSpeed = fSpeed; }
    void SetPreviewAngle(float fAngle) { m_fPreviewAngle = fAngle; }
    void SetMissionType(int nType) { m_nType = nType; }

private:
    void CommonConstructorLogic();
    void Load(const char* pszPath);
    void FailLoad(const char* pszText, const std::string& reason);
    void WriteFile(CXmlDocument* pDoc) const;
    std::string ProposedPath() const;
    static void RememberFolder(const std::string& path);
    void AppendToList();
    void RemoveFromList();
    static CMission* FirstCandidateForCurrent();
    void AddOrbitWaypoints(const CWaypoint* pTemplate, const D3DXMATRIX* pAt);

    // Resampling.
    void ChooseStep(float fLength);
    void PlaceSamples(float fLength);
    void DropLoopTail();
    void SetSampleFrames();
    void SetSampleFrame(int j);
    D3DXVECTOR3 SamplePosition(CWaypoint* pStart, CWaypoint* pEnd, float t) const;

    // Queries.
    bool ReduceDistance(float* pS, float fLength) const;
    int SampleIndex(float s) const;
    float HugHeight(const CWaypoint* pWaypoint, float s, float fLength) const;
    int NearestSample(float x, float y, float fHint, float fWindow) const;
    int NeighbourSample(int n, float x, float y) const;
    int ProjectOntoPair(int a, int b, float x, float y, float* pAlong, float* pCross) const;

    // Drawing.
    HRESULT CreateRouteBuffers(IDirect3DDevice9* pDevice, int nSamples);
    HRESULT HoldSplineTexture(IDirect3DDevice9* pDevice);
    void LetGoOfSplineTexture();
    void FillRouteBuffers(BYTE* pSpline, BYTE* pTubeVertices, BYTE* pTubeIndices);
    void AddTubeRing(float d, BYTE* pTubeVertices, BYTE* pTubeIndices);
    void DrawTube(IDirect3DDevice9* pDevice);
    static void StopPreview();
    void StepPreview();

    CMission* m_pPrevMission = nullptr;
    CMission* m_pNextMission = nullptr;
    float m_fPreviewSpeed = 20.0f;
    float m_fPreviewAngle = 0.2f;
    CWaypoint* m_pFirstWaypoint = nullptr;
    CWaypoint* m_pLastWaypoint = nullptr;
    int m_nAircraft = 0;
    int m_nType = kTypeUav;
    int m_nUsers = 0;
    DWORD m_dwFlags = 0;
    std::vector<BYTE> m_Coverage;
    std::vector<ROUTESAMPLE> m_Samples;
    float m_fStep = 1.0f;
    std::string m_strErrorText;
    std::string m_strLoadFailure;
    std::string m_strPath;
    bool m_bModified = false;
    IDirect3DVertexBuffer9* m_pSplineVB = nullptr;
    IDirect3DVertexBuffer9* m_pTubeVB = nullptr;
    IDirect3DIndexBuffer9* m_pTubeIB = nullptr;
    int m_nSplineVertices = 0;
    int m_nTubeRings = 0;
    D3DMATERIAL9 m_TubeMaterial;

    static int s_nMissionCount;
    static CMission* s_pFirstMission;
    static CMission* s_pLastMission;
    static CMission* s_pCurrentMission;
    static int s_nNewMissionCounter;
    static int s_nOrbitCounter;
    // With its trailing separator; empty before any mission file was used.
    static std::string s_strFolder;
    static float s_fComOrbitRadius;
    static bool s_bShowMissions;
    bool m_bHoldsSplineTexture = false;
    static IDirect3DTexture9* s_pSplineTexture;
    static CMission* s_pPreviewMission;
    static float s_fPreviewDistance;
};
