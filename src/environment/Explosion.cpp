/*
 * Runs an explosion from its birth to its own deletion, driven by its age at each FrameMove. The
 * constructor links it into a class-wide list, plays the shared sound and makes a flash light that
 * the explosion owns. Each update first sets the light's range and colour, then releases the parts
 * that are due, with a bit in m_nSpawned for each so that none is released twice. The voxels are
 * separate objects to which no pointer is kept, so they outlast the explosion.
 */
#include "environment/Explosion.h"

#include "app/audio/Sound.h"
#include "environment/ExplosionVoxel.h"
#include "environment/Light.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/ClassList.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

constexpr float kGlowSizeFactor = 0.3f;
constexpr float kGlowLife = 0.1f;
// Sparks, smoke and flames follow the glow after this long.
constexpr float kReleaseDelay = 0.1f;
constexpr int kSmokePuffs = 7;
constexpr int kFlames = 5;
constexpr float kSparkTravelFactor = 0.75f;
// The flash hangs above the explosion.
constexpr float kFlashHeight = 5.0f;
constexpr float kFlashStartRange = 50.0f;
// On, a halo in night vision, casting stencil shadows.
constexpr DWORD kFlashFlags = CLight::kFlagOn | CLight::kFlagHalo | CLight::kFlagShadows;

CLight* MakeFlashLight(const D3DXVECTOR3& position)
{
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, position.x, position.y, position.z + kFlashHeight);
    return new CLight(&world, CLight::kKindPoint, 0xFFFFFFFF, kFlashStartRange, kPi / 2, kFlashFlags,
                      CLight::kFalloffSquared);
}

} // namespace

CExplosion* CExplosion::s_pFirst = nullptr;
CSound* CExplosion::s_pSound = nullptr;

CExplosion::CExplosion(const D3DXVECTOR3* pPosition, float fSize)
    : CGameObject(0xFFFFFFFF), m_vPosition(*pPosition), m_fSize(fSize), m_fBirthTime(GetTime())
{
    AppendToClassList(&s_pFirst, this, &CExplosion::m_pNextExplosion);
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
    CCamera* pCamera = CCamera::GetCurrentCamera();
    // The shared sound may have been deleted elsewhere, so the pointer is looked up in the list of
    // sounds before it is used.
    if (s_pSound && CSound::IsListed(s_pSound) && pCamera)
        CSound::PlayAt(s_pSound, GetWorldMatrix(), pCamera->GetWorldMatrix());
    m_pFlashLight = MakeFlashLight(m_vPosition);
    // These stand only until the first FrameMove, which replaces them with the values for the age,
    // for example a range of 75 at age 0.
    m_fFlashRange = kFlashStartRange;
    m_dwFlashColor = 0x00FFFFFF;
}

CExplosion::~CExplosion()
{
    // Whoever deleted all lights first may have taken the flash already.
    DeleteIfAlive(m_pFlashLight);
    RemoveFromClassList(&s_pFirst, this, &CExplosion::m_pNextExplosion);
}

void CExplosion::LoadSound()
{
    if (!s_pSound || !CSound::IsListed(s_pSound))
        s_pSound = new CSound("Explosion.wav");
}

void CExplosion::DeleteAll()
{
    // The destructor unlinks the object and so moves s_pFirst on, which is what ends the loop.
    while (s_pFirst)
        delete s_pFirst;
}

// Three straight pieces that meet at their ends: 75 down to 25 at 0.25 s, up to 50 at 1.25 s, and
// down to 0 at 2.25 s, which is kLifetime. A change to one piece or to the lifetime needs the
// others matched.
float CExplosion::FlashRange(float fAge)
{
    if (fAge < 0.25f)
        return 75.0f - 200.0f * fAge;
    if (fAge <= 1.25f)
        return 25.0f + 25.0f * (fAge - 0.25f);
    return 50.0f - 50.0f * (fAge - 1.25f);
}

DWORD CExplosion::FlashColor(float fAge)
{
    // Green and blue fall together while red stays at 255. At 0.125 s, i is 127 and the colour
    // 0x7F7FFF; from about 0.19 s the floor of 64 holds it at 0x4040FF.
    const int i = int(std::max(255.0f - 255.0f * fAge / 0.25f, 64.0f));
    return DWORD(255 + 256 * i + 65536 * i);
}

void CExplosion::UpdateFlash(float fAge)
{
    // If the light has been deleted elsewhere, the pointer is dropped and the explosion goes on
    // without a flash.
    if (!m_pFlashLight || !IsAlive(m_pFlashLight)) {
        m_pFlashLight = nullptr;
        return;
    }
    m_fFlashRange = FlashRange(fAge);
    m_dwFlashColor = FlashColor(fAge);
    m_pFlashLight->SetColor(m_dwFlashColor);
    m_pFlashLight->SetRange(m_fFlashRange);
}

void CExplosion::FrameMove()
{
    const float fAge = GetTime() - m_fBirthTime;
    UpdateFlash(fAge);
    // Each part goes at the first update at or after its time, even when
    // one long frame passes both times at once.
    if (fAge >= 0 && !(m_nSpawned & kGlowReleased)) {
        new CExplosionVoxel(&m_vPosition, kGlowSizeFactor * m_fSize, kGlowLife);
        m_nSpawned |= kGlowReleased;
    }
    if (fAge >= kReleaseDelay && !(m_nSpawned & kSparksReleased)) {
        ReleaseSparks();
        m_nSpawned |= kSparksReleased;
    }
    if (fAge >= kReleaseDelay && !(m_nSpawned & kSmokeReleased)) {
        ReleasePuffs(CExplosionVoxel::kSmoke, kSmokePuffs, 0.07f, 0.25f, 1.5f, 2.5f);
        m_nSpawned |= kSmokeReleased;
    }
    if (fAge >= kReleaseDelay && !(m_nSpawned & kFlamesReleased)) {
        ReleasePuffs(CExplosionVoxel::kFlame, kFlames, 0.05f, 0.2f, 1.2f, 2.0f);
        m_nSpawned |= kFlamesReleased;
    }
    // This must stay the last statement, as no member may be touched after the deletion. A single
    // frame of 3 s releases all four parts and ends the explosion in the same call.
    if (m_nSpawned == kAllReleased && fAge > kLifetime)
        delete this;
}

void CExplosion::ReleaseSparks()
{
    // Cutting off the fraction gives 6 to 10 sparks; the limit of 10.99 makes 10 nearly as likely
    // as the rest.
    const int n = int(RandomRange(6, 10.99f));
    for (int k = 0; k < n; ++k) {
        const float L = RandomRange(0.2f, 0.6f) * m_fSize;
        // The spark's square has a side of 1, so these are its drawn length and width: 2 by 0.2
        // for an L of 4.
        const D3DXVECTOR2 sizes(L / 2, 0.1f * L / 2);
        // The upward part is at least 0.5, so sparks never start downward and the vector to be
        // normalised is never zero.
        D3DXVECTOR3 direction(RandomRange(-1, 1), RandomRange(-1, 1), RandomRange(0.5f, 1));
        D3DXVec3Normalize(&direction, &direction);
        const float T = RandomRange(0.2f, 0.3f);
        // Dividing by the life makes every spark cover the same distance, 7.5 units for an
        // explosion of size 10, however long it lives.
        const D3DXVECTOR3 velocity = direction * (kSparkTravelFactor * m_fSize / T);
        new CExplosionVoxel(&m_vPosition, &velocity, &sizes, T);
    }
}

void CExplosion::ReleasePuffs(int nKind, int nCount, float fMinSize, float fMaxSize, float fMinLife,
                              float fMaxLife)
{
    for (int k = 0; k < nCount; ++k) {
        const float a = RandomRange(fMinSize, fMaxSize) * m_fSize;
        const float b = RandomRange(1.2f, 3) * a;
        const float life = RandomRange(fMinLife, fMaxLife);
        // Over its whole life the puff climbs by exactly its final size b, since Advance reaches
        // velocity times life at the end.
        const D3DXVECTOR3 velocity(0, 0, b / life);
        const float fSpinAngle = RandomRange(0, 1) * 2 * kPi;
        const float fSpinRate = RandomRange(-0.4f, 0.4f);
        const D3DXVECTOR3 at = m_vPosition + D3DXVECTOR3(0, 0, a / 2);
        if (nKind == CExplosionVoxel::kSmoke)
            new CExplosionVoxel(&at, &velocity, a, b, life, fSpinAngle, fSpinRate);
        else
            new CExplosionVoxel(&at, a, b, &velocity, life, fSpinAngle, fSpinRate);
    }
}
