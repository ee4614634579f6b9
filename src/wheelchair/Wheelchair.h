// The player's avatar of the wheelchair game (game mode 4): a skinned figure
// in a wheelchair, driven over the terrain with the keyboard, a joystick or
// (where the scene cannot be edited) the mouse, that grabs apples hanging
// in apple trees.
//
// It keeps its own simple driving physics (forward and sideways speed in
// the chair's own frame, slope, friction, braking, top speed, a dead stop
// on collisions), chooses and cross-fades nine body animations, runs the
// grab, turns its wheel bones, hands the camera its third- and first-person
// frames and draws a ground shadow. At most one exists. The physics settings
// are class-wide (CWheelchairPhysics), read when a chair is made and written
// when it is destroyed. Main thread only.
#pragma once

#include "app/input/InputActions.h"
#include "scene/animated/AnimatedMeshObject.h"

class CMeshObject;
class CSound;

class CWheelchair : public CAnimatedMeshObject {
public:
    // The animations, by index.
    enum Animation {
        kMoveForward,
        kMoveBackward,
        kRollForward,
        kRollBackward,
        kTurnRight,
        kTurnLeft,
        kGrabStart,
        kGrabLose,
        kGrabWin,
        kAnimationCount
    };
    // The sounds, by index.
    enum Sound { kPickedRed, kPickedRotten, kPickedGolden, kGrunt, kCollision, kTurbo, kMusic, kSoundCount };
    static constexpr int kRecordClass = 31;
    // A grab reaches this far from the hand.
    static constexpr float kGrabReach = 20.0f;
    static constexpr float kCrossFadeSeconds = 0.25f;
    static constexpr float kTimedBrakeSeconds = 0.75f;
    static constexpr float kGoldenSeconds = 10.0f;

    // The wheelchair, made on the ground at (x, y) with the heading when
    // there is none yet; null without a wheelchair record.
    static CWheelchair* Create(const D3DXVECTOR3* pPosition, float fAngle);
    static CWheelchair* GetWheelchair() { return s_pWheelchair; }
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    static void ShowPhysicsDialog();
    // The apple side of a pick.
    static void OnAppleArrived(int nKind);
    void StartPickEffects(int nKind);
    void UpdateAppleTrail();

    // Where the input comes from: the user's controls unless a test says
    // otherwise. Fills six axes and returns the flags.
    using InputReader = INPUTFLAGS (*)(float* pfAxes);
    static void SetInputReader(InputReader pReader) { s_pInputReader = pReader; }

    CWheelchair(const D3DXVECTOR3* pPosition, CAnimatedMeshProperties* pProperties, float fHeading);
    ~CWheelchair() override;

    // One frame's physics with the input given, in steps of at most
    // kLongestStep.
    void Step(const float* pfAxes, INPUTFLAGS dwFlags);
    void GetHandPosition(D3DXVECTOR3* pOut) const;

    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    void RotateAndRaise(float fAngle, float fDz) override;
    int GetEditFlags() override { return 3; }
    void DeleteDeviceObjects() override;
    void MoveTo(float x, float y) override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_WHEELCHAIR; }
    bool GetCameraMatrix(D3DXMATRIX* pOut) override;
    float GetChaseCameraMatrix(D3DXMATRIX* pOut) override;
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    bool StartChaseCamera() override;
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    void DrawMapIcon(QPainter*, int, const int[4]) override {}

    // State the tests and the dialog look at.
    float GetForwardSpeed() const { return m_fForwardSpeed; }
    void SetForwardSpeed(float fSpeed) { m_fForwardSpeed = fSpeed; }
    float GetLateralSpeed() const { return m_fLateralSpeed; }
    int GetPushDirection() const { return m_nPushDirection; }
    float GetBrakeStartTime() const { return m_fBrakeStartTime; }
    float GetSpeedFactor() const { return m_fSpeedFactor; }
    int IsGoldenActive() const { return m_bGoldenActive; }
    int IsBlocked() const { return m_bBlocked; }
    int GetCurrentAnimation() const { return m_nCurrentAnimation; }
    int GetCurrentTrack() const { return m_nCurrentTrack; }
    double GetAnimationTime() const { return m_dAnimationTime; }
    double GetGrabEndTime() const { return m_dGrabEndTime; }
    float GetWheelAngle(int nRight) const { return nRight ? m_fRightWheelAngle : m_fLeftWheelAngle; }
    int IsTrailActive() const { return m_bTrailActive; }
    CMeshObject* GetHeldApple(int nKind) const { return m_apHeldApple[nKind]; }
    // The scale from animation units to world units.
    float GetSpeedScale() const;
    static float GetLastCollisionTime() { return s_fLastCollisionTime; }
    static void ResetClassState();
    static CSound* GetSound(int n) { return s_apSounds[n]; }

private:
    void CreateHeldApples();
    void BindAnimations();
    void LoadSounds();
    void PlaySound(int n);
    float ReadDrive(const float* pfAxes, float dt, bool bEditAllowed);
    void ApplyDrive(float fDrive, float fRate, float dt);
    void ApplyFriction(INPUTFLAGS dwFlags, float dt);
    void MoveAndCollide(float dt);
    void ReadSpeedsFromVelocity();
    void Turn(const float* pfAxes, float dt, bool bEditAllowed);
    void TurnWheels(float dt);
    void StepOnce(const float* pfAxes, INPUTFLAGS dwFlags);
    void ShowGoldenWheels();
    void EndGoldenWhenDue(float now);
    void UpdateAnimation(const float* pfAxes, INPUTFLAGS dwFlags);
    int ChooseAnimation(const float* pfAxes, int nCandidate) const;
    void CrossFadeTo(bool bRestart);
    void AdvanceAnimationClock(float dt);
    void PoseBody();
    void TurnWheelBones();
    void TurnWheelBone(ANIMATEDFRAME* pBone, float fWheelAngle);
    void DrawShadow(IDirect3DDevice9* pDevice);
    HRESULT CreateShadow(IDirect3DDevice9* pDevice);
    void SetTrackSet(int nTrack, int nAnimation);

    IDirect3DVertexBuffer9* m_pShadowVB = nullptr;
    IDirect3DTexture9* m_pShadowTexture = nullptr;
    ANIMATEDFRAME* m_pHandFrame = nullptr;
    ANIMATEDFRAME* m_pHeadFrame = nullptr;
    ANIMATEDFRAME* m_pRightWheelFrame = nullptr;
    ANIMATEDFRAME* m_pLeftWheelFrame = nullptr;
    CMeshObject* m_apHeldApple[3] = {};
    D3DXMATRIX m_matFirstPerson;
    D3DXMATRIX m_matHand;
    D3DXVECTOR3 m_vBoxMax{0, 0, 0};
    D3DXVECTOR3 m_vBoxMin{0, 0, 0};
    float m_fForwardSpeed = 0;
    float m_fLateralSpeed = 0;
    float m_fVerticalSpeed = 0;
    int m_nPushDirection = 0;
    float m_fBrakeStartTime = 0;
    float m_fLastForwardSpeed = 0;
    float m_fCameraHeading = 0;
    float m_fCreationTime;
    float m_fLeftWheelAngle = 0;
    float m_fRightWheelAngle = 0;
    float m_fLastTrailTime;
    float m_fPickTime;
    int m_bTrailActive = 0;
    int m_nPickedKind = 0;
    int m_bGoldenActive = 0;
    float m_fGoldenStart;
    float m_fSpeedFactor = 1.0f;
    float m_fMouseDrive = 0;
    float m_fInputSeen = 1.0f;
    CAnimationProperties* m_apAnimation[kAnimationCount] = {};
    int m_anSetIndex[kAnimationCount] = {};
    double m_adPeriod[kAnimationCount] = {};
    bool m_bAnimationsBound = false;
    double m_dGrabEndTime = -1;
    int m_nCurrentAnimation = kMoveForward;
    int m_nCurrentTrack = 0;
    double m_dAnimationTime = 0;
    int m_bBlocked = 0;
    float m_fYawRate = 0;

    static CWheelchair* s_pWheelchair;
    static InputReader s_pInputReader;
    static CSound* s_apSounds[kSoundCount];
    static float s_fLastDrive;
    static int s_nWheelPush;
    static float s_fWheelPushTime;
    static float s_fLastCollisionTime;
    // The third-person camera's memory, forgotten by each new chair.
    static void ForgetChaseCamera();
    static D3DXVECTOR3 s_vLastChaseDirection;
    static bool s_bChaseDirectionSet;
    static int s_nDirectionSign;
    static float s_fLastHeadingDifference;
    static float s_fLastReversalTime;
};
