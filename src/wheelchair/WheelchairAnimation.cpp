// The wheelchair's body: choosing and cross-fading its animations, the
// grab, the animation clock, the wheel bones, drawing with the shadow, and
// the device objects.
#include "wheelchair/Wheelchair.h"

#include "platform/d3dx/D3DXTexture.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "resources/WheelchairTextures.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/MeshObject.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"
#include "view/ScreenQuad.h"
#include "wheelchair/Apple.h"
#include "wheelchair/MissingGameData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCaption = "CWheelchair";
constexpr const char* kRestoreCaption = "CWheelchair::RestoreDeviceObjects()";
// Seconds before a grab animation's end at which the next one takes over; equal to the cross-fade
// time, so the fade covers the animation's tail.
constexpr float kGrabHandOver = 0.25f;
// Turning wins over rolling when the yaw rate is this many times the speed.
constexpr float kTurnShare = 10.0f;
constexpr float kMinRollRate = 0.25f;
constexpr float kShadowHeight = 0.3f;
constexpr DWORD kShadowFVF = D3DFVF_XYZ | D3DFVF_TEX1;

// Black: the subtracted emissive grey leaves the texture's alpha over black.
D3DMATERIAL9 ChairShadowMaterial()
{
    D3DMATERIAL9 m{};
    m.Diffuse = {0, 0, 0, 1};
    m.Emissive = {1, 1, 1, 1};
    return m;
}

} // namespace

// Does nothing for an animation that was not found, so the track keeps its old set.
// GetAnimationSet hands out a reference and the track takes its own, so the one held here is
// released.
void CWheelchair::SetTrackSet(int nTrack, int nAnimation)
{
    ID3DXAnimationSet* pSet = nullptr;
    if (!m_pAnimationController || m_anSetIndex[nAnimation] < 0 ||
        FAILED(m_pAnimationController->GetAnimationSet(UINT(m_anSetIndex[nAnimation]), &pSet)))
        return;
    m_pAnimationController->SetTrackAnimationSet(UINT(nTrack), pSet);
    pSet->Release();
}

// Moves m_nCurrentAnimation, which the caller sets first, onto the idle one of tracks 0 and 1 and
// makes that track current. Without bRestart the track goes on from its old position; the grab
// animations need the restart because their end times are counted from position 0.
void CWheelchair::CrossFadeTo(bool bRestart)
{
    const int newTrack = 1 - m_nCurrentTrack;
    SetTrackSet(newTrack, m_nCurrentAnimation);
    if (ID3DXAnimationController* c = m_pAnimationController) {
        // The controller runs on the animation clock, so the fade is keyed
        // there: a quarter second of linear speed and weight, down on the
        // old track until it switches off, up on the new one.
        const UINT now = UINT(newTrack), old = UINT(m_nCurrentTrack);
        const double t = m_dAnimationTime;
        // A fade started within 0.25 seconds of the last one finds that one's events pending,
        // among them the switching off of the track now fading in: at t = 12.1, an event left from
        // the fade at t = 12 would still disable it at 12.25.
        c->UnkeyAllTrackEvents(old);
        c->UnkeyAllTrackEvents(now);
        c->KeyTrackEnable(old, FALSE, t + kCrossFadeSeconds);
        c->KeyTrackSpeed(old, 0.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
        c->KeyTrackWeight(old, 0.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
        c->SetTrackEnable(now, TRUE);
        c->KeyTrackSpeed(now, 1.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
        c->KeyTrackWeight(now, 1.0f, t, kCrossFadeSeconds, D3DXTRANSITION_LINEAR);
        if (bRestart)
            c->SetTrackPosition(now, 0.0);
    }
    m_nCurrentTrack = newTrack;
}

// Runs the grab as a chain: GrabStart, then GrabWin or GrabLose, then driving again. A grab end
// time of 0 or more means a grab is under way, and until the clock reaches it the call returns at
// once, so neither driving nor a second grab request interrupts it.
void CWheelchair::UpdateAnimation(const float* pfAxes, INPUTFLAGS dwFlags)
{
    int candidate = m_nCurrentAnimation;
    if (m_dGrabEndTime >= 0) {
        if (m_dAnimationTime < m_dGrabEndTime)
            return;
        if (m_nCurrentAnimation == kGrabStart) {
            // The reach ends inside the frame: the hand is where it is now,
            // not where the last drawing left it.
            PoseBody();
            D3DXVECTOR3 hand;
            GetHandPosition(&hand);
            float distance = 0;
            CApple* pApple = CApple::FindNearest(&hand, &distance);
            m_nCurrentAnimation = distance >= kGrabReach ? kGrabLose : kGrabWin;
            if (m_nCurrentAnimation == kGrabWin)
                pApple->Pick();
            // For a period of 2 begun at clock 10 the next change comes at 11.75.
            m_dGrabEndTime = m_dAnimationTime + m_adPeriod[m_nCurrentAnimation] - kGrabHandOver;
            CrossFadeTo(true);
            return;
        }
        m_dGrabEndTime = -1;
        for (CMeshObject* pApple : m_apHeldApple)
            if (pApple)
                pApple->SetOpacity(0);
        // The finished grab must not stay the fallback, or a chair at rest would go on playing it;
        // rolling forward takes its place.
        candidate = kRollForward;
    }
    if (dwFlags & INPUT_RESET_VEHICLE) {
        m_nCurrentAnimation = kGrabStart;
        m_dGrabEndTime = m_dAnimationTime + m_adPeriod[kGrabStart] - kGrabHandOver;
        CrossFadeTo(true);
        PlaySound(kGrunt);
        return;
    }
    const int next = ChooseAnimation(pfAxes, candidate);
    if (next != m_nCurrentAnimation) {
        m_nCurrentAnimation = next;
        CrossFadeTo(next == kGrabStart);
    }
}

// Picks from the last forward speed and the yaw rate. A yaw rate of 1 beats a speed of 0.05, since
// 1 > 0.5, but not one of 0.2, since 1 < 2. Otherwise the sign of the speed gives the direction,
// and drive input separates pushing from coasting. At a full standstill the candidate stays.
int CWheelchair::ChooseAnimation(const float* pfAxes, int nCandidate) const
{
    const float y = std::fabs(m_fYawRate), u = std::fabs(m_fLastForwardSpeed);
    if (y > kTurnShare * u)
        return m_fYawRate <= 0 ? kTurnLeft : kTurnRight;
    if (m_fLastForwardSpeed > 0)
        return pfAxes[0] != 0 || m_fMouseDrive > 0 ? kMoveForward : kRollForward;
    if (m_fLastForwardSpeed < 0)
        return pfAxes[0] != 0 || m_fMouseDrive < 0 ? kMoveBackward : kRollBackward;
    return nCandidate;
}

// The body moves on with the physics step that drove it, so a reach lasts
// as long at any frame rate and ends in the step it ends in.
void CWheelchair::AdvanceAnimationClock(float dt)
{
    // The move animations advance with the distance covered: speed 2 over 0.01 seconds gives 0.02.
    // Grabs keep plain seconds, which is what makes the time up to m_dGrabEndTime a real duration.
    double step = dt;
    switch (m_nCurrentAnimation) {
    case kMoveForward:
    case kMoveBackward: step = std::fabs(m_fLastForwardSpeed) * dt; break;
    case kRollForward:
    case kRollBackward: step = std::max(m_fLastForwardSpeed, kMinRollRate) * dt; break;
    case kTurnRight:
    case kTurnLeft: step = std::fabs(m_fYawRate) * dt / 2; break;
    default: break;
    }
    // Both clocks take the same step; if they drifted apart, fades keyed at m_dAnimationTime would
    // start at the wrong moment.
    if (m_pAnimationController)
        m_pAnimationController->AdvanceTime(step, nullptr);
    m_dAnimationTime += step;
}

// The bones take this chair's pose at its place; the hand, the held apples
// and the driver's view follow.
void CWheelchair::PoseBody()
{
    CAnimatedMesh* pMesh = GetAnimatedMesh();
    if (!m_pAnimationController || !pMesh)
        return;
    // The bones are the mesh's, shared with any other figure drawn from it.
    m_pAnimationController->AdvanceTime(0, nullptr);
    pMesh->SetEffectParameters(GetWorldMatrix());
    if (m_pHandFrame) {
        MatrixNormalizeAxes(&m_matHand, &m_pHandFrame->CombinedTransformationMatrix, 1.0f);
        for (CMeshObject* pApple : m_apHeldApple)
            if (pApple)
                *pApple->GetWorldMatrix() = m_matHand;
    }
    if (m_pHeadFrame) {
        MatrixNormalizeAxes(&m_matFirstPerson, &m_pHeadFrame->CombinedTransformationMatrix, 1.0f);
        MatrixRotateLocalAxes(&m_matFirstPerson, -kPi / 2, 0, 0);
    }
}

void CWheelchair::Render(IDirect3DDevice9* pDevice)
{
    CAnimatedMesh* pMesh = GetAnimatedMesh();
    if (!m_pAnimationController || !pMesh)
        return;
    // Comes before the view tests, because the hand, the held apples and the first-person camera
    // need this frame's pose even when the body is not drawn.
    PoseBody();
    D3DXVECTOR3 center;
    const float radius = GetBoundingSphere(&center);
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (!IsSphereInView(&center, radius) || (pCamera && pCamera->GetViewMode() == 1))
        return;
    if (pCamera && pCamera->GetMode() == CCamera::kModeDriverFirstPerson && pCamera->GetTarget() == this)
        return;
    TurnWheelBones();
    pMesh->Render(pDevice);
    DrawShadow(pDevice);
}

void CWheelchair::TurnWheelBones()
{
    TurnWheelBone(m_pRightWheelFrame, m_fRightWheelAngle);
    TurnWheelBone(m_pLeftWheelFrame, m_fLeftWheelAngle);
}

// Gives the wheel an absolute angle by first undoing the one the animation left. That angle, a,
// lies between the bone's x axis and the chair's; acos only covers 0 to pi, so the chair's z axis
// tells the two halves of the circle apart. With a at 30 degrees and a wheel angle of 90, the bone
// turns by 60.
void CWheelchair::TurnWheelBone(ANIMATEDFRAME* pBone, float fWheelAngle)
{
    if (!pBone)
        return;
    D3DXMATRIX& bone = pBone->CombinedTransformationMatrix;
    D3DXMATRIX unit;
    MatrixNormalizeAxes(&unit, &bone, 1.0f);
    const D3DXMATRIX& m = *GetWorldMatrix();
    const D3DXVECTOR3 boneX(unit._11, unit._12, unit._13), chairX(m._11, m._12, m._13), chairZ(m._31, m._32, m._33);
    // Rounding can carry the dot of two unit vectors just past 1.
    float a = std::acos(std::clamp(D3DXVec3Dot(&boneX, &chairX), -1.0f, 1.0f));
    if (D3DXVec3Dot(&boneX, &chairZ) < 0)
        a = 2 * kPi - a;
    MatrixRotateLocalAxes(&bone, 0, 0, fWheelAngle - a);
}

// Blends the ground quad over what is drawn already, without writing depth, so it hides nothing
// drawn later. Blending, alpha test, depth writing, mip filter and colour operation end at fixed
// values, not at those found on entry.
void CWheelchair::DrawShadow(IDirect3DDevice9* pDevice)
{
    if (!m_pShadowVB)
        return;
    const D3DMATERIAL9 material = ChairShadowMaterial();
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(GetMipFilter()));
    pDevice->SetTransform(D3DTS_WORLD, GetWorldMatrix());
    pDevice->SetMaterial(&material);
    pDevice->SetTexture(0, m_pShadowTexture);
    pDevice->SetFVF(kShadowFVF);
    // Null shaders select the fixed pipeline, which the material, the colour operation and the
    // world transform above depend on.
    pDevice->SetVertexShader(nullptr);
    pDevice->SetPixelShader(nullptr);
    pDevice->SetStreamSource(0, m_pShadowVB, 0, sizeof(SHADOWVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// Rebuilds what DeleteDeviceObjects took away and takes up the animation where it stood.
// Animations are bound once, but the bone frames are looked up each time, since
// DeleteDeviceObjects clears them.
HRESULT CWheelchair::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    HRESULT hr = CAnimatedMeshObject::RestoreDeviceObjects(pDevice);
    if (hr != 0)
        return hr;
    if (!m_pAnimationController)
        return E_FAIL;
    if (!m_bAnimationsBound)
        BindAnimations();
    m_pHandFrame = FindFrame("Bip01_R_Finger1");
    m_pHeadFrame = FindFrame("Bip01_HeadNub");
    m_pRightWheelFrame = FindFrame("Bip01_R_Foot");
    m_pLeftWheelFrame = FindFrame("Bip01_L_Foot");
    if (!m_pHandFrame || !m_pHeadFrame || !m_pRightWheelFrame || !m_pLeftWheelFrame) {
        EndForMissingGameData("Can't find required bone frames in Wheelchair mesh.\nThe program will now terminate.",
                              kCaption);
        return E_FAIL;
    }
    // A fade under way is dropped: the current animation plays alone.
    m_pAnimationController->UnkeyAllTrackEvents(0);
    m_pAnimationController->UnkeyAllTrackEvents(1);
    SetTrackSet(0, m_nCurrentAnimation);
    m_pAnimationController->SetTrackEnable(0, TRUE);
    m_pAnimationController->SetTrackWeight(0, 1);
    m_pAnimationController->SetTrackSpeed(0, 1);
    m_pAnimationController->SetTrackEnable(1, FALSE);
    m_pAnimationController->SetTrackWeight(1, 0);
    m_pAnimationController->SetTrackSpeed(1, 1);
    // Back to 0 and then forward to m_dAnimationTime: the controller's clock agrees with the
    // chair's again, so a grab's end and later fade keys still fit.
    m_pAnimationController->ResetTime();
    m_pAnimationController->AdvanceTime(m_dAnimationTime, nullptr);
    m_nCurrentTrack = 0;
    return CreateShadow(pDevice);
}

// Keeps a texture or buffer that is still there. A failed texture is only reported and the chair
// goes on, while a vertex buffer that cannot be created fails the restore.
HRESULT CWheelchair::CreateShadow(IDirect3DDevice9* pDevice)
{
    if (!m_pShadowTexture && FAILED(D3DXCreateTextureFromResourceA(pDevice, nullptr, WheelchairTextureResource(306),
                                                                   &m_pShadowTexture)))
        MessageBox(GetMainWindow(), "Failed to create wheelchair shadow texture", kRestoreCaption, MB_OK);
    if (m_pShadowVB)
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SHADOWVERTEX), 0, kShadowFVF, D3DPOOL_DEFAULT, &m_pShadowVB,
                                             nullptr);
    if (FAILED(hr)) {
        MessageBox(GetMainWindow(), "Failed to create vertex buffer for wheelchair shadow", kRestoreCaption, MB_OK);
        return hr;
    }
    SHADOWVERTEX* v = nullptr;
    if (FAILED(hr = m_pShadowVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        MessageBox(GetMainWindow(), "Failed to lock vertex buffer for wheelchair shadow", kRestoreCaption, MB_OK);
        return hr;
    }
    const D3DXVECTOR3 lo = m_vBoxMin, hi = m_vBoxMax;
    // The corners go round the box in order, since the fan makes triangles 0-1-2 and 0-2-3 of
    // them.
    v[0] = {lo.x, lo.y, kShadowHeight, 0, 0};
    v[1] = {hi.x, lo.y, kShadowHeight, 1, 0};
    v[2] = {hi.x, hi.y, kShadowHeight, 1, 1};
    v[3] = {lo.x, hi.y, kShadowHeight, 0, 1};
    m_pShadowVB->Unlock();
    return S_OK;
}

// The frame pointers are cleared because they point into the mesh's bones; PoseBody and
// TurnWheelBone skip null ones until the next restore finds them again.
void CWheelchair::DeleteDeviceObjects()
{
    CAnimatedMeshObject::DeleteDeviceObjects();
    ReleaseAll(&m_pShadowTexture, &m_pShadowVB);
    m_pHandFrame = m_pHeadFrame = m_pRightWheelFrame = m_pLeftWheelFrame = nullptr;
}
