/*
 * Maintains an aircraft's trail of fixes in time order and derives its uncertainty, position and
 * velocity from it. Construction links a fix in at the newest end and prunes the oldest end; the
 * queries walk the links without changing them. PredictMatrix builds on
 * PredictPositionAndVelocity.
 */
#include "aircraft/PositionSample.h"

#include "aircraft/DroneAircraft.h"
#include "scene/math/MathUtil.h"

#include <cfloat>
#include <cmath>
#include <vector>

CPositionSample::CPositionSample(CDroneAircraft* pOwner, float fTime) : fTime(fTime), m_pOwner(pOwner)
{
    CDroneAircraft::Trail& trail = pOwner->GetTrail();
    m_pOlder = trail.pNewest;
    (trail.pNewest ? trail.pNewest->m_pNewer : trail.pOldest) = this;
    trail.pNewest = this;
    // The new fix carries fTime itself, so pruning cannot reach it. At 100 s a fix of 69 s goes
    // and one of exactly 70 s stays.
    PruneTrail(pOwner, fTime);
}

CPositionSample::~CPositionSample()
{
    CDroneAircraft::Trail& trail = m_pOwner->GetTrail();
    (m_pNewer ? m_pNewer->m_pOlder : trail.pNewest) = m_pOlder;
    (m_pOlder ? m_pOlder->m_pNewer : trail.pOldest) = m_pNewer;
}

void CPositionSample::PruneTrail(CDroneAircraft* pAircraft, float fTime)
{
    CDroneAircraft::Trail& trail = pAircraft->GetTrail();
    while (trail.pOldest && trail.pOldest->fTime < fTime - kLifetime)
        delete trail.pOldest;
}

void CPositionSample::DeleteTrail(CDroneAircraft* pAircraft)
{
    CDroneAircraft::Trail& trail = pAircraft->GetTrail();
    while (trail.pOldest)
        delete trail.pOldest;
}

int CPositionSample::CountFixes(const CDroneAircraft* pAircraft)
{
    int n = 0;
    for (const CPositionSample* p = pAircraft->GetTrail().pNewest; p; p = p->m_pOlder)
        ++n;
    return n;
}

bool CPositionSample::GetUncertaintyRadii(D3DXVECTOR3* pOut, const CDroneAircraft* pAircraft, float fGrowth,
                                          float fTime)
{
    const CPositionSample* p = pAircraft->GetTrail().pOldest;
    if (!p)
        return false;
    D3DXVECTOR3 best(FLT_MAX, FLT_MAX, FLT_MAX);
    for (; p; p = p->m_pNewer) {
        const float fGrown = (fTime - p->fTime) * fGrowth;
        const D3DXVECTOR3 r = p->vRadii + D3DXVECTOR3(fGrown, fGrown, fGrown);
        // A fix wins only if it is smaller on all three axes, so the result is one fix's radii,
        // never a mix. With growth 0.5, radius 1 aged 10 s gives 6, and radius 4 aged 2 s beats it
        // with 5.
        if (r.x < best.x && r.y < best.y && r.z < best.z)
            best = r;
    }
    *pOut = best;
    return true;
}

int CPositionSample::PredictPositionAndVelocity(D3DXVECTOR3* pPosition, D3DXVECTOR3* pVelocity,
                                                const CDroneAircraft* pAircraft, float fTime)
{
    const CPositionSample* pNewest = pAircraft->GetTrail().pNewest;
    if (!pNewest)
        return 0;
    std::vector<POSITIONSAMPLE> records;
    // The window is counted back from the newest fix, not from fTime. Stopping at the first fix
    // outside it relies on the trail's time order.
    for (const CPositionSample* p = pNewest; p && p->fTime >= pNewest->fTime - kPredictionWindow; p = p->m_pOlder)
        records.push_back({p->vPosition.x, p->vPosition.y, p->vPosition.z, p->fTime});
    const int m = static_cast<int>(records.size());
    // One fix gives no slope to fit, so its heading and speed are carried forward instead.
    if (m == 1) {
        *pVelocity = pNewest->vHeading * pNewest->fSpeed;
        *pPosition = pNewest->vPosition + *pVelocity * (fTime - pNewest->fTime);
        return m;
    }
    D3DXVECTOR3 p0, p1;
    PredictByLinearFit(&p0, fTime, records.data(), m);
    // The fit is a straight line, so its change over one second is the velocity per second.
    PredictByLinearFit(&p1, fTime + 1.0f, records.data(), m);
    *pPosition = p0;
    *pVelocity = p1 - p0;
    return m;
}

bool CPositionSample::PredictMatrix(D3DXMATRIX* pOut, const CDroneAircraft* pAircraft, float fTime)
{
    D3DXVECTOR3 position, velocity;
    if (!PredictPositionAndVelocity(&position, &velocity, pAircraft, fTime))
        return false;
    D3DXMatrixIdentity(pOut);
    // The turn uses just x and y of the velocity, so a climb does not tilt the matrix.
    MatrixRotateLocalAxes(pOut, std::atan2(velocity.y, velocity.x), 0, 0);
    pOut->_41 = position.x;
    pOut->_42 = position.y;
    pOut->_43 = position.z;
    return true;
}
