// A walking figure that is a member of a convoy: it walks or runs along its
// path follower's route at the pace of its own animation (the follower's
// speed and its speed commands do not reach it), cross-fades between the
// two gaits over a second, stands 0.2 above a street surface and deletes
// itself when it walks off the end of the route. On a mission's route each
// leg's waypoint chooses the gait; on a street route the figure runs.
//
// Made by the manifests' populate step as a child of its follower, on which
// it holds a reference. The record must have "Walk" and "Run" animations;
// Create refuses one without them. Main thread only.
#pragma once

#include "scene/animated/AnimatedMeshObject.h"

#include <cfloat>

class CPathFollower;

class CRoutedAnimagedMesh : public CAnimatedMeshObject {
public:
    static constexpr float kTransitionSeconds = 1.0f;

    // Starts fRouteOffset along the follower's route, running.
    CRoutedAnimagedMesh(CAnimatedMeshProperties* pProperties, CPathFollower* pFollower, float fRouteOffset);
    ~CRoutedAnimagedMesh() override;

    // Null, with a log line, for a record without "Walk" or "Run": such a
    // member is left out and the rest of the convoy goes.
    static CRoutedAnimagedMesh* Create(CAnimatedMeshProperties* pProperties, CPathFollower* pFollower,
        float fRouteOffset);

    // Fades to the set over a second; ignored for the set playing, or
    // during a fade for the set fading in.
    void SetGait(int nSet);

    // Null once the follower is gone.
    CPathFollower* GetPathFollower() const;
    float GetDistance() const { return m_fDistance; }
    int IsTransitioning() const { return m_bTransitioning; }
    int GetCurrentSet() const { return m_nCurrentSet; }
    int GetCurrentTrack() const { return m_nCurrentTrack; }
    int GetNextSet() const { return m_nNextSet; }
    int GetWalkSet() const { return m_nWalkSet; }
    int GetRunSet() const { return m_nRunSet; }
    float GetWalkPace() const { return m_fWalkPace; }
    float GetRunPace() const { return m_fRunPace; }
    // The pace of the last frame: blended during a fade.
    float GetPace() const { return m_fPace; }
    double GetAnimationTime() const { return m_dAnimationTime; }

    // The scene-object operations.
    int GetEditFlags() override { return 0; }
    void FrameMove() override;
    OBJECTTYPE GetType() override { return OBJTYPE_ROUTEDANIMATEDMESH; }
    bool HitTest(const POINT*, const D3DXVECTOR2*) override { return false; }
    void OnParentDeleted(CGameObject*) override { delete this; }
    HRESULT RestoreDeviceObjects(IDirect3DDevice9* pDevice) override;
    void DrawMapIcon(QPainter*, int, const int[4]) override {}

private:
    void FinishTransition();
    void BlendTransition(float t);
    void ChooseGaitOnMission(CPathFollower* pFollower);
    void StandOnGround();
    float PaceOfSet(int nSet) const;
    void PutSetOnTrack(int nSet, int nTrack, BOOL bEnable, float fWeight);

    int m_bTransitioning = 0;
    int m_nCurrentSet = 0;
    int m_nCurrentTrack = 0;
    float m_fCurrentPace = 1.0f;
    float m_fTransitionStart = -FLT_MAX;
    int m_nNextSet = 0;
    int m_nNextTrack = 1;
    float m_fNextPace = 1.0f;
    float m_fTransitionEnd = -FLT_MAX;
    int m_nRunSet = -1;
    int m_nWalkSet = -1;
    float m_fRunPace = 1.0f;
    float m_fWalkPace = 1.0f;
    float m_fDistance = 0;
    double m_dAnimationTime = 0;
    float m_fPace = 1.0f;
};
