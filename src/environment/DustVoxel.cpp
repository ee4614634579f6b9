/*
 * Creates, animates and ends dust puffs, which are kept in a doubly linked list in order of
 * creation. The constructor copies the description, appends the puff and fixes the ground colour
 * coordinates of its starting place. FrameMove then drives opacity, radius, spin and drift from
 * the share of the life span gone by, and deletes the puff at its end, so puffs must be made with
 * new.
 */
#include "environment/DustVoxel.h"

#include "environment/VoxelDrawing.h"
#include "platform/math/Pi.h"
#include "platform/math/Random.h"
#include "terrain/Terrain.h"

namespace {

// Where in the ground's colour picture a place lies: x across its columns,
// y across its rows, as the terrain's own layer coordinates.
float ColorCoordinate(float f, int nCells) { return nCells > 0 ? f / float(nCells) : 0.0f; }

} // namespace

CDustVoxel* CDustVoxel::s_pFirst = nullptr;
CDustVoxel* CDustVoxel::s_pLast = nullptr;

CDustVoxel::CDustVoxel(const D3DXVECTOR3* pPosition, const VoxelDesc* pDesc)
    : CGameObject(0xFFFFFFFF), m_Desc(*pDesc)
{
    m_pPrev = s_pLast;
    (s_pLast ? s_pLast->m_pNext : s_pFirst) = this;
    s_pLast = this;
    D3DXMatrixTranslation(GetWorldMatrix(), pPosition->x, pPosition->y, pPosition->z);
    // Set once and not moved with the drift, so a puff keeps the colour of its birthplace. With
    // 1024 columns, an x of 256 gives 0.25.
    m_fDustU = ColorCoordinate(pPosition->x, CTerrain::GetDEMcolumns());
    m_fDustV = ColorCoordinate(pPosition->y, CTerrain::GetDEMrows());
    m_fBirthTime = GetTime();
    m_fDeathTime = m_fBirthTime + pDesc->LifeSpan;
    m_fRadius = pDesc->InitialRadius;
    D3DMATERIAL9* m = GetMaterial();
    m->Diffuse = {1, 1, 1, pDesc->InitialOpacity};
    m->Ambient = {1, 1, 1, pDesc->InitialOpacity};
    const float c = (pDesc->Flags & kBlackSmokeFlag) ? 1.0f : 0.0f;
    m->Emissive = {c, c, c, c};
    // The low ten bits give 1024 even steps: 512 is half a turn, and 1023 stays just short of a
    // full one.
    m_fSpinAngle = float(platform::Rand() & 1023) / 1024.0f * kTwoPi;
    D3DXMatrixScaling(GetScaleMatrix(), m_fRadius, m_fRadius, m_fRadius);
}

// Where a neighbour is missing, the list's own first or last pointer is moved instead, so removing
// the only puff leaves both null.
CDustVoxel::~CDustVoxel()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
}

void CDustVoxel::FrameMove()
{
    const VoxelDesc& d = m_Desc;
    const float now = GetTime();
    const float dt = GetElapsedTime();
    const float t = (now - m_fBirthTime) / (m_fDeathTime - m_fBirthTime);
    const float fOpacity = voxel::Curve(d.InitialOpacity, d.FinalOpacity, t, d.OpacityWeight);
    D3DMATERIAL9* m = GetMaterial();
    m->Diffuse.a = m->Ambient.a = fOpacity;
    // An opacity curve that reaches zero early ends the puff before its time. The members are gone
    // after the delete, hence the return.
    if (fOpacity <= 0 || now >= m_fDeathTime) {
        delete this;
        return;
    }
    if (d.Flags & kBlackSmokeFlag)
        m->Emissive.a = fOpacity;
    m_fRadius = voxel::Curve(d.InitialRadius, d.FinalRadius, t, d.RadiusWeight);
    D3DXMatrixScaling(GetScaleMatrix(), m_fRadius, m_fRadius, m_fRadius);
    m_fSpinAngle += voxel::Curve(d.InitialSpinRate, d.FinalSpinRate, t, d.SpinRateWeight) * dt;
    const float fRise = voxel::Curve(d.InitialRiseRate, d.FinalRiseRate, t, d.RiseRateWeight);
    voxel::Drift(GetWorldMatrix(), fRise, d.RandomVelocity, d.WindVelocity, dt);
}
