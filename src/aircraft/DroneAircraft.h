// Unmanned aircraft: one member of a flight, a mesh object on the
// "DroneAircraft" record, the flight's child in the scene hierarchy.
//
// Each frame in which its flight's timer advances, the flight asks every
// aircraft to move: rigidly on its slot (scripted flights), in formation
// behind the virtual leader, or independently along a short local path it
// replans every few seconds. Formation and independent flight check the
// flight constraints and record each broken one as a violation bit. Heights
// come from the aircraft's own terrain-following altitude profile.
//
// Every step of a flight that is not scripted, the aircraft asks the
// application for a photo of each photo opportunity fulfilled from where it
// flies, at most once per 30 s of flight time while it stays fulfilled. It
// can leave its flight for a communications orbit of its own.
//
// The aircraft draws its mesh tinted by its violations or its selection,
// at actual size on request, with a ghost at its ideal point and the line
// of its local path; on the scene schema it is a small turned symbol. The
// modeless "Aircraft information" dialog shows one aircraft at a time.
// Once a second an aircraft may take a GPS fix; every 8 s it broadcasts a
// position report predicted from its fixes to every other aircraft whose
// link is not broken. The reports carry the progress bidding, by which the
// aircraft of a flight with independent calculations agree on the flight's
// distance, and are shown as uncertainty ellipsoids. Formation flight is
// shaken by turbulence gusts while that hazard is on. Main thread only.
#pragma once

#include "aircraft/AltitudeBuffer.h"
#include "scene/meshes/MeshObject.h"

#include <vector>

class CEllipsoid;
class CFlight;
class CMeshProperties;
class CPhotoOp;
class CPositionReport;
class CPositionSample;
class QWidget;

class CDroneAircraft : public CMeshObject {
public:
    // Violation bits: one per broken flight constraint.
    static constexpr int kViolationTooFast = 1;
    static constexpr int kViolationTooSlow = 2;
    static constexpr int kViolationAltitude = 4;
    static constexpr int kViolationTurnRadius = 8;
    static constexpr int kViolationAhead = 16;
    static constexpr int kViolationBehind = 32;
    static constexpr int kViolationTerrainFollowing = 64;
    static constexpr int kViolationLane = 256;
    // Failure flags, set by the user.
    static constexpr int kFailureGps = 1;
    static constexpr int kFailureIns = 2;
    static constexpr int kFailureCom = 4;
    // Hazard flags, class-wide.
    static constexpr int kHazardGpsJamming = 1;
    static constexpr int kHazardComJamming = 2;
    static constexpr int kHazardTurbulence = 4;

    // Builds an aircraft of the flight on the "DroneAircraft" record; the
    // program cannot fly without that record and ends when it is missing.
    // pBuffer is null for a scripted flight, which needs no altitude profile.
    static CDroneAircraft* Create(const ALTITUDEBUFFER* pBuffer, CFlight* pFlight, int nIndex);
    // A stand-alone aircraft outside any flight, with a given serial number.
    explicit CDroneAircraft(int nSerialNumber);
    ~CDroneAircraft() override;

    // The trail of GPS fixes and the list of reports heard, each held by
    // its two ends.
    struct Trail {
        CPositionSample* pNewest = nullptr;
        CPositionSample* pOldest = nullptr;
    };
    struct Reports {
        CPositionReport* pFirst = nullptr;
        CPositionReport* pLast = nullptr;
    };
    // The turbulence model's settings, class-wide.
    struct TurbulenceSettings {
        float fEventRate = 0.0270671f;
        float fAttackRate = 0.353294f;
        float fDecayRate = 0.527589f;
        float fMaxAngle = 0.1f;
        float fMaxDisplacement = 0.01f;
    };

    // 1 when the aircraft moved, 0 when the route has no place for it; a 0
    // ends the whole flight.
    int Update();

    int GetSerialNumber() const { return m_nSerialNumber; }
    CFlight* GetFlight() const { return m_pFlight; }
    int GetIndex() const { return m_nIndex; }
    int GetFailureFlags() const { return m_nFailureFlags; }
    int GetViolationFlags() const { return m_nViolationFlags; }
    float GetAccumulatedDeviation() const { return m_fAccumulatedDeviation; }
    double GetRouteDistance() const { return m_dRouteDistance; }
    float GetSpeed() const { return m_fSpeed; }
    float GetRatio() const { return m_fRatio; }
    float GetLeadLag() const { return m_fLeadLag; }
    float GetLateralOffset() const { return m_fLateralOffset; }
    float GetInsErrorFactor() const { return m_fInsErrorFactor; }
    float GetTurnRadius() const { return m_fTurnRadius; }
    // The flight's timer reading; 0 outside a flight.
    float GetFlightTime() const;
    const D3DXVECTOR3* GetFlockVector() const { return &m_vFlock; }
    bool IsIdealPointShown() const { return m_bIdealPoint != 0; }
    const D3DXMATRIX* GetIdealPointMatrix() const { return &m_matIdealPoint; }
    float GetNextReplanTime() const { return m_LocalPath.fReplanTime; }
    int GetLocalPathSampleCount() const { return m_LocalPath.nSamples; }
    bool IsOnOrbitMission() const;
    // Photo opportunities fulfilled at the last step.
    int GetPhotoOpEntryCount() const { return int(m_PhotoOps.size()); }
    // Where the last photo asked for is taken from: the first place on its
    // step's way that its photo-op is fulfilled from; where the aircraft is
    // before it asked for any.
    void GetPhotoPlace(D3DXVECTOR3* pOut);
    // Sends the aircraft away on a secondary mission; true when that emptied
    // and deleted its flight.
    bool AssignSecondaryMission();

    // Formation slots and the altitude profile.
    D3DXVECTOR3 GetFormationPosition(const D3DXMATRIX* pRouteMatrix, int nFormationType, float fSpacing) const;
    bool GetFormationPositionAtDistance(float fDistance, D3DXVECTOR3* pPosition, float* pHeightAboveTerrain) const;
    bool ExtendAltitudeBuffer(float fDistance);
    float GetBufferedAltitude(float fDistance) const { return m_AltitudeBuffer.Read(fDistance); }
    const ALTITUDEBUFFER* GetAltitudeBuffer() const { return &m_AltitudeBuffer; }

    // Navigation and position reports.
    Trail& GetTrail() { return m_Trail; }
    const Trail& GetTrail() const { return m_Trail; }
    Reports& GetReports() { return m_Reports; }
    const Reports& GetReports() const { return m_Reports; }
    // One step: a GPS fix when due, a broadcast when due, and the
    // ellipsoids refreshed when due or forced, then placed.
    void UpdateNavigation(bool bForced);
    // The smallest radii of the fixes grown with their age; false without
    // fixes.
    bool GetUncertaintyRadii(D3DXVECTOR3* pRadii) const;
    void BroadcastPositionReport();
    void ReceivePositionReport(const CDroneAircraft* pSender, float fTime, const D3DXVECTOR3* pPosition,
                               const D3DXVECTOR3* pVelocity, const D3DXVECTOR3* pRadii, double dRouteDistance,
                               float fRate);
    // Where pHolder believes this aircraft is at its own flight time: its
    // last report dead-reckoned. False when pHolder has no report of it.
    bool GetReportedMatrix(D3DXMATRIX* pOut, const CDroneAircraft* pHolder) const;
    // The predicted matrix, or the level form of the world matrix without
    // a prediction.
    void GetPredictedMatrix(D3DXMATRIX* pOut) const;
    // Whether this aircraft's uncertainty ellipsoid may touch one of the
    // others it has reports of.
    bool IsCollisionPossible() const;
    CEllipsoid* GetOwnEllipsoid() const { return m_pOwnEllipsoid; }
    CEllipsoid* GetLeaderEllipsoid() const { return m_pLeaderEllipsoid; }
    // Flight time of the next scheduled ellipsoid refresh; -1 for at once.
    float GetNextEllipsoidTime() const { return m_fNextEllipsoidTime; }

    // Progress bidding.
    void SetBidding(int bOn);
    int GetBidding() const { return m_bBidding; }
    float GetBiddingStartTime() const { return m_fBiddingStartTime; }
    double GetConsensusDistance() const { return m_dConsensusDistance; }
    float GetQuality() const { return m_fQuality; }
    // The quality of this aircraft's information; the consensus of its bids
    // by its flight's bidding mode goes to *pConsensus, left alone in mode 0
    // or without bids.
    float ComputeConsensusDistance(double* pConsensus) const;
    void UpdateBidding();
    // Whether a quality closes a phase fSinceStart seconds after it began:
    // the threshold falls from 1 to 0 over 5 s.
    static bool ClosesPhase(float fQuality, float fSinceStart);
    // One bid in the log; a negative index logs the winning bid.
    static void LogBid(int nIndex, float fTime, float fDistance, float fQuality);

    // Turbulence.
    static void LoadTurbulenceSettings();
    static void SaveTurbulenceSettings();
    static TurbulenceSettings& GetTurbulenceSettings() { return s_Turbulence; }
    // Ramps the intensity toward the hazard's state over fElapsed seconds.
    static void UpdateTurbulenceIntensity(float fElapsed);
    static void SetTurbulenceIntensity(float fIntensity) { s_fTurbulenceIntensity = fIntensity; }
    void UpdateTurbulence();
    // Moves a value toward its target at the attack rate; once there the
    // target returns to 0 and the value decays with the half-life.
    void ApproachTurbulenceTarget(float* pValue, float* pTarget, float fMaximum) const;
    float GetNextGustTime() const { return m_fNextGustTime; }
    const float* GetTurbulenceTargets() const { return m_afTurbulenceTarget; }
    const float* GetTurbulenceValues() const { return m_afTurbulence; }

    // The three ways of moving.
    int FlyFormation();
    int FlyIndependently();
    int FollowRouteRigidly();
    int BuildLocalPath();
    void GetLocalPathMatrix(D3DXMATRIX* pOut) const;
    void UpdateIdealPoint();

    // The list of all aircraft, in order of construction.
    static CDroneAircraft* GetFirst() { return s_pHead; }
    CDroneAircraft* GetNextAircraft() const { return m_pNextAircraft; }
    static int GetCount() { return s_nCount; }
    static CDroneAircraft* FindBySerialNumber(int nSerialNumber);
    // The aircraft the information dialog shows; null when it shows none.
    static CDroneAircraft* GetSelectedAircraft() { return s_pSelectedAircraft; }
    static void SetSelectedAircraft(CDroneAircraft* pAircraft) { s_pSelectedAircraft = pAircraft; }

    // The "Aircraft information" dialog. Opening for another aircraft
    // retargets the open dialog, keeping its frame and tab.
    static void OpenAircraftDialog(CDroneAircraft* pAircraft);
    static void CloseAircraftDialog();
    // The Aircraft page, or null while the dialog is closed.
    static QWidget* GetAircraftPage();
    // Ticks one view button (1001, 1046, 1047, 1048 or 1160) of the page.
    static void CheckViewButton(int nControl);
    // Rewrites the page's read-outs at most twice per simulation second,
    // at once when a violation bit changed, or when forced.
    static void RefreshAircraftPage(int bForced);
    // True while the Aircraft page shows this aircraft.
    bool IsShownOnAircraftPage() const;
    // Every aircraft's failure check boxes follow its flags.
    void SetFailureFlags(int nFlags);
    // The symbols of every aircraft on the scene schema: view is the world
    // rectangle (left, top, right, bottom), pTarget its pixels.
    static void RenderSchemaAll(IDirect3DDevice9* pDevice, const float view[4], const RECT* pTarget);
    void RenderSchema(IDirect3DDevice9* pDevice, const float view[4], const RECT* pTarget);
    IDirect3DVertexBuffer9* GetLocalPathVertexBuffer() const { return m_pLocalPathVB; }
    IDirect3DVertexBuffer9* GetSchemaVertexBuffer() const { return m_pAircraftSchemaVB; }
    static IDirect3DTexture9* GetSchemaTexture() { return s_pSchemaTexture; }

    // Class-wide display, hazard and jamming settings.
    static int GetShowIdealPoints() { return s_bShowIdealPoints; }
    static void SetShowIdealPoints(int bOn) { s_bShowIdealPoints = bOn; }
    static int GetShowActualSize() { return s_bShowActualSize; }
    static void SetShowActualSize(int bOn) { s_bShowActualSize = bOn; }
    static int GetShowAircraftEllipsoids() { return s_bShowAircraftEllipsoids; }
    static void SetShowAircraftEllipsoids(int bOn);
    static int GetShowVirtualLeaderEllipsoids() { return s_bShowVirtualLeaderEllipsoids; }
    static void SetShowVirtualLeaderEllipsoids(int bOn);
    static int GetShowLocalPath() { return s_bShowLocalPath; }
    // Switched on, every local path shows at once, also one replanned while hidden.
    static void SetShowLocalPath(int bOn);
    static int GetHazardFlags() { return s_nHazardFlags; }
    // The Turbulence page's check box follows the turbulence bit.
    static void SetHazardFlags(int nFlags);
    static float GetComJammingLevel() { return s_fComJammingLevel; }
    static void SetComJammingLevel(float fLevel) { s_fComJammingLevel = fLevel; }
    static float GetTurbulenceIntensity() { return s_fTurbulenceIntensity; }

    // Scene-object operations.
    int GetEditFlags() override { return 0; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    OBJECTTYPE GetType() override { return OBJTYPE_DRONEAIRCRAFT; }
    void OnParentDeleted(CGameObject* pParent) override;
    // Aircraft show on the map through their flight's symbol only, so no
    // click on the map finds one where an icon was never drawn.
    void DrawMapIcon(QPainter*, const int[2], const float[4]) override {}
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void DeleteDeviceObjects() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }

private:
    // A point of the local path: its distance along the path and its frame.
    struct PathSample {
        float fDistance;
        D3DXMATRIX matFrame;
    };
    struct LocalPath {
        float fStart = 0;
        float fEnd = 0;
        float fFlown = 0;
        float fLength = 0;
        float fReplanTime = 0;
        float fLastProjection = -1.0f;
        float fLastProjectionTime = 0;
        int nSamples = 0;
        PathSample* pSamples = nullptr;
    };
    // The route's frames and formation data at one distance.
    struct RouteFrames {
        D3DXMATRIX matrix[3];
        float fHeightAboveTerrain = 0;
        int nFormationType = 1;
        float fSpacing = 0;
        float fDistanceTolerance = 1;
        float fAltitudeTolerance = 1;
        float fSpacingTolerance = 1;
    };

    CDroneAircraft(CMeshProperties* pProperties, const ALTITUDEBUFFER* pBuffer, CFlight* pFlight, int nIndex);
    void LinkIntoAircraftList();
    void FillAltitudeBuffer(const ALTITUDEBUFFER* pBuffer);
    void PlaceAtStart();
    void SetUpSchedules();
    void DrawPermutations();

    // Steps shared by the ways of moving.
    bool GetRouteFrames(double dDistance, RouteFrames* pOut) const;
    float GetClimbAngle(float fDistance) const;
    void ApplyBank(float fTurnValue);
    void MeasureTurnRadius();
    void LookAheadAltitudeBuffer();
    void ApplyPermutations(float fElapsed);
    void CheckFormationViolations(const RouteFrames& frames);
    void CheckIndependentViolations(const D3DXMATRIX& slotMatrix, float fHeightAboveTerrain,
                                    const RouteFrames& tolerances, float fElapsed);
    void UpdateInsErrorFactor(float fElapsed);
    void ChooseFormationStep(double* pDistance, float* pStep) const;
    void AdjustIndependentSpeed(float fElapsed);
    void FreeLocalPath();
    float GetLocalPathStartDistance(float fProjected) const;
    void FillLocalPathSamples(const D3DXMATRIX& start, const D3DXMATRIX& end);

    // A photo opportunity fulfilled at the last step and the flight time of
    // the last photo asked for it. Matched by identifier, which is never
    // reused, so a new photo-op never inherits a deleted one's time.
    struct PhotoOpEntry {
        int nPhotoOpId;
        float fLastTime;
    };
    // A photo-op fulfilled on the step's way, and the first place there it
    // is fulfilled from.
    struct PhotoOpSeen {
        CPhotoOp* pPhotoOp;
        D3DXVECTOR3 vPlace;
    };
    // From: where the step began.
    void CheckPhotoOps(const D3DXVECTOR3& from);
    std::vector<PhotoOpSeen> PhotoOpsSeenOnTheWay(const D3DXVECTOR3& from, const D3DXVECTOR3& to) const;
    void RebuildAltitudeBufferForOrbit();

    static void UpdateAllNavigation();

    // Drawing.
    void DrawMeshScaled(IDirect3DDevice9* pDevice, const D3DXMATRIX& world, float fScale,
                        const D3DMATERIAL9& material);
    void DrawLocalPath(IDirect3DDevice9* pDevice);
    HRESULT CreateLocalPathBuffer(IDirect3DDevice9* pDevice);
    HRESULT CreateSchemaBuffer(IDirect3DDevice9* pDevice);
    void ReleaseLocalPathBuffer();
    void ReleaseAircraftDeviceObjects();
    HRESULT RestoreAircraftDeviceObjects(IDirect3DDevice9* pDevice);

    const D3DXMATRIX* World() const { return const_cast<CDroneAircraft*>(this)->GetWorldMatrix(); }
    // Navigation steps.
    void TakeGpsFix(float t);
    bool CanTakeFix() const;
    bool CanUseLink() const;
    void RefreshOwnEllipsoid(float t);
    void RefreshLeaderEllipsoid(float t);
    void PlaceOwnEllipsoid(float t);
    void PlaceLeaderEllipsoid(float t);
    void StartBiddingInFlight(int bOn);
    bool HasBid() const;
    void DeleteEllipsoids();
    void HideEllipsoid(CEllipsoid* pEllipsoid);

    CDroneAircraft* m_pPrevAircraft = nullptr;
    CDroneAircraft* m_pNextAircraft = nullptr;
    int m_nSerialNumber = 0;
    CFlight* m_pFlight = nullptr;
    int m_nIndex = 0;

    double m_dRouteDistance = 0;
    float m_fLeadLag = 0;
    float m_fLateralOffset = 0;
    float m_fAccumulatedDeviation = 0;
    float m_fTurnRadius = 1000000.0f;
    float m_fHeading = 0;
    float m_fSpeed = 30.87f;
    float m_fRatio = 1.0f;
    int m_nViolationFlags = 0;
    int m_nFailureFlags = 0;
    float m_fInsErrorFactor = 1.0f;
    float m_afTurnHistory[50] = {};
    ALTITUDEBUFFER m_AltitudeBuffer;
    std::vector<PhotoOpEntry> m_PhotoOps;
    D3DXVECTOR3 m_vPhotoPlace{0, 0, 0};
    bool m_bPhotoAsked = false;
    LocalPath m_LocalPath;
    int m_bIdealPoint = 0;
    D3DXMATRIX m_matIdealPoint;
    D3DXVECTOR3 m_vPhase{0, 0, 0};
    D3DXVECTOR3 m_vAmplitude{0, 0, 0};
    D3DXVECTOR3 m_vFrequency{0, 0, 0};
    D3DXVECTOR3 m_vFlock{0, 0, 0};
    Trail m_Trail;
    Reports m_Reports;
    CEllipsoid* m_pOwnEllipsoid = nullptr;
    CEllipsoid* m_pLeaderEllipsoid = nullptr;
    // Turbulence: three angles (roll, pitch, heading), then three
    // displacements, and their targets.
    float m_fNextGustTime = 0;
    float m_afTurbulence[6] = {};
    float m_afTurbulenceTarget[6] = {};
    float m_fNextGpsTime = 0;
    float m_fNextBroadcastTime = 0;
    float m_fNextEllipsoidTime = -1.0f;
    float m_fBiddingStartTime = 10.0f;
    int m_bBidding = 0;
    double m_dConsensusDistance = -1.0;
    float m_fQuality = -1.0f;
    IDirect3DVertexBuffer9* m_pLocalPathVB = nullptr;
    int m_nLocalPathVertices = 0;
    IDirect3DVertexBuffer9* m_pAircraftSchemaVB = nullptr;
    // Whether this aircraft counts among the schema texture's holders.
    bool m_bHoldsSchemaTexture = false;

    static CDroneAircraft* s_pHead;
    static CDroneAircraft* s_pTail;
    static int s_nCount;
    static int s_nSerialCounter;
    static CDroneAircraft* s_pSelectedAircraft;
    static int s_bShowIdealPoints;
    static int s_bShowActualSize;
    static int s_bShowAircraftEllipsoids;
    static int s_bShowVirtualLeaderEllipsoids;
    static int s_bShowLocalPath;
    static int s_nHazardFlags;
    static float s_fComJammingLevel;
    static float s_fTurbulenceIntensity;
    static TurbulenceSettings s_Turbulence;
    static IDirect3DTexture9* s_pSchemaTexture;
    // The Aircraft page's next refresh, in simulation seconds, and the
    // violation bits its lamps show.
    static float s_fNextPageRefresh;
    static int s_nShownViolations;
    static int s_nSchemaTextureHolders;
};
