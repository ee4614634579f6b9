// CTiny's life from frame to frame: choosing targets, walking, jogging and
// loitering with their cross-fades, turning, avoiding other moving objects,
// standing on the ground, and its footsteps.
#include "routing/Tiny.h"

#include "app/audio/Sound.h"
#include "platform/math/Random.h"
#include "routing/Street.h"
#include "scene/math/MathUtil.h"
#include "terrain/GroundEdge.h"
#include "view/Camera.h"

#include <cmath>

namespace {

float GroundDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

D3DXVECTOR3 PositionOf(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

} // namespace

D3DXVECTOR3 CTiny::RandomPoint() const
{
    const float r = GetAnimatedMesh() ? GetAnimatedMesh()->GetScaledRadius() : 0.0f;
    const D3DXVECTOR3 position = PositionOf(*const_cast<CTiny*>(this)->GetWorldMatrix());
    D3DXVECTOR3 point = m_vAnchor;
    // A figure without size would never find a point clear of itself: the
    // last point tried is taken.
    for (int i = 0; i < kTries; ++i) {
        const float d = RandomRange(0, kRangeInRadii * r), angle = RandomRange(0, 2 * D3DX_PI);
        point = m_vAnchor + D3DXVECTOR3(d * std::cos(angle), d * std::sin(angle), 0);
        if (GroundDistance(point, position) > r)
            break;
    }
    return point;
}

bool CTiny::IsBlocked(const D3DXVECTOR3* pPoint)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 saved = PositionOf(m);
    if (pPoint)
        m._41 = pPoint->x, m._42 = pPoint->y, m._43 = pPoint->z;
    const bool bBlocked = FindCollision() != nullptr;
    m._41 = saved.x, m._42 = saved.y, m._43 = saved.z;
    return bBlocked;
}

void CTiny::ChooseNewTarget()
{
    m_bChoosing = 1;
    for (int i = 0; i < kTries; ++i) {
        m_vTarget = RandomPoint();
        if (!IsBlocked(&m_vTarget))
            break;
    }
    m_fNextChoiceTime = GetTime() + kChoiceDelay;
    m_bChoosing = 0;
}

bool CTiny::GetBoundingVolume(BOUNDINGVOLUME* pVolume)
{
    CAnimatedMeshObject::GetBoundingVolume(pVolume);
    pVolume->vBoxMin.z = 0;
    if (!m_bChoosing) {
        // The box reaches over the next step, and for the figure that is
        // moving now it covers the ground from its feet to there.
        pVolume->vBoxMax.x += CurrentTrackSpeed() * m_fSpeed * GetElapsedTime();
        if (s_pUpdating == this)
            pVolume->vBoxMin.x = 0;
    }
    return true;
}

float CTiny::CurrentTrackSpeed() const
{
    D3DXTRACK_DESC desc{};
    if (!m_pAnimationController || FAILED(m_pAnimationController->GetTrackDesc(UINT(m_nCurrentTrack), &desc)))
        return 1.0f;
    return desc.Speed;
}

int CTiny::SetOfState(int nState) const
{
    return nState == kStateWalk ? m_nWalkSet : nState == kStateJog ? m_nJogSet : m_nLoiterSet;
}

void CTiny::SetState(int nState)
{
    if (nState == m_nState)
        return;
    m_nState = nState;
    const float now = GetTime();
    if (nState == kStateWalk) {
        m_fSpeed = m_fWalkSpeed;
    } else if (nState == kStateJog) {
        m_fSpeed = m_fJogSpeed;
    } else {
        m_fSpeed = 0;
        m_fLoiterUntil = now + kLoiterSeconds;
        m_fNextChoiceTime = now + kChoiceDelay;
    }
    CrossFade(SetOfState(nState), false);
    const D3DXVECTOR3 position = PositionOf(*GetWorldMatrix());
    m_fDeadline = m_fSpeed > 0 ? now + kDeadlineFactor * GroundDistance(position, m_vTarget) / m_fSpeed : FLT_MAX;
}

void CTiny::CrossFade(int nSet, bool bRestart)
{
    const int nOld = m_nCurrentTrack, nNew = 1 - nOld;
    m_nCurrentTrack = nNew;
    ID3DXAnimationSet* pSet = nullptr;
    if (!m_pAnimationController || nSet < 0 || FAILED(m_pAnimationController->GetAnimationSet(UINT(nSet), &pSet)))
        return;
    ID3DXAnimationController* c = m_pAnimationController;
    const double t = c->GetTime();
    c->SetTrackAnimationSet(UINT(nNew), pSet);
    pSet->Release();
    c->UnkeyAllTrackEvents(UINT(nOld));
    c->UnkeyAllTrackEvents(UINT(nNew));
    c->KeyTrackEnable(UINT(nOld), FALSE, t + kCrossFadeSeconds);
    c->KeyTrackSpeed(UINT(nOld), 0.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
    c->KeyTrackWeight(UINT(nOld), 0.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
    c->SetTrackEnable(UINT(nNew), TRUE);
    c->KeyTrackSpeed(UINT(nNew), 1.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
    c->KeyTrackWeight(UINT(nNew), 1.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
    if (bRestart)
        c->SetTrackPosition(UINT(nNew), 0.0);
}

// A figure's box reaches over its next step: in one step of a slow frame
// it would stop far short of what stands in its way.
void CTiny::FrameMove()
{
    s_pUpdating = this;
    StepInSlices([this] {
        Update();
        return true;
    });
    s_pUpdating = nullptr;
}

void CTiny::Update()
{
    if (!m_strError.empty())
        return;
    const float t = GetTime(), dt = GetElapsedTime();
    if (m_nState == kStateLoiter && t > m_fNextChoiceTime)
        ChooseNewTarget();
    if (!(m_nState == kStateLoiter && t <= m_fLoiterUntil))
        Step(t, dt);
    TurnTowardTarget(dt);
    if (m_nState == kStateLoiter)
        LoopLoiter();
    StandOnGround();
}

void CTiny::Step(float t, float dt)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 position = PositionOf(m);
    const float d = GroundDistance(position, m_vTarget);
    const float step = CurrentTrackSpeed() * m_fSpeed * dt;
    if (d <= step) {
        m._41 = m_vTarget.x, m._42 = m_vTarget.y;
        SetState(kStateLoiter);
        return;
    }
    const D3DXVECTOR3 candidate = position + step * MatrixRow(m, 0);
    if (t < m_fDeadline && !IsBlocked()) {
        if (m_nState == kStateLoiter)
            SetState(platform::Rand() % 4 == 0 ? kStateJog : kStateWalk);
        m._41 = candidate.x, m._42 = candidate.y, m._43 = candidate.z;
    } else {
        SetState(kStateLoiter);
    }
}

void CTiny::TurnTowardTarget(float dt)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 position = PositionOf(m);
    if (m_nState == kStateLoiter && GroundDistance(position, m_vTarget) == 0)
        return;
    const float facing = std::atan2(m._12, m._11);
    const float wanted = std::atan2(m_vTarget.y - position.y, m_vTarget.x - position.x);
    float turn = wanted - facing;
    if (turn > D3DX_PI)
        turn -= 2 * D3DX_PI;
    if (turn < -D3DX_PI)
        turn += 2 * D3DX_PI;
    const float most = kTurnRate * dt;
    turn = std::fmax(-most, std::fmin(most, turn));
    if (turn != 0)
        MatrixRotateLocalAxes(&m, turn, 0, 0);
}

// The idle loop starts over just before its end, faded, so it does not jump.
void CTiny::LoopLoiter()
{
    ID3DXAnimationSet *pPlaying = nullptr, *pLoiter = nullptr;
    if (!m_pAnimationController || m_nLoiterSet < 0 ||
        FAILED(m_pAnimationController->GetTrackAnimationSet(UINT(m_nCurrentTrack), &pPlaying)))
        return;
    m_pAnimationController->GetAnimationSet(UINT(m_nLoiterSet), &pLoiter);
    const double period = pPlaying->GetPeriod();
    const bool bLoiterPlays = pPlaying == pLoiter;
    pPlaying->Release();
    if (pLoiter)
        pLoiter->Release();
    D3DXTRACK_DESC desc{};
    m_pAnimationController->GetTrackDesc(UINT(m_nCurrentTrack), &desc);
    if (bLoiterPlays && desc.Position > period - kCrossFadeSeconds)
        CrossFade(m_nLoiterSet, true);
}

void CTiny::StandOnGround()
{
    D3DXMATRIX& m = *GetWorldMatrix();
    CGroundEdge::Hold(&m._41, &m._42, CGroundEdge::kFootMargin);
    m._43 = CStreet::GetStandingHeight(m._41, m._42);
}

void CTiny::Render(IDirect3DDevice9* pDevice)
{
    const double step = AdvanceAnimation(this);
    m_dPreviousTime = m_dCurrentTime;
    m_dCurrentTime += step;
    DrawFigure(pDevice);
}

HRESULT CTiny::HandleCallback(UINT, void* pCallbackData)
{
    const CCamera* pCurrent = CCamera::GetCurrentCamera();
    CCamera* pMain = CCamera::GetMainCamera();
    if (!pCallbackData || !pMain || (pCurrent && pCurrent->GetViewMode() == CCamera::kViewModeLowResolution))
        return S_OK;
    float fVolume = 0, fPan = 0;
    if (!CSound::ComputeVolumePan(GetWorldMatrix(), pMain->GetWorldMatrix(), &fVolume, &fPan))
        return S_OK;
    if (CSound* pSound = GetFootfallSound(*static_cast<const int*>(pCallbackData) == 0 ? 0 : 1))
        pSound->Play(fVolume, fPan, 0);
    return S_OK;
}
