/*
 * Moves an animated figure along a path follower's route and blends between its walking and
 * running animations. Each frame advances the distance by the current pace, asks the follower for
 * the matrix at that distance, picks the gait from the mission's waypoint there and sets the
 * figure on the ground. Two controller tracks carry the gaits: one plays the current set, the
 * other fades in the next, and they swap roles when the fade ends. The figure holds a reference on
 * its follower and deletes itself at the end of the route.
 */
#include "routing/RoutedAnimagedMesh.h"

#include "app/log/Log.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "routing/PathFollower.h"
#include "routing/Street.h"
#include "terrain/GroundEdge.h"

#include <string>

namespace {

const D3DXVECTOR3 kRoutedMeshOrigin(0, 0, 0);

// Logs that the record lacks the animation; true when it has it.
bool HasAnimation(CAnimatedMeshProperties* pProperties, const char* pszAnimation)
{
    if (pProperties->FindAnimation(pszAnimation))
        return true;
    std::string line = std::string("Can't find '") + pszAnimation + "' animation for \"" +
                       (pProperties->GetName() ? pProperties->GetName() : "") + "\"";
    LogPrint(line.c_str());
    CreateLogWindow(nullptr);
    return false;
}

} // namespace

CRoutedAnimagedMesh::CRoutedAnimagedMesh(CAnimatedMeshProperties* pProperties, CPathFollower* pFollower,
    float fRouteOffset)
    : CAnimatedMeshObject(&kRoutedMeshOrigin, pProperties)
{
    SetSelected(this);
    m_fDistance = fRouteOffset;
    if (const CAnimationProperties* pWalk = FindAnimation("Walk")) {
        m_nWalkSet = pWalk->m_nSetIndex;
        m_fWalkPace = pWalk->m_fSpeedFactor;
    }
    if (const CAnimationProperties* pRun = FindAnimation("Run")) {
        m_nRunSet = pRun->m_nSetIndex;
        m_fRunPace = pRun->m_fSpeedFactor;
    }
    // The figure starts out running with no fade in progress, so both current and next describe
    // the run.
    m_nCurrentSet = m_nNextSet = m_nRunSet;
    m_fCurrentPace = m_fNextPace = m_fPace = m_fRunPace;
    if (pFollower) {
        Attach(pFollower);
        // Balanced by the Release in the destructor.
        pFollower->AddRef();
    }
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CRoutedAnimagedMesh::~CRoutedAnimagedMesh()
{
    // A follower that is being deleted has detached its members already.
    if (CPathFollower* pFollower = GetPathFollower()) {
        // Detach comes first because the Release may delete the follower.
        Detach();
        pFollower->Release();
    }
}

CRoutedAnimagedMesh* CRoutedAnimagedMesh::Create(CAnimatedMeshProperties* pProperties, CPathFollower* pFollower,
    float fRouteOffset)
{
    // Both animations are required, since the gait switches between them. Walk is checked first,
    // so a record lacking both logs only Walk.
    if (!pProperties || !HasAnimation(pProperties, "Walk") || !HasAnimation(pProperties, "Run"))
        return nullptr;
    return new CRoutedAnimagedMesh(pProperties, pFollower, fRouteOffset);
}

CPathFollower* CRoutedAnimagedMesh::GetPathFollower() const
{
    CGameObject* pParent = GetParent();
    // The parent may be some other kind of object, so its type is checked before the cast.
    return pParent && pParent->GetType() == OBJTYPE_PATHFOLLOWER ? static_cast<CPathFollower*>(pParent) : nullptr;
}

HRESULT CRoutedAnimagedMesh::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    if (CAnimatedMeshObject::RestoreDeviceObjects(pDevice) != 0 || !m_pAnimationController)
        return E_FAIL;
    // A fade that was running is given up: the figure goes on in the gait
    // it was leaving, from the same moment of its animation.
    m_bTransitioning = 0;
    PutSetOnTrack(m_nCurrentSet, m_nCurrentTrack, TRUE, 1.0f);
    PutSetOnTrack(m_nNextSet, m_nNextTrack, FALSE, 0.0f);
    m_pAnimationController->SetTrackSpeed(UINT(m_nCurrentTrack), 1.0f);
    m_pAnimationController->SetTrackSpeed(UINT(m_nNextTrack), 1.0f);
    m_pAnimationController->ResetTime();
    // The controller restarts from zero and is advanced by all the time played so far, which
    // FrameMove adds up, so the pose carries on where it was.
    m_pAnimationController->AdvanceTime(m_dAnimationTime, nullptr);
    return 0;
}

void CRoutedAnimagedMesh::PutSetOnTrack(int nSet, int nTrack, BOOL bEnable, float fWeight)
{
    if (!m_pAnimationController)
        return;
    ID3DXAnimationSet* pSet = nullptr;
    // With a negative or unknown set the track keeps the animation it had; only its enable state
    // and weight change.
    if (nSet >= 0 && SUCCEEDED(m_pAnimationController->GetAnimationSet(UINT(nSet), &pSet))) {
        m_pAnimationController->SetTrackAnimationSet(UINT(nTrack), pSet);
        // GetAnimationSet added a reference for the caller, which has to be given back.
        pSet->Release();
    }
    m_pAnimationController->SetTrackEnable(UINT(nTrack), bEnable);
    m_pAnimationController->SetTrackWeight(UINT(nTrack), fWeight);
}

float CRoutedAnimagedMesh::PaceOfSet(int nSet) const
{
    if (nSet == m_nWalkSet)
        return m_fWalkPace;
    if (nSet == m_nRunSet)
        return m_fRunPace;
    // A set that is neither walk nor run plays without moving the figure along the route.
    return 0.0f;
}

void CRoutedAnimagedMesh::SetGait(int nSet)
{
    // During a fade the gait being entered is what counts. FrameMove asks for a gait every frame,
    // and without this test each call would restart the fade.
    if (nSet == (m_bTransitioning ? m_nNextSet : m_nCurrentSet))
        return;
    m_bTransitioning = 1;
    m_nNextSet = nSet;
    // Only tracks 0 and 1 are used, so this is the one not playing. A change in mid-fade replaces
    // the incoming gait and starts again from the current one at full weight.
    m_nNextTrack = 1 - m_nCurrentTrack;
    m_fNextPace = PaceOfSet(nSet);
    PutSetOnTrack(m_nCurrentSet, m_nCurrentTrack, TRUE, 1.0f);
    PutSetOnTrack(m_nNextSet, m_nNextTrack, TRUE, 0.0f);
    m_fTransitionStart = GetTime();
    m_fTransitionEnd = m_fTransitionStart + kTransitionSeconds;
}

void CRoutedAnimagedMesh::FinishTransition()
{
    if (m_pAnimationController) {
        m_pAnimationController->SetTrackWeight(UINT(m_nNextTrack), 1.0f);
        m_pAnimationController->SetTrackEnable(UINT(m_nCurrentTrack), FALSE);
        m_pAnimationController->SetTrackWeight(UINT(m_nCurrentTrack), 0.0f);
        m_pAnimationController->SetTrackSpeed(UINT(m_nCurrentTrack), 1.0f);
    }
    // The track numbers swap only after the controller calls above, which still need the old
    // roles.
    m_nCurrentSet = m_nNextSet;
    m_nCurrentTrack = m_nNextTrack;
    m_fCurrentPace = m_fNextPace;
    m_nNextTrack = 1 - m_nCurrentTrack;
    m_bTransitioning = 0;
}

void CRoutedAnimagedMesh::BlendTransition(float t)
{
    // Runs from 0 to just under 1, because FrameMove finishes the fade once its end is reached. A
    // quarter of the way from pace 1 to pace 3, the pace is 0.75 * 1 + 0.25 * 3 = 1.5.
    const float e = (t - m_fTransitionStart) / (m_fTransitionEnd - m_fTransitionStart);
    if (m_pAnimationController) {
        m_pAnimationController->SetTrackWeight(UINT(m_nCurrentTrack), 1.0f - e);
        m_pAnimationController->SetTrackWeight(UINT(m_nNextTrack), e);
    }
    m_fPace = (1.0f - e) * m_fCurrentPace + e * m_fNextPace;
}

void CRoutedAnimagedMesh::FrameMove()
{
    const float t = GetTime(), dt = GetElapsedTime();
    m_dAnimationTime += dt;
    if (m_bTransitioning && t >= m_fTransitionEnd)
        FinishTransition();
    if (m_bTransitioning)
        BlendTransition(t);
    else
        m_fPace = m_fCurrentPace;
    CAnimatedMesh* pMesh = GetAnimatedMesh();
    // A larger figure takes longer strides: scale 2, pace 1.5 and 0.1 seconds add 0.3 to the
    // distance.
    m_fDistance += (pMesh ? pMesh->GetScalingFactor() : 1.0f) * m_fPace * dt;
    CPathFollower* pFollower = GetPathFollower();
    if (!pFollower)
        return;
    if (!pFollower->GetMatrixAtDistance(m_fDistance, GetWorldMatrix(), CPathFollower::kCornerRadius)) {
        // Past the route's end: the last figure to go takes the follower
        // with it.
        delete this;
        return;
    }
    // Chosen after the move, so a new gait affects the pace from the next frame on.
    ChooseGaitOnMission(pFollower);
    StandOnGround();
}

void CRoutedAnimagedMesh::ChooseGaitOnMission(CPathFollower* pFollower)
{
    CMission* pMission = pFollower->GetMission();
    const CWaypoint* pWaypoint = pMission ? pMission->GetWaypointAtDistance(m_fDistance) : nullptr;
    // Off a mission, or where no waypoint applies, the figure keeps its gait.
    if (!pWaypoint)
        return;
    // The leg's animation bits: none walks, the run bit runs, any other
    // value plays the first set.
    const DWORD gait = pWaypoint->GetFlags() & CWaypoint::kFlagAnimationMask;
    SetGait(gait == 0 ? m_nWalkSet : gait == CWaypoint::kFlagRun ? m_nRunSet : 0);
}

void CRoutedAnimagedMesh::StandOnGround()
{
    D3DXMATRIX& m = *GetWorldMatrix();
    // Hold receives x and y by address, so the height is looked up after it, at the position it
    // leaves.
    CGroundEdge::Hold(&m._41, &m._42, CGroundEdge::kFootMargin);
    m._43 = CStreet::GetStandingHeight(m._41, m._42);
}
