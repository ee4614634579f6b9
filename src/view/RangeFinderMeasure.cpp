// The range finder's measurement and compass angles. Two beams leave the
// eye 0.003 rad either side of the boresight; each ends at the first object
// it hits (a building at its reference point; streets are looked through)
// or, failing that, where it meets the ground.
#include "view/RangeFinder.h"

#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBeamSpread = 0.003f;
constexpr int kGroundSteps = 499;
// Beams farther apart than this, in grid units, report several targets.
constexpr float kMultipleTargetSpread = 1.0f;

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

} // namespace

void CRangeFinder::Measure()
{
    D3DXMATRIX eye;
    D3DXMatrixIdentity(&eye);
    if (CCamera* pCurrent = CCamera::GetCurrentCamera())
        eye = *pCurrent->GetWorldMatrix();
    UpdateAngles();
    D3DXMATRIX beam = *GetWorldMatrix();
    MatrixRotateLocalAxes(&beam, -kBeamSpread, 0, 0);
    float range[2];
    for (float& r : range) {
        r = MeasureBeam(beam, eye);
        MatrixRotateLocalAxes(&beam, 2 * kBeamSpread, 0, 0);
    }
    m_fFirstRange = CTerrain::GridToMeters(std::min(range[0], range[1]));
    m_fLastRange = CTerrain::GridToMeters(std::max(range[0], range[1]));
    m_bMultipleTargets = std::fabs(range[0] - range[1]) > kMultipleTargetSpread;
    m_fMeasureTime = GetTime();
    m_bHasMeasurement = 1;
}

// The straight distance from the eye to the target point, in grid units.
float CRangeFinder::MeasureBeam(const D3DXMATRIX& beam, const D3DXMATRIX& eye) const
{
    const D3DXVECTOR3 origin = MatrixRow(eye, 3);
    const D3DXVECTOR3 dir = MatrixRow(beam, 0);
    CGameObject* pHit = PickObject(&eye, &dir, true);
    if (pHit && pHit->GetType() != OBJTYPE_STREET) {
        D3DXVECTOR3 target;
        if (pHit->GetType() == OBJTYPE_BUILDING)
            pHit->GetReferencePoint(&target);
        else
            target = MatrixRow(*pHit->GetWorldMatrix(), 3);
        return Distance(target, origin);
    }
    D3DXVECTOR3 p = origin;
    for (int i = 0; i < kGroundSteps; ++i) {
        p += dir;
        if (CTerrain::GetElevation(p.x, p.y) > p.z)
            return Distance(p, origin);
    }
    return kNoReturn;
}

void CRangeFinder::UpdateAngles()
{
    CCamera* pCurrent = CCamera::GetCurrentCamera();
    if (!pCurrent)
        return;
    const D3DXVECTOR3 f = MatrixRow(*pCurrent->GetWorldMatrix(), 2);
    float azimuth = std::atan2(f.y, f.x) / 6.2831855f * 360 + 90 + m_fDeviation;
    if (azimuth < 0)
        azimuth += 360;
    const float elevation = std::asin(std::max(-1.0f, std::min(1.0f, f.z))) * 1000;
    if (azimuth != m_fAzimuth || elevation != m_fElevation)
        m_bDirty = 1;
    m_fAzimuth = azimuth;
    m_fElevation = elevation;
}
