/*
 * Sets up the four kinds of voxel and moves them until they expire. The constructors pass through
 * Start, which records the birth and death times, the sizes and a self-lit material; those of
 * moving kinds then add velocity and spin. FrameMove deletes the voxel once its time is up. Render
 * calls Advance to work out the present place and size, then queues the voxel by its distance to
 * the camera for the transparent pass.
 */
#include "environment/ExplosionVoxel.h"

#include "view/Camera.h"

#include <algorithm>
#include <cmath>

CExplosionVoxel::CExplosionVoxel(const D3DXVECTOR3* pPosition, float fSize, float fLife) : CGameObject(0xFFFFFFFF)
{
    Start(kGlow, pPosition, fSize, fSize, fLife);
}

CExplosionVoxel::CExplosionVoxel(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity,
                                 const D3DXVECTOR2* pSizes, float fLife)
    : CGameObject(0xFFFFFFFF)
{
    Start(kSpark, pPosition, pSizes->x, pSizes->y, fLife);
    *GetVelocity() = *pVelocity;
}

CExplosionVoxel::CExplosionVoxel(const D3DXVECTOR3* pPosition, const D3DXVECTOR3* pVelocity, float fInitialSize,
                                 float fFinalSize, float fLife, float fSpinAngle, float fSpinRate)
    : CGameObject(0xFFFFFFFF)
{
    Start(kSmoke, pPosition, fInitialSize, fFinalSize, fLife);
    *GetVelocity() = *pVelocity;
    m_fSpinAngle = fSpinAngle;
    m_fSpinRate = fSpinRate;
}

CExplosionVoxel::CExplosionVoxel(const D3DXVECTOR3* pPosition, float fInitialSize, float fFinalSize,
                                 const D3DXVECTOR3* pVelocity, float fLife, float fSpinAngle, float fSpinRate)
    : CGameObject(0xFFFFFFFF)
{
    Start(kFlame, pPosition, fInitialSize, fFinalSize, fLife);
    *GetVelocity() = *pVelocity;
    m_fSpinAngle = fSpinAngle;
    m_fSpinRate = fSpinRate;
}

// The life must be greater than zero, because Advance and RenderTransparent divide by it.
void CExplosionVoxel::Start(int nKind, const D3DXVECTOR3* pPosition, float fSize0, float fSize1, float fLife)
{
    m_nKind = nKind;
    m_vStart = m_vCurrent = *pPosition;
    m_fSize0 = fSize0;
    m_fSize1 = fSize1;
    m_fCurrentSize = fSize0;
    m_fBirthTime = GetTime();
    m_fDeathTime = m_fBirthTime + fLife;
    // Lit white whatever the scene's light: the atlas gives the colour.
    D3DMATERIAL9* m = GetMaterial();
    *m = D3DMATERIAL9{};
    m->Diffuse = {0, 0, 0, 1};
    m->Ambient = {0, 0, 0, 1};
    m->Emissive = {1, 1, 1, 1};
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
}

void CExplosionVoxel::FrameMove()
{
    // Nothing may follow the deletion. Since the exact moment of death counts as over, a voxel
    // that survives this test has a life fraction below 1.
    if (GetTime() >= m_fDeathTime)
        delete this;
}

// The place is worked out from the start and the age, not added up frame by frame, so calling it
// twice at one time does no harm and the path does not depend on the frame rate. A puff at a
// quarter of its life has gone half its distance, the root of 0.25, while its size has grown by
// only a quarter.
float CExplosionVoxel::Advance()
{
    const float age = GetTime() - m_fBirthTime;
    const float p = age / (m_fDeathTime - m_fBirthTime);
    const D3DXVECTOR3& v = *GetVelocity();
    switch (m_nKind) {
    case kSpark: m_vCurrent = m_vStart + v * age; return 0;
    case kSmoke:
    case kFlame:
        // Quick at first, slowing down: the distance grows with the root.
        m_vCurrent = m_vStart + v * (std::sqrt(std::max(p, 0.0f)) * (m_fDeathTime - m_fBirthTime));
        m_fCurrentSize = m_fSize0 + (m_fSize1 - m_fSize0) * p;
        // Among voxels at one place, flames are drawn over the smoke.
        return m_nKind == kSmoke ? 1.0f : -1.0f;
    default: m_vCurrent = m_vStart; return 0;
    }
}

void CExplosionVoxel::Render(IDirect3DDevice9*)
{
    const CCamera* pCamera = CCamera::GetCurrentCamera();
    if (pCamera && pCamera->GetViewMode() == CCamera::kViewModeLowResolution)
        return;
    // Has to come before the view test and the distance, which both use the position it updates.
    // RenderTransparent relies on the same position and size.
    const float fShift = Advance();
    const bool bPuff = m_nKind == kSmoke || m_nKind == kFlame;
    const float fRadius = bPuff ? m_fCurrentSize : std::max(m_fSize0, m_fSize1);
    if (IsSphereInView(&m_vCurrent, fRadius))
        QueueTransparent(GetDistanceToCamera(m_vCurrent) + fShift);
}
