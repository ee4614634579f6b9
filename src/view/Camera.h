// Cameras. Every view of the scene is seen through a camera: a scene object
// whose world matrix is its eye frame (row 0 right, row 1 up, row 2 the
// viewing direction, row 3 the eye). The main camera (kind 0) shows the whole
// back buffer and takes the user's input; camera windows (kind 1) are small
// views over it. All cameras live in one list whose last element is always
// the main camera. The current camera is the one being drawn: every
// visibility test asks it.
#pragma once

#include "app/input/InputActions.h"
#include "platform/math/D3DXMath.h"
#include "scene/objects/GameObject.h"
#include "view/GateClearance.h"
#include "view/TreeClearance.h"
#include "view/ScreenRecords.h"

class CEllipsoid;
class QPainter;

class CCamera : public CGameObject {
public:
    static constexpr int kKindMain = 0;
    static constexpr int kKindWindow = 1;
    // The free-flying mode the main camera starts in.
    static constexpr int kModeDefault = 868;
    // View mode 1 draws at low resolution, without fog; 2 and 3 are the
    // night-vision and infrared sensors, drawn into sensor targets of their
    // own with static noise over them.
    static constexpr int kViewModeLowResolution = 1;
    static constexpr int kViewModeNightVision = 2;
    static constexpr int kViewModeInfrared = 3;
    // A camera window draws on one frame in this many.
    static constexpr int kWindowCadence = 5;

    // chaseDistance 0 takes the stored one. Null matrices take the defaults.
    explicit CCamera(int nKind = kKindMain, int nMode = kModeDefault,
                     CGameObject* pTarget = nullptr, int nViewMode = 0,
                     const D3DXMATRIX* pWorld = nullptr, const D3DXMATRIX* pPivot = nullptr,
                     const D3DXMATRIX* pChase = nullptr, float fChaseDistance = 0.0f);
    ~CCamera() override;

    // The list.
    static void DeleteAll();
    static void FrameMoveAll();
    static CCamera* GetMainCamera() { return s_pMainCamera; }
    static CCamera* GetCurrentCamera() { return s_pCurrentCamera; }
    static CCamera* GetFirstCamera() { return s_pFirstCamera; }
    CCamera* GetNextCamera() const { return m_pNextCamera; }
    static int GetCameraCount();
    // The main camera draws every frame; a camera window when the frame
    // count modulo 5 is its index, and on each of its first five frames.
    bool IsDueForRender() const;
    // Points the device at the camera's target (the back buffer, its window
    // texture or a sensor target), makes it current and rebuilds its view
    // matrix. The main camera in a sensor view alternates its two targets.
    static void BeginRender(CCamera* pCamera);
    void BeginRender() { BeginRender(this); }
    // The next camera of the list, begun; null at the end of the list.
    static CCamera* ActivateNextCamera(CCamera* pCamera);
    void MakeCurrent() { s_pCurrentCamera = this; }

    // The sensor views. The noise pass runs inside each camera's scene after
    // every object; the screen effects once, after the last camera: the
    // main camera's sensor picture with persistence, the camera windows,
    // vignettes and the indicator lamp.
    void RenderSensorNoise(IDirect3DDevice9* pDevice);
    static void RenderScreenEffects(IDirect3DDevice9* pDevice);
    // Draws new random noise cells and specks.
    static void RebuildStaticEffectMesh();
    // Class-wide device objects: noise textures and grids, the quads.
    static HRESULT RestoreStaticDeviceObjects(IDirect3DDevice9* pDevice);
    static void InvalidateStaticDeviceObjects();

    // Modes. The main camera flies freely (868), looks about with the mouse
    // (0) or slides sideways (1) under the user's controls; the chase modes
    // ride with a target. The view-button identifiers stand for their modes.
    static constexpr int kModeFreeLook = 0;
    static constexpr int kModeStrafe = 1;
    // The timed moves and where they come to rest.
    static constexpr int kModeTransition = 2;
    static constexpr int kModeImpactSwing = 3;
    static constexpr int kModeBellyView = 4;
    static constexpr int kModePhotoView = 5;
    static constexpr int kModeRest = 6;
    static constexpr int kModeDriverRearView = 7;
    static constexpr int kModeAnimatedChase = 204;
    static constexpr int kModeFixedChase = 205;
    static constexpr int kModeDriverFirstPerson = 273;
    static constexpr int kModeDriverThirdPerson = 289;
    // The move state of a camera gliding its view onto the orbit pivot, and
    // the one an overhead flight leaves behind.
    static constexpr int kMoveStateGlide = 1;
    static constexpr int kMoveStateOverhead = 2;
    // A camera never goes lower or higher above the ground below it.
    static constexpr float kMinHeightAboveGround = 1.0f;
    static constexpr float kMaxHeightAboveGround = 300.0f;
    void SetMode(int nMode, CGameObject* pTarget);
    void SetTarget(CGameObject* pTarget);
    // One frame: the main camera's input, then the glide or the mode, then
    // the height clamp.
    void Update();
    // The user's controls of the main camera.
    void HandleInput();
    void HandleZoomInput();
    // The target's frame moved by the target offset, or the pivot without one.
    D3DXMATRIX* GetPivotFrame(D3DXMATRIX* pOut);

    // How the free camera answers the mouse and wheel; shared by every camera.
    struct FLYWHEELSETTINGS {
        float fFreeLook;       // mouse-look rate of the free look
        float fSwingAbout;     // mouse swing rate of the chase modes
        float fComeToRest;     // the flywheel's damping factor
        float fZoomIntensity;  // wheel step of the chase distance
        float fInitialVelocity; // speed one wheel notch gives the free camera
        float fStrafe;         // mouse slide rate of the strafe
    };
    static FLYWHEELSETTINGS s_FlywheelSettings;
    static const FLYWHEELSETTINGS kDefaultFlywheelSettings;
    static void LoadFlywheelSettings();
    static void SaveFlywheelSettings();
    // The modeless "Flywheel Settings" dialog; only raised while it is open.
    static void ShowFlywheelSettingsDialog(HWND hParent);

    // Timed moves. A transition flies the camera from one frame to another
    // in an eased flight that takes longer the further it goes; the caller
    // then selects mode 2. It ends in mode 5 (a photo is selected) or 6.
    void BeginTransition(const D3DXMATRIX* pFrom, const D3DXMATRIX* pTo);
    // Flies the main camera to look straight down on the rectangle (left,
    // top, right, bottom in grid units), all of it in the window. 0 without
    // a main camera.
    static int FlyToOverheadView(const FRECT* pRect);
    int ComputeOverheadMatrix(const FRECT* pRect);
    const D3DXMATRIX* GetOverheadMatrix() const { return &m_matOverhead; }
    float GetTransitionDuration() const { return m_fTransitionDuration; }
    // After a strong impact, the inertia chase is thrown aside 20 units,
    // holds there looking at the target, and resumes after 2.25 s. Only in
    // mode 289 with a target.
    void BeginImpactSwing(float x, float y, float z);

    // Matrices and field of view.
    void SetMatrix(const D3DXMATRIX* pWorld);
    void UpdateViewMatrix();
    void SetOrientation(const D3DXVECTOR3* pLookAt);
    void SetFieldOfView(float fRadians);
    void ChangeFieldOfView(float fRadians);
    void UpdateProjectionMatrix();
    const D3DXMATRIX* GetViewMatrix() const { return &m_matView; }
    const D3DXMATRIX* GetProjectionMatrix() const { return &m_matProj; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetChaseDistance() const { return m_fChaseDistance; }
    void SetChaseDistance(float fDistance) { m_fChaseDistance = fDistance; }
    float GetNear() const { return m_fNear; }
    float GetFar() const { return m_fFar; }
    // How far every camera draws: the fog's end while distance fog is on.
    static float GetFarthestDrawn();
    int GetKind() const { return m_nKind; }
    int GetViewMode() const { return m_nViewMode; }
    int SetViewMode(int nMode); // returns the previous mode
    int GetMode() const { return m_nMode; }
    // The flywheel mode's forward speed; a negative one backs away.
    void SetFlywheelSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetFlywheelSpeed() const { return m_fSpeed; }
    CGameObject* GetTarget() const { return m_pTarget; }
    D3DXMATRIX* GetChaseMatrix() { return &m_matChase; }
    D3DXMATRIX* GetPivotMatrix() { return &m_matPivot; }
    void SetTargetOffset(float x, float y, float z) { m_vecTargetOffset = D3DXVECTOR3(x, y, z); }
    const D3DXVECTOR3* GetTargetOffset() const { return &m_vecTargetOffset; }
    void SetGlidePoints(const D3DXVECTOR3* pStart, const D3DXVECTOR3* pEnd);
    const D3DXVECTOR3* GetGlideStart() const { return &m_vecGlideStart; }
    const D3DXVECTOR3* GetGlideEnd() const { return &m_vecGlideEnd; }
    // The orbit pivot. The first call makes the pivot marker; the glide
    // places it and the fixed chase shows it while the middle button is held.
    void SetPivot(const D3DXMATRIX* pPivot);
    CEllipsoid* GetPivotMarker() const { return m_pPivotMarker; }
    // 1 glides the view onto the pivot for 0.4 s, then the mode orbits it.
    void SetMoveState(int nState) { m_nMoveState = nState; }
    int GetMoveState() const { return m_nMoveState; }
    void SetChaseStartTime(float fTime) { m_fChaseStartTime = fTime; }
    // The time origin of the animated chase, in simulation seconds.
    void SetAnimationStartTime(float fTime) { m_fChaseStartTime = fTime; }
    BOOL IsGrabbingEdge() const;
    const FRECT* GetViewport() const { return &m_rcViewport; }
    void SetViewport(const FRECT& rc) { m_rcViewport = rc; }
    int GetWindowIndex() const { return m_nWindowIndex; }
    IDirect3DTexture9* GetWindowTexture() const { return m_pWindowTexture; }
    IDirect3DTexture9* GetSensorTarget(int n) const { return m_pSensorTarget[n]; }

    // Visibility, against the current camera.
    static BOOL ShouldDrawObject(CGameObject* pObject, BOOL bUseMainCamera);
    static BOOL IsSphereInView(CGameObject* pObject, const D3DXVECTOR3* pCenter, float fRadius);
    // box: min x, max x, min y, max y, min z, max z.
    static BOOL IsBoxInView(const float box[6]);
    static D3DXVECTOR2 GetGroundLookPoint();
    static void DrawMapIcon(QPainter* pPainter, const int* pMapWidth, const int* pWorldRect);

    // Home view: looking towards -y and down, above and behind the home point.
    void MoveToHomeView();
    static void SetHomePoint(const D3DXVECTOR3* pPoint) { s_vecHomePoint = *pPoint; }
    static const D3DXVECTOR3* GetHomePoint() { return &s_vecHomePoint; }
    // Leaves any photo and puts the main camera, flying freely, in the home
    // view of the point.
    static void GoHome(const D3DXVECTOR3* pPoint);

    // Scene file.
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);

    // The scene-object operations a camera answers.
    void Archive(int force) override;
    int GetEditFlags() override { return 9; }
    float Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir) override;
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    int PlayArchiveMessage(int nId, const void* pData) override;
    OBJECTTYPE GetType() override { return OBJTYPE_CAMERA; }
    void InvalidateDeviceObjects() override;
    void OnParentDeleted(CGameObject* pParent) override;
    void Render(IDirect3DDevice9*) override {}
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;

private:
    static int ModeOfViewButton(int nMode);
    void UpdateAnimatedChase();
    void UpdateInertiaChase();
    void UpdateBellyView();
    void UpdateDriverView(BOOL bRear);
    void UpdateTransition();
    void EndTransition();
    void UpdateImpactSwing();
    void RunMode();
    void UpdateFlywheel();
    void UpdateFreeLook();
    void UpdateStrafe();
    void UpdateGlide();
    void UpdateFixedChase();
    // The eye on the chase direction from the centre, at the chase distance,
    // raised over hills that would hide the look point; it looks there.
    void RideChaseFrame(const D3DXMATRIX& centre, const D3DXVECTOR3& look);
    // The user's turn of the chase direction and change of its distance.
    void UpdateChaseControls(BOOL bAllowRotate);
    // The eye raised about the look point, at the same distance, until the
    // terrain no longer hides the look point.
    D3DXVECTOR3* ClearLineOfSight(D3DXVECTOR3* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pLookAt);
    // A chase eye, clear of the hills and within the height bounds, looking
    // at the look point: lifted out of the ground only afterwards, it would
    // go on looking up past its target into the sky.
    void PlaceChaseEye(const D3DXVECTOR3& eye, const D3DXVECTOR3& look);
    // The eye's height kept between kMinHeightAboveGround and
    // kMaxHeightAboveGround above the ground below it.
    static float HeightWithinBounds(const D3DXVECTOR3& eye);
    void ClampHeight();
    // The eye is the observer's on foot (or its raised instrument's), which
    // crouches lower than any other eye may go.
    bool RidesObserverOnFoot() const;
    // The keyboard's motion of the eye and the view (first step of the input).
    void MoveByKeys(float dt);
    // The racing game's camera keys; true when one was pressed.
    bool HandleVehicleCameraKeys();
    void UpdatePivotMarker();
    // What the message archive last heard of this camera: the world matrix
    // row by row, then near, far and the field of view (76 bytes).
    struct ArchiveState {
        float matrix[16];
        float fNear;
        float fFar;
        float fFieldOfView;
    };

    // False without a device or a usable back buffer.
    static bool GetBackBufferSize(float* pWidth, float* pHeight);
    void LinkIntoList();
    void UnlinkFromList();
    void InitChaseMatrix(const D3DXMATRIX* pChase);
    void CameraSpace(const D3DXVECTOR3& world, D3DXVECTOR3* pOut) const;
    // Positive: outside the side plane by that much.
    float SidePlaneDistance(int nPlane, const D3DXVECTOR3& cameraSpace) const;
    DWORD FrustumClipFlags(const D3DXVECTOR3& cameraSpace) const;
    BOOL SphereInFrustum(const D3DXVECTOR3& center, float fRadius) const;
    BOOL FrustumCornerInBox(const float box[6]) const;
    void GrabEdges(float sx, float sy);
    void DragEdges(float dx, float dy);
    void WriteWindowQuad();
    static void ReadSensorSettings();
    HRESULT CreateWindowObjects(IDirect3DDevice9* pDevice, float fWidth, float fHeight);
    HRESULT CreateVignette(IDirect3DDevice9* pDevice);
    HRESULT CreateSensorTargets(IDirect3DDevice9* pDevice);
    IDirect3DSurface9* SelectRenderTarget(IDirect3DDevice9* pDevice);
    void DrawSensorPicture(IDirect3DDevice9* pDevice);
    void DrawWindowQuad(IDirect3DDevice9* pDevice);
    void DrawVignette(IDirect3DDevice9* pDevice);
    bool IsSensorView() const;

    CCamera* m_pPrevCamera = nullptr;
    CCamera* m_pNextCamera = nullptr;
    int m_nWindowIndex = 0;
    int m_nCreationFrame = 0;
    D3DXMATRIX m_matPivot;
    D3DXMATRIX m_matView;
    D3DXMATRIX m_matProj;
    D3DXMATRIX m_matChase;
    D3DXMATRIX m_matOverhead;
    D3DXVECTOR3 m_vecGlideStart{0, 0, 0};
    D3DXVECTOR3 m_vecGlideEnd{0, 0, 0};
    CGameObject* m_pTarget = nullptr;
    float m_fSpeed = 0;
    // This frame's input; camera windows keep them zero.
    float m_fAxes[kInputAxisCount] = {};
    INPUTFLAGS m_dwInputFlags = 0;
    float m_fGlideTime = 0;
    D3DXVECTOR3 m_vecTargetOffset{0, 0, 0};
    int m_nMode = 0;
    int m_nMoveState = 0;
    int m_nKind = kKindMain;
    float m_fWindowScale = 1.0f;
    CEllipsoid* m_pPivotMarker = nullptr;
    IDirect3DTexture9* m_pWindowTexture = nullptr;
    IDirect3DVertexBuffer9* m_pWindowVB = nullptr;
    IDirect3DVertexBuffer9* m_pVignetteVB = nullptr;
    IDirect3DTexture9* m_pSensorTarget[2] = {nullptr, nullptr};
    int m_bSensorTargetRendered[2] = {0, 0};
    FRECT m_rcViewport;
    D3DXVECTOR2 m_vecGrabPoint{0, 0};
    int m_nViewMode = 0;
    int m_bGrabEdge[4] = {0, 0, 0, 0}; // left, right, top, bottom
    D3DXMATRIX m_matTransitionStart;
    D3DXMATRIX m_matTransitionEnd;
    D3DXVECTOR3 m_vecTransitionDelta{0, 0, 0};
    D3DXVECTOR3 m_vecImpactVelocity{0, 0, 0};
    float m_fTransitionDuration = 0;
    float m_fTransitionTime = 0;
    float m_fTransitionPrevTime = 0;
    float m_fTransitionPitch = 0;
    float m_fTransitionYaw = 0;
    float m_fChaseDistance = 0;
    // The course gates the chase eye stood risen over the frame before.
    gateclearance::RisenOver m_gatesRisenOver;
    // How near the trees brought the chase eye the frame before.
    treeclearance::PulledIn m_treesPulledIn;
    float m_fChaseStartTime = 0;
    float m_fFieldOfView = 0.785f;
    float m_fNear = 0.5f;
    float m_fFar = 500.0f;
    float m_fFarCornerDistance = 0;
    D3DXVECTOR3 m_vecNearExtent{0, 0, 0};
    D3DXVECTOR3 m_vecFarExtent{0, 0, 0};
    // Right, left, top, bottom: row 0 holds the plane's direction and row 1
    // its outward normal, each as (depth, lateral).
    D3DXMATRIX m_matSidePlane[4];
    ArchiveState m_ArchiveState;

    static CCamera* s_pFirstCamera;
    static CCamera* s_pLastCamera;
    static CCamera* s_pCurrentCamera;
    static CCamera* s_pMainCamera;
    static D3DXVECTOR3 s_vecHomePoint;
    static D3DXVECTOR2 s_vecLastDrag;

    // Sensor settings, read by the main camera from section "RangeFinder".
    static int s_nGridComplexity;
    static int s_nSaturationSpecs;
    static DWORD s_nNightVisionStaticTransparency;
    static DWORD s_nInfraredStaticTransparency;
    static float s_fRefreshRate;
    static int s_nFlirTargetSizeX;
    static int s_nFlirTargetSizeY;

    // 1: the main camera's next sensor frame goes into target 0.
    static int s_bSensorToggle;
    static float s_fLastNoiseTime;
    static IDirect3DTexture9* s_pStaticTexture;
    static IDirect3DTexture9* s_pVignetteTexture;
    static IDirect3DTexture9* s_pIndicatorTexture;
    static IDirect3DVertexBuffer9* s_pNightVisionStaticVB;
    static IDirect3DVertexBuffer9* s_pInfraredStaticVB;
    static IDirect3DVertexBuffer9* s_pSaturationVB;
    static IDirect3DVertexBuffer9* s_pMainWindowVB;
    static IDirect3DVertexBuffer9* s_pIndicatorVB;
};

// In place: the first axis row takes the second, the second the third and
// the third the first; an object's frame (x forward, z up) becomes a frame
// that looks along the object's x axis. Translation and the fourth column
// are kept.
void CycleMatrixRowsForward(D3DXMATRIX* m);

// Moves m's eye (row 3) to p; the axes stay.
inline void SetMatrixPosition(D3DXMATRIX* m, const D3DXVECTOR3& p)
{
    m->_41 = p.x;
    m->_42 = p.y;
    m->_43 = p.z;
}

// In place: the new first row is the old third, the second the old first
// and the third the old second (a pose turned from a camera's axes).
void CycleMatrixRowsBackward(D3DXMATRIX* pMatrix);
