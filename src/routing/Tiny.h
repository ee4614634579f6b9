// Wandering characters: skinned pedestrians that live around a fixed anchor.
// A figure loiters, picks a random spot within ten body radii of its anchor,
// walks (or, one time in four, jogs) there while turning toward it, stops
// and loiters again when another moving object is in its way or it takes
// more than six times the nominal time, and makes footstep sounds placed in
// the stereo field as seen from the main camera. Its animations are the
// record's "Loiter" (else "Idle"), "Walk" and "Jog" (else "Run"), cross-faded
// over a quarter second; the walk and jog sets carry callback keys at the
// footfalls. Only the anchor is saved, as the scene element "Tiny".
//
// A figure whose record lacks one of its animations reports an error and
// is deleted by whoever made it. Main thread only.
#pragma once

#include "app/xml/XmlDocument.h"
#include "platform/d3dx/D3DXAnimationController.h"
#include "scene/animated/AnimatedMeshObject.h"

#include <cfloat>
#include <climits>
#include <string>

class CSound;

class CTiny : public ID3DXAnimationCallbackHandler, public CAnimatedMeshObject {
public:
    static constexpr int kStateLoiter = 0;
    static constexpr int kStateWalk = 1;
    static constexpr int kStateJog = 2;
    static constexpr int kStateNone = INT_MAX;
    static constexpr float kCrossFadeSeconds = 0.25f;
    static constexpr float kTurnRate = 1.3f;        // radians per second
    static constexpr float kLoiterSeconds = 4.0f;
    static constexpr float kChoiceDelay = 3.9f;     // loitering, then a new target
    static constexpr float kDeadlineFactor = 6.0f;  // times the nominal travel time
    static constexpr float kRangeInRadii = 10.0f;   // targets lie this far from the anchor
    static constexpr int kTries = 1000;
    static constexpr int kNameSize = 50;
    static constexpr const char* kFootfallSounds[2] = {"Footfall00.wav", "Footfall01.wav"};

    CTiny(const D3DXVECTOR3* pAnchor, CAnimatedMeshProperties* pProperties);
    ~CTiny() override;

    // The scene-file reader of the element "Tiny".
    static void LoadFromFile(CXmlDocument* pDoc, XMLNODE element);
    // Null, or why the figure could not be made.
    const char* GetError() const { return m_strError.empty() ? nullptr : m_strError.c_str(); }

    static CTiny* GetFirst() { return s_pHead; }
    CTiny* GetNextTiny() const { return m_pNextTiny; }
    static int GetCount() { return s_nCount; }
    // Null until the first figure made them, and after the sounds went.
    static CSound* GetFootfallSound(int i);

    // The footfalls the animation's callback keys point at.
    HRESULT HandleCallback(UINT track, void* pCallbackData) override;

    // Changes the gait: 0 loiter, 1 walk, 2 jog; ignored when it is the same.
    void SetState(int nState);
    // Whether another moving object touches the figure at pPoint (its own
    // position when null).
    bool IsBlocked(const D3DXVECTOR3* pPoint = nullptr);
    void ChooseNewTarget();

    int GetState() const { return m_nState; }
    const D3DXVECTOR3& GetTarget() const { return m_vTarget; }
    void SetTarget(const D3DXVECTOR3& target) { m_vTarget = target; }
    const D3DXVECTOR3& GetAnchor() const { return m_vAnchor; }
    float GetSpeed() const { return m_fSpeed; }
    float GetWalkSpeed() const { return m_fWalkSpeed; }
    float GetJogSpeed() const { return m_fJogSpeed; }
    float GetDeadline() const { return m_fDeadline; }
    float GetLoiterUntil() const { return m_fLoiterUntil; }
    float GetNextChoiceTime() const { return m_fNextChoiceTime; }
    int GetCurrentTrack() const { return m_nCurrentTrack; }
    double GetCurrentTime() const { return m_dCurrentTime; }
    const char* GetLoiterSetName() const { return m_szLoiterSetName; }
    const char* GetWalkSetName() const { return m_szWalkSetName; }
    const char* GetJogSetName() const { return m_szJogSetName; }
    int GetLoiterSet() const { return m_nLoiterSet; }
    int GetWalkSet() const { return m_nWalkSet; }
    int GetJogSet() const { return m_nJogSet; }

    // The scene-object operations.
    bool GetBoundingVolume(BOUNDINGVOLUME* pVolume) override;
    void DeleteDeviceObjects() override;
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_TINY; }
    void InvalidateDeviceObjects() override { DeleteDeviceObjects(); }
    void Render(IDirect3DDevice9* pDevice) override;
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void SaveToFile(CXmlDocument* pDoc, XMLNODE parent) override;
    // Off the planner's map: no icon, and no hit where an icon never drawn
    // would sit.
    void DrawMapIcon(QPainter*, int, const int[4]) override {}
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }

private:
    bool FindAnimations();
    bool PrepareAnimationSets();
    bool ReplaceWithKeyedCopy(const char* pszName, float fLossiness, const D3DXKEY_CALLBACK* pKeys, UINT nKeys);
    void StartAnimation();
    D3DXVECTOR3 RandomPoint() const;
    void Place();
    void Update();
    void Step(float t, float dt);
    void TurnTowardTarget(float dt);
    void LoopLoiter();
    void StandOnGround();
    void CrossFade(int nSet, bool bRestart);
    float CurrentTrackSpeed() const;
    int SetOfState(int nState) const;
    static void CreateFootfallSounds();

    CTiny* m_pPrevTiny = nullptr;
    CTiny* m_pNextTiny = nullptr;
    int m_anFootfall[2] = {0, 1};
    char m_szLoiterSetName[kNameSize] = "";
    char m_szWalkSetName[kNameSize] = "";
    char m_szJogSetName[kNameSize] = "";
    int m_nLoiterSet = -1;
    int m_nWalkSet = -1;
    int m_nJogSet = -1;
    float m_fWalkSpeed = 0;
    float m_fJogSpeed = 0;
    double m_dPreviousTime = 0;
    double m_dCurrentTime = 0;
    int m_nCurrentTrack = 0;
    int m_nState = kStateNone;
    D3DXVECTOR3 m_vTarget{0, 0, 0};
    D3DXVECTOR3 m_vAnchor{0, 0, 0};
    float m_fSpeed = 0;
    float m_fNextChoiceTime = 0;
    int m_bChoosing = 0;
    float m_fLoiterUntil = 0;
    float m_fDeadline = FLT_MAX;
    std::string m_strSavedSetName;
    std::string m_strError;

    static CTiny* s_pHead;
    static CTiny* s_pTail;
    static int s_nCount;
    // The figure whose update runs: its collision box reaches ahead.
    static CTiny* s_pUpdating;
    static CSound* s_pFootfall[2];
};
