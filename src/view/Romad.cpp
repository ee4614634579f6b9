/*
 * The observer keeps two matrices: a level body matrix that walking and turning change, and the
 * world matrix, rebuilt from it with the eye height, head bob and pitch. FrameMove polls the
 * controls, then either walks or, while a range finder exists, aims it, and last of all places the
 * illuminator. OnHit only stores the time and plays a sound; Render, GetFlashColor and
 * RenderTransparent work out the fading flash from that time. The single observer sits in a static
 * pointer that the constructor sets and destruction clears.
 */
#include "view/Romad.h"

#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "app/log/Log.h"
#include "environment/Light.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "terrain/GroundEdge.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"
#include "view/HeldMap.h"
#include "view/RangeFinder.h"
#include "view/ScreenRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// Units a second: crouching from the standing 0.65 to the lowest 0.30 takes about 0.23 seconds,
// and rising back at kRiseRate takes 0.7.
constexpr float kCrouchRate = 1.5f;
constexpr float kRiseRate = 0.5f;
constexpr float kSideStepRate = 0.5f;
// Radians, about 57 degrees either way.
constexpr float kMaxPitch = 1.0f;
// The head sways and bobs by up to this much over a stride.
constexpr float kBob = 0.1f;
// The eye sits this much below the eye height, before the bob lifts it.
constexpr float kEyeDrop = 0.05f;
constexpr float kFlashAlpha = 0.4f;
// The illuminator: a white spotlight of 72 degrees reaching 75 units.
constexpr float kNodRange = 75.0f;
constexpr float kNodAngle = 1.2566371f;

// The high bit of a key's state byte means the key is down; the low bit is its toggle state and is
// ignored.
bool KeyHeld(const BYTE* pbKeys, UINT vk) { return (pbKeys[vk] & 0x80) != 0; }

} // namespace

CRomad* CRomad::s_pRomad = nullptr;
CSound* CRomad::s_pFootstepSound = nullptr;
CSound* CRomad::s_pGunshotSound = nullptr;

CRomad* CRomad::Create(const D3DXMATRIX* pPose)
{
    if (s_pRomad)
        return s_pRomad;
    D3DXMATRIX body;
    MatrixLevelFromMatrix(&body, pPose);
    body._43 = CTerrain::GetElevation(body._41, body._42);
    // The constructor stores the new object in s_pRomad, so the result of new is not needed here.
    new CRomad(&body);
    LoadSounds();
    return s_pRomad;
}

// Kept for the rest of the run, unless the sound list is emptied.
void CRomad::LoadSounds()
{
    // A non-null pointer is not enough: once the list has been emptied it points at a sound that
    // is gone, so a new one is made.
    if (!s_pFootstepSound || !CSound::IsListed(s_pFootstepSound))
        s_pFootstepSound = new CSound("Footstep.wav");
    if (!s_pGunshotSound || !CSound::IsListed(s_pGunshotSound))
        s_pGunshotSound = new CSound("Gunshot.wav");
}

void CRomad::Destroy()
{
    delete s_pRomad;
    s_pRomad = nullptr;
}

CRomad::CRomad(const D3DXMATRIX* pPose) : CGameObject(0xFFFFFFFF), m_matBody(*pPose)
{
    s_pRomad = this;
    // Places the eye first, so that the camera is handed an observer whose world matrix is already
    // filled in.
    UpdateWorldMatrix();
    if (CCamera* pMain = CCamera::GetMainCamera())
        pMain->SetMode(CCamera::kModeDriverFirstPerson, this);
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
}

CRomad::~CRomad()
{
    // Called here because the base destructor can no longer reach this class's override.
    DeleteDeviceObjects();
    CRangeFinder::Destroy();
    CHeldMap::Destroy();
    DeleteIfAlive(m_pNodLight);
    m_pNodLight = nullptr;
    if (s_pRomad == this)
        s_pRomad = nullptr;
}

void CRomad::OnHit()
{
    // Only the latest hit is remembered, so a hit during a flash starts it again at full strength.
    m_fHitTime = GetTime();
    if (s_pGunshotSound && CSound::IsListed(s_pGunshotSound))
        s_pGunshotSound->Play(1, 0, 0);
}

void CRomad::FrameMove()
{
    // Zeroed, so that without controls nothing walks or turns; the arrow keys are read separately.
    // Axis 0 walks, axis 1 turns and axis 2 looks up and down.
    float axes[CUserControls::kAxisCount] = {};
    INPUTFLAGS flags = 0;
    const float dt = GetElapsedTime();
    if (CUserControls* pControls = CUserControls::GetUserControls())
        flags = pControls->Poll(axes, dt);
    // Only the frame in which the press begins counts. A held button would otherwise raise and
    // lower the finder on alternate frames.
    const int bReverse = (flags & INPUT_REVERSE) != 0;
    const int bRaise = bReverse && !m_bPrevReverse;
    if (CRangeFinder::GetRangeFinder())
        AimRangeFinder(bRaise, axes, dt);
    else
        Walk(bRaise, axes, dt);
    m_bPrevReverse = bReverse;
    UpdateNodLight();
}

void CRomad::Walk(int bRaise, const float* pfAxes, float dt)
{
    MoveWithKeys(dt);
    // The rest of the walk is skipped; from the next frame on, the finder's existence sends
    // FrameMove to AimRangeFinder.
    if (bRaise) {
        CRangeFinder::Create(GetWorldMatrix());
        return;
    }
    const float step = pfAxes[0] * dt * kWalkSpeed;
    // Tested before the distance advances: with 1.48 walked, a step of 0.04 reaches 1.52, passes
    // 1.5 and sounds. The step's size is used, so walking backwards counts too.
    if (std::fmod(m_fStrideDistance, kStride) + std::fabs(step) >= kStride && s_pFootstepSound &&
        CSound::IsListed(s_pFootstepSound))
        s_pFootstepSound->Play(1, 0, 0);
    m_fStrideDistance += std::fabs(step);
    const D3DXVECTOR3 ahead = MatrixRow(m_matBody, 0) * step;
    m_matBody._41 += ahead.x;
    m_matBody._42 += ahead.y;
    // The edge may move the place, so the ground height is read only afterwards. That height also
    // replaces whatever the side step added to z.
    CGroundEdge::Hold(&m_matBody._41, &m_matBody._42, CGroundEdge::kFootMargin);
    m_matBody._43 = CTerrain::GetElevation(m_matBody._41, m_matBody._42);
    // Only the heading goes into the body. The pitch is kept apart, so looking up or down does not
    // tilt the walking direction.
    MatrixRotateLocalAxes(&m_matBody, pfAxes[1] * dt * kTurnRate, 0, 0);
    m_fPitch = std::clamp(m_fPitch + pfAxes[2] * dt * kLookRate, -kMaxPitch, kMaxPitch);
    UpdateWorldMatrix();
}

// The arrow keys crouch, stand up and step sideways.
void CRomad::MoveWithKeys(float dt)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The limit is 0.25 + 0.05 = 0.30 because UpdateWorldMatrix takes kEyeDrop off again, which
    // leaves the eye at 0.25 between bobs.
    if (KeyHeld(keys, VK_DOWN))
        m_fEyeHeight = std::max(m_fEyeHeight - kCrouchRate * dt, kLowestEyeAboveGround + kEyeDrop);
    if (KeyHeld(keys, VK_UP))
        m_fEyeHeight += kRiseRate * dt;
    // Left and right held together cancel out.
    float side = 0;
    if (KeyHeld(keys, VK_LEFT))
        side -= kSideStepRate * dt;
    if (KeyHeld(keys, VK_RIGHT))
        side += kSideStepRate * dt;
    const D3DXVECTOR3 offset = MatrixRow(m_matBody, 1) * side;
    m_matBody._41 += offset.x;
    m_matBody._42 += offset.y;
    m_matBody._43 += offset.z;
}

void CRomad::AimRangeFinder(int bRaise, const float* pfAxes, float dt)
{
    // Here the same press lowers the finder, and the main camera goes back to the observer's eyes.
    if (bRaise) {
        CRangeFinder::Destroy();
        if (CCamera* pMain = CCamera::GetMainCamera())
            pMain->SetMode(CCamera::kModeDriverFirstPerson, this);
        return;
    }
    MatrixRotateLocalAxes(&m_matBody, pfAxes[1] * dt * kAimTurnRate, 0, 0);
    m_fPitch = std::clamp(m_fPitch + pfAxes[2] * dt * kAimLookRate, -kMaxPitch, kMaxPitch);
    UpdateWorldMatrix();
    // Copied after the update, or the finder would trail the look by a frame.
    if (CRangeFinder* pFinder = CRangeFinder::GetRangeFinder())
        *pFinder->GetWorldMatrix() = *GetWorldMatrix();
}

// The illuminator shines where the operator looks, only in night vision.
void CRomad::UpdateNodLight()
{
    CCamera* pMain = CCamera::GetMainCamera();
    const bool bWanted = m_bNodLight && pMain && pMain->GetViewMode() == CCamera::kViewModeNightVision;
    if (!bWanted) {
        DeleteIfAlive(m_pNodLight);
        m_pNodLight = nullptr;
        return;
    }
    // Without a current camera an existing light stays where it was.
    CCamera* pCurrent = CCamera::GetCurrentCamera();
    if (!pCurrent)
        return;
    // An unwanted light is deleted, not switched off, so it is made anew here, as it is when the
    // old one is no longer alive.
    if (!m_pNodLight || !IsAlive(m_pNodLight))
        m_pNodLight = new CLight(pCurrent->GetWorldMatrix(), CLight::kKindSpot, 0xFFFFFFFF, kNodRange, kNodAngle,
                                 CLight::kFlagOn, CLight::kFalloffSquared);
    *m_pNodLight->GetWorldMatrix() = *pCurrent->GetWorldMatrix();
}

// The eye over the body: swaying over a stride of two footsteps and bobbing
// once per footstep, pitched by the head.
void CRomad::UpdateWorldMatrix()
{
    // Starting from 0, b is 1 at 0.75 units, 0 at 1.5 and -1 at 2.25. The sway follows its sign
    // and the bob its size, so a standing eye moves between 0.60 and 0.70 above the body and is
    // lowest at each footstep.
    const float b = std::sin(m_fStrideDistance / kStride * kPi);
    const D3DXVECTOR3 offset(0, kBob * b, kBob * std::fabs(b) + m_fEyeHeight - kEyeDrop);
    D3DXVECTOR3 eye;
    D3DXVec3TransformCoord(&eye, &offset, &m_matBody);
    D3DXMATRIX* pWorld = GetWorldMatrix();
    *pWorld = m_matBody;
    pWorld->_41 = eye.x;
    pWorld->_42 = eye.y;
    pWorld->_43 = eye.z;
    // Pitched after the eye is placed, so the view turns about the eye and not about the feet.
    MatrixRotateLocalAxes(pWorld, 0, 0, -m_fPitch);
}

D3DCOLOR CRomad::GetFlashColor() const
{
    // Fades in a straight line: alpha is 102 at the hit, 51 after half a second and 0 from one
    // second on. The starting time of -FLT_MAX makes this hugely negative, which gives no flash.
    const float a = (1 - (GetTime() - m_fHitTime) / kFlashSeconds) * kFlashAlpha;
    if (a <= 0)
        return 0;
    return (DWORD(255 * a) << 24) | 0xFF0000;
}

void CRomad::Render(IDirect3DDevice9*)
{
    // The flash belongs to the view through this observer's eyes; a camera with another target
    // does not show it.
    CCamera* pCurrent = CCamera::GetCurrentCamera();
    if (GetTime() - m_fHitTime < kFlashSeconds && pCurrent && pCurrent->GetTarget() == this)
        QueueTransparent(0);
}

void CRomad::RenderTransparent(IDirect3DDevice9* pDevice)
{
    const D3DCOLOR color = GetFlashColor();
    // Just before the fade ends the alpha already truncates to 0, and the draw is skipped.
    if (!(color >> 24) || !m_pFlashVB)
        return;
    SCREENPOINTVERTEX* v = nullptr;
    if (FAILED(m_pFlashVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
        return;
    // The corners stay as RestoreDeviceObjects laid them out; only the colour changes from frame
    // to frame.
    for (int i = 0; i < 4; ++i)
        v[i].color = color;
    m_pFlashVB->Unlock();
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetTexture(0, nullptr);
    pDevice->SetFVF(SCREENPOINTVERTEX::FVF);
    pDevice->SetVertexShader(nullptr);
    pDevice->SetStreamSource(0, m_pFlashVB, 0, sizeof(SCREENPOINTVERTEX));
    pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, IsDistanceFogOn() ? TRUE : FALSE);
}

HRESULT CRomad::RestoreDeviceObjects(IDirect3DDevice9* pDevice)
{
    // An existing buffer is kept, so a repeated call does not leak it. It lives in the default
    // pool and must be released before a device reset.
    if (m_pFlashVB || !pDevice)
        return S_OK;
    HRESULT hr = pDevice->CreateVertexBuffer(4 * sizeof(SCREENPOINTVERTEX), D3DUSAGE_DYNAMIC, SCREENPOINTVERTEX::FVF,
                                             D3DPOOL_DEFAULT, &m_pFlashVB, nullptr);
    if (FAILED(hr)) {
        LogD3DError(hr, "CreateVertexBuffer() in CRomad::RestoreDeviceObjects()", true);
        return hr;
    }
    SCREENPOINTVERTEX* v = nullptr;
    if (FAILED(hr = m_pFlashVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0))) {
        LogD3DError(hr, "LockVertexBuffer() in CRomad::RestoreDeviceObjects()", true);
        // Clearing the pointer lets a later call try again; otherwise the check at the top would
        // take the unfilled buffer for a finished one.
        DeleteDeviceObjects();
        return hr;
    }
    const D3DSURFACE_DESC* pDesc = GetBackBufferDesc();
    const float W = pDesc ? float(pDesc->Width) : 0;
    const float H = pDesc ? float(pDesc->Height) : 0;
    // Direct3D 9 puts pixel centres at whole coordinates, here 0 to W - 1 and 0 to H - 1, so these
    // corners enclose every pixel.
    const float corners[4][2] = {{-1, -1}, {W, -1}, {W, H}, {-1, H}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], 0, 0, 0x00FF0000};
    m_pFlashVB->Unlock();
    return S_OK;
}

void CRomad::DeleteDeviceObjects()
{
    if (m_pFlashVB)
        m_pFlashVB->Release();
    m_pFlashVB = nullptr;
}
