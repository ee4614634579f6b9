// CWheel: construction, geometry and the per-step settling of the spring.
#include "vehicles/Wheel.h"

#include "app/audio/Sound.h"
#include "environment/DustVoxel.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/DrivingDynamics.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"
#include "vehicles/DirtEffect.h"
#include "vehicles/TireDebris.h"
#include "vehicles/TireTrack.h"
#include "vehicles/Vehicle.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

// Places one wheel under its vehicle, presses it on the terrain through a spring and turns the
// outcome into grip, spin, sound, dust and track marks. Update runs the chain: hub to world space,
// ground height, SettleSpring, Land, Spin, ThrowDebris, with later steps using what earlier ones
// found. It stores the contact point, normal and flag that LayTireTrack reads, so tracks are laid
// after it. The count is of live wheels; the last one destroyed releases the objects they share.
int CWheel::s_nCount = 0;

namespace {

constexpr const char* kThumpSound = "thump.wav";
// A spray puff needs this long since the last one.
constexpr float kSprayInterval = 0.05f;
// Rests at full compression: 1 / strength.
constexpr float kWeakestSpring = 1.0f;

// Turns m about its own z axis (heading) or y axis by a; the translation stays.
void TurnAboutOwnZ(D3DXMATRIX* m, float a)
{
    if (a != 0)
        MatrixRotateLocalAxes(m, a, 0, 0);
}

void TurnAboutOwnY(D3DXMATRIX* m, float a)
{
    if (a != 0)
        MatrixRotateLocalAxes(m, 0, 0, a);
}

} // namespace

// The geometry has to come before RestoreDeviceObjects, which builds vertices from the radius and
// width, and so does the world matrix, from which it places the track points. Starting with the
// current frame as the last contact keeps a wheel created on the ground from thumping.
CWheel::CWheel(CVehicle* pOwner, int nIndex, bool bDriven)
    : CGameObject(0xFFFFFFFF), m_pOwner(pOwner), m_nIndex(nIndex), m_bDriven(bDriven),
      m_pDynamics(pOwner->GetDrivingDynamics())
{
    ++s_nCount;
    ComputeGeometry();
    m_fSpinAngle = RandomRange(0, 1) * kTwoPi;
    m_nLastContactFrame = GetFrameCount();
    m_fLastSprayTime = m_fRateTime = GetTime();
    // The spring at rest carries a quarter of the vehicle's weight.
    m_fCompression = CMeshProperties::GetGravity() / (4 * GetSpringStrength());
    m_pThumpSound = new CSound(kThumpSound);
    *GetWorldMatrix() = *pOwner->GetWorldMatrix();
    if (IDirect3DDevice9* pDevice = GetDevice())
        RestoreDeviceObjects(pDevice);
}

CWheel::~CWheel()
{
    --s_nCount;
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    if (s_nCount == 0)
        ReleaseClassObjects();
    delete m_pThumpSound;
}

// Sizes in the dynamics are fractions of the bounding box: a front diameter of 0.5 on a box 2 high
// gives r = 0.5. The hub stays in body space, and Update carries it into the world.
void CWheel::ComputeGeometry()
{
    const D3DXVECTOR3 B = m_pOwner->GetBoundingBoxSize();
    const DRIVINGDYNAMICS& dd = *m_pDynamics;
    const bool bFront = m_nIndex == 0 || m_nIndex == 1;
    const float fSide = (m_nIndex == 1 || m_nIndex == 3) ? 1.0f : -1.0f;
    const float r = (bFront ? dd.FrontWheelDiameter : dd.RearWheelDiameter) * B.z / 2;
    m_fRadius = r;
    m_fWidth = (bFront ? dd.FrontWheelWidth : dd.RearWheelWidth) * B.y;
    m_fBoundingRadius = std::sqrt(m_fWidth * m_fWidth + r * r);
    m_fTravel = 2 * r * dd.SuspensionTravel;
    const float fHubZ = r - 2 * r * dd.BodyHeight;
    if (bFront)
        m_vHub = D3DXVECTOR3(B.x / 2 * dd.FrontAxlePos, fSide * B.y / 2 * dd.FrontWheelbaseWidth, fHubZ);
    else
        m_vHub = D3DXVECTOR3(-B.x / 2 * dd.RearAxlePos, fSide * B.y / 2 * dd.RearWheelbaseWidth, fHubZ);
}

void CWheel::SetSize(float fRadius, float fWidth)
{
    m_fRadius = fRadius;
    m_fWidth = fWidth;
    if (m_pVB)
        m_pVB->Release();
    m_pVB = nullptr;
    if (IDirect3DDevice9* pDevice = GetDevice())
        CreateVertexBuffer(pDevice);
}

// At rest the compression is 1 / strength, which makes this a quarter of gravity; with strength 4
// a fully pressed spring carries four times that.
float CWheel::GetLoad() const
{
    return m_fCompression * GetSpringStrength() * CMeshProperties::GetGravity() / 4;
}

float CWheel::GetTraction() const { return m_fCompression * GetSpringStrength() * m_pDynamics->TireTraction; }

// A record's strength of 0 or less holds nothing, and 0 would divide the
// spring's range by zero: it acts as the weakest spring that rests within
// its travel.
float CWheel::GetSpringStrength() const
{
    return m_pDynamics->SpringStrength > 0 ? m_pDynamics->SpringStrength : kWeakestSpring;
}

float CWheel::GetCompressionRate() const { return HasContact() ? m_fCompressionRate : 0.0f; }

bool CWheel::HasContact() const { return m_nLastContactFrame >= GetFrameCount() - 1; }

// A disc's lowest point lies below its centre by the radius times the horizontal length of its
// axle, the matrix's second row: the full radius when upright, nothing when lying flat.
float CWheel::GetContactHeight()
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    return m._43 - m_fRadius * std::sqrt(m._21 * m._21 + m._22 * m._22);
}

float CWheel::Update(float fDistance)
{
    const D3DXMATRIX& M = *m_pOwner->GetWorldMatrix();
    D3DXMATRIX* W = GetWorldMatrix();
    *W = M;
    D3DXVECTOR3 vPosition;
    D3DXVec3TransformCoord(&vPosition, &m_vHub, &M);
    W->_41 = vPosition.x, W->_42 = vPosition.y, W->_43 = vPosition.z;

    const D3DXVECTOR3 F = Normalized(D3DXVECTOR3(M._11, M._12, 0));
    D3DXVECTOR3 N;
    float Z = CTerrain::GetElevation(W->_41, W->_42, &N);
    // The terrain's normals are not all of unit length.
    N = Normalized(N);

    // The -y wheels face outward; the front ones steer.
    const float fSteer = m_pOwner->GetSteerAngle();
    static const float kBaseTurn[4] = {kPi, 0, kPi, 0};
    TurnAboutOwnZ(W, kBaseTurn[m_nIndex] + (m_nIndex < 2 ? fSteer : 0.0f));

    // On a slope along the travel the tyre meets the ground ahead of the
    // point straight below the hub.
    const float a = std::asin(std::clamp(D3DXVec3Dot(&F, &N), -1.0f, 1.0f));
    const float ca = std::cos(a);
    // A tyre touching a slope has its hub r / cos a above the ground straight below, not r.
    // Raising Z by the difference lets the later tests compare plain heights: with r = 0.5 and cos
    // a = 0.8 the hub sits 0.625 up, so Z rises by 0.125.
    Z += (1 - ca) * m_fRadius / ca;

    float fBottom = 0;
    bool bContact = false;
    const float e = SettleSpring(Z, &fBottom, &bContact);
    // The spring slides along the body's up axis, so on a tilted body the wheel shifts sideways
    // too. The bottom is measured again below because SettleSpring reported it before this move.
    const D3DXVECTOR3 R2 = MatrixRow(M, 2);
    W->_41 += R2.x * e, W->_42 += R2.y * e, W->_43 += R2.z * e;
    const float lat = std::sqrt(M._21 * M._21 + M._22 * M._22);
    fBottom = W->_43 - m_fRadius * lat;
    const float fPenetration = Z - 0.01f > fBottom ? (Z - fBottom) / ca : 0.0f;

    Land(bContact);
    float fSpray = 0;
    const float fRolled = Spin(fDistance, bContact, &fSpray);
    // The half turn given to wheels 0 and 2 reverses their axle, so the other two need the
    // opposite sign to roll the same way.
    TurnAboutOwnY(W, (m_nIndex == 1 || m_nIndex == 3) ? -m_fSpinAngle : m_fSpinAngle);
    m_fRolled += std::fabs(fRolled);
    ThrowDebris(fRolled, fSpray, bContact, F, N, fBottom);

    m_vGroundNormal = N;
    m_vContactPoint = D3DXVECTOR3(W->_41, W->_42, fBottom);
    m_bContact = bContact;
    return fPenetration;
}

float CWheel::SettleSpring(float Z, float* pBottom, bool* pContact)
{
    const D3DXMATRIX& M = *m_pOwner->GetWorldMatrix();
    const float lat = std::sqrt(M._21 * M._21 + M._22 * M._22);
    const float bottom = GetWorldMatrix()->_43 - m_fRadius * lat;
    const float fSpring = GetSpringStrength();
    // The spring rests at extension 0, which is compression 1 / strength.
    const float e0 = -m_fTravel / fSpring;
    const float e1 = (1 - 1 / fSpring) * m_fTravel;
    const float up = M._33;
    float e = e0;
    bool bContact = false;
    // A body on its side or upside down cannot press its wheels down: the spring hangs at e0
    // without contact, and the divisions by up are never reached with zero.
    if (up > 0) {
        if (bottom > Z) {
            bContact = bottom + e0 * up <= Z;
            e = std::max((Z - bottom) / up, e0);
        } else if (bottom < Z) {
            bContact = true;
            e = std::min((Z - bottom) / up, e1);
        } else {
            bContact = true;
            e = 0;
        }
    }
    MeasureCompression(m_fTravel > 0 ? (e - e0) / m_fTravel : 0.0f);
    *pBottom = bottom;
    *pContact = bContact;
    return e;
}

// If the clock has not moved since the last rate, the old rate stays and a division by zero is
// avoided, while the compression is still taken over. Scaling by the travel makes the rate a
// length per second.
void CWheel::MeasureCompression(float c)
{
    const float now = GetTime();
    if (now > m_fRateTime) {
        m_fCompressionRate = (c - m_fCompression) * m_fTravel / (now - m_fRateTime);
        m_fRateTime = now;
    }
    m_fCompression = c;
}

void CWheel::Land(bool bContact)
{
    if (!bContact)
        return;
    // The field must still hold the earlier contact here: after a last touch in frame 10, frame 11
    // is plain rolling and frame 12 is a landing.
    const int nFrame = GetFrameCount();
    // Free for a whole frame, now on the ground: a landing.
    if (m_nLastContactFrame < nFrame - 1) {
        if (m_pOwner->GetType() == OBJTYPE_VEHICLE) {
            if (CCamera* pCamera = CCamera::GetMainCamera())
                CSound::PlayAt(m_pThumpSound, GetWorldMatrix(), pCamera->GetWorldMatrix());
        }
        m_fTouchdownTime = GetTime();
    }
    m_nLastContactFrame = nFrame;
}

// The contact is this update's: a landing throws up its dust at once.
float CWheel::GetBump(bool bContact) const
{
    const float now = GetTime();
    if (!bContact || now >= m_fTouchdownTime + kBumpSeconds)
        return 0.0f;
    // Fades in a straight line from 1 at touchdown: 0.6 after 0.1 s, 0 from 0.25 s on.
    return 1 - (now - m_fTouchdownTime) / kBumpSeconds;
}

float CWheel::Spin(float d, bool bContact, float* pSpray)
{
    const float dt = GetElapsedTime();
    const float T = m_pOwner->GetThrottle();
    *pSpray = 0;
    // Paused: no time to spin in, and a rate over no time would be NaN.
    if (dt <= 0)
        return d;
    float fStep;
    if (!bContact) {
        // k is a factor per second, and the power fits it to the step's length: in the air a
        // driven wheel at T = 1 gains 20 percent a second, T = 0 halves the rate, and T = -1 stops
        // the wheel at once.
        const float k = (m_bDriven && T > 0) ? 1.2f * T : (std::min(T, 0.0f) + 1) * 0.5f;
        m_fSpinRate *= std::pow(k, dt);
        fStep = dt * m_fSpinRate;
    } else {
        float fWheelspin = 0;
        if (m_bDriven && m_pOwner->GetType() == OBJTYPE_VEHICLE)
            fWheelspin = std::max(m_pOwner->GetWheelie() - 1, 0.0f);
        d += fWheelspin * m_pDynamics->ForwardSpeed / std::max(GetTraction(), 0.25f);
        fStep = m_fRadius > 0 ? d / m_fRadius : 0.0f;
        m_fSpinRate = fStep / dt;
        *pSpray = std::clamp(fWheelspin / 4, 0.0f, 1.0f);
    }
    m_fSpinAngle += fStep;
    m_fSpinAngle -= kTwoPi * std::trunc(m_fSpinAngle / kTwoPi);
    return d;
}

void CWheel::RaiseDust(float fDust)
{
    VoxelDesc desc;
    desc.LifeSpan = 0.5f + 1.25f * fDust;
    desc.InitialOpacity = 0.7f;
    desc.FinalOpacity = 0;
    desc.OpacityWeight = 0.3f;
    desc.InitialRadius = m_fRadius;
    // Lifetime sets the final size: dust of 1 lives 1.75 s and swells to ten wheel radii, dust of
    // 0.2 lives 0.75 s and reaches about 4.3.
    desc.FinalRadius = 10 * m_fRadius * desc.LifeSpan / 1.75f;
    desc.RadiusWeight = 1;
    desc.InitialSpinRate = 0.2f;
    desc.FinalSpinRate = 0;
    desc.SpinRateWeight = 0.5f;
    desc.InitialRiseRate = 1;
    desc.FinalRiseRate = 0;
    desc.RiseRateWeight = 0.3f;
    desc.WindVelocity = D3DXVECTOR3(10, 0, 0);
    const D3DXMATRIX* w = GetWorldMatrix();
    const D3DXVECTOR3 position(w->_41, w->_42, w->_43);
    new CDustVoxel(&position, &desc);
}

void CWheel::ThrowDebris(float d, float fSpray, bool bContact, const D3DXVECTOR3& F, const D3DXVECTOR3& N,
                         float fBottom)
{
    const bool bVehicle = m_pOwner->GetType() == OBJTYPE_VEHICLE;
    const float now = GetTime();
    // Dust needs more than one radius of rolling since the last puff. The distance goes back to 0
    // when a puff is raised and not before, so a wheel that has rolled without dust answers a skid
    // at once.
    if (m_fRolled > m_fRadius && bVehicle) {
        const float s = std::clamp(m_pOwner->GetSkid() * GetTraction(), 0.0f, 1.0f);
        const float fDust =
            std::clamp((fSpray + GetBump(bContact) + 0.4f * s) * CMeshProperties::GetDustIntensity(), 0.0f, 1.0f);
        if (fDust > 0) {
            RaiseDust(fDust);
            m_fRolled = 0;
            if (m_bDriven && now - m_fLastSprayTime > kSprayInterval) {
                const D3DXVECTOR3 vDirection(F.x, F.y, 0);
                new CDirtEffect(GetWorldMatrix(), &vDirection, RandomRange(0, 1));
                m_fLastSprayTime = now;
            }
            if (fDust > 0.2f)
                m_pOwner->SetMudAmount(m_pOwner->GetMudAmount() + 0.02f * GetElapsedTime());
        }
    }
    m_fDebrisCountdown = std::max(m_fDebrisCountdown - std::max(d, 0.0f), 0.0f);
    const float T = m_pOwner->GetThrottle();
    // Two triggers: spray once the countdown has run out, or, for a driven wheel under throttle on
    // the ground, a chance of half the elapsed time, 1 percent for 0.02 s.
    const bool bFire = (m_fDebrisCountdown == 0 && fSpray > 0) ||
                       (m_bDriven && bContact && T > 0 && 2 * RandomRange(0, 1) < GetElapsedTime());
    if (!bFire || d <= 0 || !bVehicle)
        return;
    float n = 5 * m_fRadius;
    if (fSpray > 0) {
        const float b = m_fRadius / fSpray;
        if ((RandomRange(0, 1) + 0.5f) * b <= 5 * m_fRadius)
            n = (RandomRange(0, 1) + 0.5f) * b;
    }
    m_fDebrisCountdown = CMeshProperties::GetTireDebrisFactor() * n;
    // Off the ground under the wheel now, not where the last step left it.
    D3DXVECTOR3 S, X;
    D3DXVec3Cross(&S, &N, &F);
    S = Normalized(S);
    D3DXVec3Cross(&X, &S, &N);
    const D3DXMATRIX frame(X.x, X.y, X.z, 0, S.x, S.y, S.z, 0, N.x, N.y, N.z, 0, GetWorldMatrix()->_41,
                           GetWorldMatrix()->_42, fBottom, 1);
    new CTireDebris(&frame, (RandomRange(0, 1) + 0.5f) * m_fRadius / 20, 15 * m_fRadius, m_pOwner->GetVelocity(),
                    0xFF000000);
}

void CWheel::LayTireTrack()
{
    if (m_pOwner->GetType() != OBJTYPE_VEHICLE)
        return;
    const D3DXVECTOR3 D = m_vContactPoint - m_vLastTrackPoint;
    const float fStep = m_fRadius / 2;
    const bool bMoved = std::fabs(D.x) > fStep || std::fabs(D.y) > fStep || std::fabs(D.z) > fStep;
    if (bMoved && m_bContact && m_bLastTrackContact) {
        const D3DXVECTOR3 dir = Normalized(D);
        const D3DXVECTOR3 up = Normalized(m_vLastTrackNormal + m_vGroundNormal);
        D3DXVECTOR3 side, ahead;
        D3DXVec3Cross(&side, &up, &dir);
        side = Normalized(side);
        D3DXVec3Cross(&ahead, &dir, &side);
        const D3DXVECTOR3 mid = (m_vContactPoint + m_vLastTrackPoint) * 0.5f;
        // The first two rows carry size as well as direction: D spans the gap between the two
        // points, and the side row is as long as the tyre is wide.
        const D3DXMATRIX frame(D.x, D.y, D.z, 0, side.x * m_fWidth, side.y * m_fWidth, side.z * m_fWidth, 0,
                               ahead.x, ahead.y, ahead.z, 0, mid.x, mid.y, mid.z, 1);
        // With tracks off the last point still moves on: the first mark once
        // they are on starts where the wheel is, not where the last one ended.
        if (CTireTrack::GetLifetime() > 0)
            new CTireTrack(&frame, GetTraction());
        m_vLastTrackPoint = m_vContactPoint;
        m_vLastTrackNormal = m_vGroundNormal;
    } else if (!m_bContact) {
        // A track never bridges a jump.
        m_vLastTrackPoint = m_vContactPoint;
        m_vLastTrackNormal = m_vGroundNormal;
    }
    m_bLastTrackContact = m_bContact;
}
