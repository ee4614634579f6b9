// Ground vehicles: a mesh object carried by four wheels and moved by the
// driving-physics step from four control values (throttle minus brake,
// steer, lean, reverse). The tuning is the DRIVINGDYNAMICS of the vehicle's
// mesh-properties record, read in place so that edits act at once.
//
// Every vehicle is in the class list and holds the lowest identifier no
// other live vehicle holds. A vehicle with a race course drives itself; one
// without is driven by the application (the player vehicle) or stands
// still. Vehicles are never written into a scene file. Main thread only.
#pragma once

#include "scene/meshes/MeshObject.h"
#include "vehicles/BotRecovery.h"

class CLight;
class QWidget;
class CMission;
class CPlayer;
class CSound;
class CWaypoint;
class CWheel;
struct DRIVINGDYNAMICS;
struct WAYPOINTAHEAD;

// One corner of the blended ground shadow.
struct SHADOWVERTEX {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(SHADOWVERTEX) == 20, "the shadow quad draws with a 20-byte stride");

class CVehicle : public CMeshObject {
public:
    static constexpr int kWheelCount = 4;
    // Map icons and the ground-shadow texture.
    static constexpr int kIconNormal = 498;
    static constexpr int kIconSelected = 499;
    static constexpr int kShadowTexture = 306;
    // The mode of the chase camera that rides behind a driven vehicle.
    static constexpr int kDriverThirdPersonCamera = 289;
    // Mud washes off above this speed, at this rate per second.
    static constexpr float kMudWashSpeed = 35.0f;
    static constexpr float kMudWashRate = 0.025f;
    static constexpr float kMinMud = 0.5f;
    static constexpr float kMaxMud = 1.0f;

    CVehicle(const D3DXVECTOR3* pPosition, CMeshProperties* pProperties);
    CVehicle(const D3DXMATRIX* pWorld, CMeshProperties* pProperties, const D3DXVECTOR2* pGridOffset);
    // Takes the other object's place; the caller deletes the other object.
    explicit CVehicle(CMeshObject* pReplaced);
    ~CVehicle() override;

    // The class list.
    static void DeleteAll();
    // Deletes the vehicle only when it is still in the list.
    static void DeleteVehicle(CVehicle* pVehicle);
    static CVehicle* GetFirst() { return s_pHead; }
    CVehicle* GetNext() const { return m_pNextVehicle; }
    static int GetCount() { return s_nCount; }
    // The vehicle the local user drives; a network client's own vehicle
    // only with bIncludeClient, so that the client never steps it itself.
    static CVehicle* GetPlayerVehicle(bool bIncludeClient);

    // The driving-physics step: t throttle minus brake, s steer and l lean,
    // each -1..1, over the frame's elapsed simulation time (in several
    // steps when the frame is long).
    void UpdateDrivingPhysics(float t, float s, float l, bool bReverse);

    // Accessors.
    int GetId() const { return m_nId; }
    // What chooses the vehicle's colour on the map and in the standings:
    // its player's id, which a server hands to every machine of the game,
    // so that each screen shows a driver in the same colour; the vehicle's
    // own id (numbered on this machine alone) when it has no player.
    int GetNumber() const;
    CMission* GetRaceCourse() const { return m_pRaceCourse; }
    CWaypoint* GetNextGate() const { return m_pNextGate; }
    void SetNextGate(CWaypoint* pGate);
    CPlayer* GetOwner() const { return m_pOwner; }
    void SetOwner(CPlayer* pOwner) { m_pOwner = pOwner; }
    int GetLapCount() const { return m_nLapCount; }
    // How often the computer driver, getting nowhere, was put back on the
    // course at the gate it passed last.
    int GetPutBackCount() const { return m_nPutBacks; }
    void SetLapCount(int nLaps) { m_nLapCount = nLaps; }
    float GetSkid() const { return m_fSkid; }
    float GetThrottle() const { return m_fThrottle; }
    float GetCreationTime() const { return m_fCreationTime; }
    float GetWheelie() const { return m_fWheelie; }
    float GetEngineRpm() const { return m_fEngineRpm; }
    float GetMudAmount() const { return m_fMudAmount; }
    void SetMudAmount(float fAmount);
    // 0 for a course-driven vehicle whose front is off the ground.
    float GetSteerAngle() const;
    // Forward speed as a fraction of the top speed; never negative.
    float GetForwardSpeedRatio();
    int GetGear() const { return m_nGear; }
    bool IsAirborne() const { return m_bAirborne; }
    bool IsFrontOnGround() const { return m_bFrontOnGround; }
    bool IsReverse() const { return m_bReverse; }
    CWheel* GetWheel(int i) const { return m_pWheel[i]; }
    CLight* GetHeadlight() const { return m_pHeadlight; }
    DRIVINGDYNAMICS* GetDrivingDynamics() const { return m_pDynamics; }
    // The waypoint of the mission the vehicle heads for.
    CWaypoint* GetCurrentWaypoint() const { return m_pCurrentWaypoint; }
    void SetCurrentWaypoint(CWaypoint* pWaypoint) { m_pCurrentWaypoint = pWaypoint; }

    // Race course.
    bool AssignRaceCourse(CMission* pCourse);
    void ReleaseRaceCourse();
    void ResetGateProgress();
    void PlaceAtCourseStart();
    // On the ground at the frame's x, y and heading, at rest.
    void PlaceAtRest(const D3DXMATRIX& frame);
    float GetRaceProgress();

    // Bot driver, gates and collisions.
    void DriveBot();
    // The bot's controls for this step (throttle, steer, lean, each -1..1),
    // which also move on the current waypoint and the target point, and
    // whether it backs away (reverse with the throttle) from where it
    // stands.
    void ComputeBotControls(float* pThrottle, float* pSteer, float* pLean, bool* pReverse = nullptr);
    const D3DXVECTOR3& GetTargetPoint() const { return m_vTargetPoint; }
    void UpdateCourseGates();
    void PlayCollisionSound(float fVolume);

    // Sounds.
    void UpdateEngineSound(float fInput);
    void UpdateSkidSound();
    // One of the record's sound curves (ten points, read as samples at
    // x = 0, 0.1, ... 0.9) at x: 0..1, stepping from sample to sample
    // without smoothing.
    static float EvaluateSoundCurve(const float* pCurve, float x, bool bSmooth);
    // The engine speed as a fraction of the current gear's top, before
    // clamping: the input over the gear's upshift factor (1 from the fifth
    // gear on) or, in reverse, over ReverseSpeed; 1 when that is not above 0.
    float GetEngineSpeedFraction(float fInput) const;
    // Replaces sound 1 motor, 2 muffler, 3 skid, 4 collision or 5 course
    // gate by the named file, which the record takes too; the editor page's
    // file label (839..842) shows the name.
    void ReloadSound(int nIndex, const char* pszName, QWidget* pPage);
    // 0 motor, 1 muffler, 2 skid, 3 collision, 4 course gate.
    CSound* GetSound(int n) const { return m_pSound[n]; }
    // The curve editor's preview: while on, the sound curve the caption
    // names plays at x. Off clears only the flag.
    void SetCurvePreview(int bOn, const char* pszCaption, float x);
    int IsCurvePreviewOn() const { return m_bCurvePreview; }
    float GetCurvePreviewX() const { return m_fCurvePreviewX; }
    const char* GetCurvePreviewCaption() const { return m_szCurvePreview; }

    // After an edit of the record.
    void RecreateWheels();
    void CreateHeadlight();
    void DeleteHeadlight();

    // The scene-object operations.
    void OnCollision(CGameObject* pOther, COLLISIONINFO* pOwn) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_VEHICLE; }
    float GetChaseCameraMatrix(D3DXMATRIX* pOut) override;
    bool StartChaseCamera() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override {}
    void DrawMapIcon(QPainter* pPainter, const int mapSize[2], const float worldRect[4]) override;
    void AlignToTerrain() override;

private:
    void CommonConstructionLogic(const D3DXVECTOR2* pGridOffset);
    void AssignLowestFreeId();
    void LinkIntoList();
    void UnlinkFromList();
    void CreateWheels();
    void DeleteWheels();
    void DeleteSounds();
    void PlaceHeadlight();
    bool HeardFromMainCamera(float* pfVolume, float* pfPan);
    // Stores the engine-speed fraction, or the x of a previewed engine or
    // muffler curve, clamped to 0..1; false while previewing, when the
    // curves are read from sample to sample.
    bool StoreEngineRpm(float fInput);

    // The race (VehicleRace.cpp).
    D3DXVECTOR3 ComputeBotTarget(const D3DXVECTOR3& P, const WAYPOINTAHEAD& around);
    void PutBackOnCourse();
    CWaypoint* WaypointRacedFor() const;
    CBotRecovery::Action JudgeProgress(const D3DXVECTOR3& P);
    float SteerToward(const D3DXVECTOR2& u, float* pAngle);
    // A gate post touching the body (inside it or within a touch's reach of
    // it): where it stands, the level direction from the body toward it and
    // how far the body must move against that direction to leave the post
    // just touching it.
    struct PostContact {
        D3DXVECTOR3 post;
        D3DXVECTOR3 toward;
        float fDepth;
    };
    bool HitGatePost(CWaypoint* pGate, const D3DXVECTOR3& C, PostContact* pContact);
    PostContact MeasurePostContact(const D3DXVECTOR3& post, const D3DXVECTOR3& C);
    D3DXVECTOR3 PostReachHalves() const;
    // True when the vehicle crossed the gate (its next gate) this step.
    bool PassGate(CMission* pCourse, CWaypoint* pGate, const D3DXVECTOR3& C);
    void BounceOffPost(const PostContact& contact);
    static void SwingCamera(const D3DXVECTOR3& V);
    // Two exhaust puffs behind the vehicle when its interval has passed.
    void EmitExhaust();
    HRESULT CreateShadowBuffer(IDirect3DDevice9* pDevice);
    void RenderShadow(IDirect3DDevice9* pDevice);

    // The network roles (VehicleNetwork.cpp): a server steps a remote
    // player's vehicle from its received controls, a client places every
    // vehicle from its received state.
    void DriveFromReceivedControls();
    void MirrorReceivedState();
    void LayOnGroundAtCentre();
    // Client: another player's vehicle passes its gates where its states
    // place it, as the server only tells each client its own.
    void FollowGatesFromStates();

    // The physics step's parts (VehiclePhysics.cpp).
    void DrivingStep(float t, float s, float l, bool bReverse);
    struct StepState;
    void SumWheels(StepState* s);
    void ComputeForces(StepState* s, float t);
    void ApplyGripAndSkid(StepState* s);
    void ApplyRollingResistance(const StepState* s, float t, bool bReverse);
    void ChooseGear(StepState* s);
    void Steer(StepState* s, float steer);
    void Rotate(StepState* s, float t, float steer, float lean);
    void ResolveGroundContact(float fTravel);
    void LiftCorner(int nWheel, float fPenetration);
    float GetWheelbase() const;
    float GetUpshiftFactor(int nGear) const;
    float EngineFraction(float fRatio) const;
    float GetDownshiftFactor(int nGear) const;
    void ShowLeanPrompts();

    CVehicle* m_pPrevVehicle = nullptr;
    CVehicle* m_pNextVehicle = nullptr;
    bool m_bInList = false;
    int m_nId = 0;
    IDirect3DVertexBuffer9* m_pShadowQuadVB = nullptr;
    float m_fShadowRadius = 0;
    CWheel* m_pWheel[kWheelCount] = {};
    // Motor, muffler, skid, collision, course gate.
    CSound* m_pSound[5] = {};
    CPlayer* m_pOwner = nullptr;
    CMission* m_pRaceCourse = nullptr;
    CWaypoint* m_pCurrentWaypoint = nullptr;
    D3DXVECTOR3 m_vTargetPoint{0, 0, 0};
    CBotRecovery m_botRecovery;
    // The level direction a driver that got nowhere steers round by.
    D3DXVECTOR2 m_vWayRound{0, 0};
    D3DXVECTOR2 m_vGridOffset{0, 0};
    CLight* m_pHeadlight = nullptr;
    CWaypoint* m_pNextGate = nullptr;
    D3DXVECTOR2 m_vLastPosition{0, 0};
    int m_nLapCount = 0;
    int m_nPutBacks = 0;
    bool m_bAirborne = false;
    bool m_bFrontOnGround = true;
    float m_fEngineRpm = 0;
    DRIVINGDYNAMICS* m_pDynamics = nullptr;
    float m_fSteerAngle = 0;
    float m_fWheelie = 0;
    float m_fThrottle = 0;
    float m_fSkid = 0;
    float m_fCreationTime = 0;
    bool m_bReverse = false;
    float m_fLastExhaustTime = 0;
    float m_fExhaustInterval = 0;
    float m_fMudAmount = kMinMud;
    int m_nGear = 0;
    int m_bCurvePreview = 0;
    float m_fCurvePreviewX = 0;
    char m_szCurvePreview[260] = {};

    static CVehicle* s_pHead;
    static CVehicle* s_pTail;
    static int s_nCount;
    static HICON s_hIcon;
    static HICON s_hSelectedIcon;
    static IDirect3DTexture9* s_pShadowTexture;
    static float s_fChaseHeading;
};
