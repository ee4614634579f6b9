// The communications orbit: an entry point just behind the aircraft that
// leaves its flight, then a clockwise circle three radii ahead of it.
#include "mission/Mission.h"

#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <cmath>

namespace {

// Sixteen points round the circle; the last two repeat the first two, so
// that a route query wrapping from the end back into the circuit finds the
// same curve.
constexpr int kCirclePoints = 16;
constexpr int kOrbitPoints = 18;

} // namespace

void CMission::AddOrbitWaypoints(const CWaypoint* pTemplate, const D3DXMATRIX* pAt)
{
    D3DXMATRIX level;
    MatrixLevelFromMatrix(&level, pAt);
    const float h = std::atan2(pAt->_12, pAt->_11);
    const float r = CTerrain::MetersToGrid(s_fComOrbitRadius);
    const D3DXVECTOR2 centre(pAt->_41 + 3.0f * r * std::cos(h), pAt->_42 + 3.0f * r * std::sin(h));

    CWaypoint* pEntry = new CWaypoint(pAt->_41 - std::cos(h), pAt->_42 - std::sin(h), this);
    D3DXMATRIX* entry = pEntry->GetWorldMatrix();
    *entry = level;
    entry->_41 = pEntry->m_fXcoord;
    entry->_42 = pEntry->m_fYcoord;
    entry->_43 = pAt->_43;
    pEntry->m_fMetersAboveTerrain =
        CTerrain::GridToMeters(pAt->_43 - CTerrain::GetElevation(pEntry->m_fXcoord, pEntry->m_fYcoord));
    pEntry->m_nFormationType = CWaypoint::kFormationDefilade;
    if (pTemplate) {
        pEntry->m_fFormationSpacing = pTemplate->m_fFormationSpacing;
        pEntry->m_fAltitudeTolerance = pTemplate->m_fAltitudeTolerance;
        pEntry->m_fDistanceTolerance = pTemplate->m_fDistanceTolerance;
        pEntry->m_fSpacingTolerance = pTemplate->m_fSpacingTolerance;
    }

    for (int i = 0; i < kOrbitPoints; ++i) {
        float phi = -kTwoPi * static_cast<float>(i % kCirclePoints) / kCirclePoints;
        float x = centre.x - r * std::sin(h + phi);
        float y = centre.y + r * std::cos(h + phi);
        // Placed like a planner waypoint, it copies the one before it.
        CWaypoint* pWaypoint = new CWaypoint(x, y, this);
        D3DXMATRIX* m = pWaypoint->GetWorldMatrix();
        *m = *entry;
        m->_41 = x;
        m->_42 = y;
        MatrixRotateWorldAxes(m, 0.0f, 0.0f, phi);
    }
}
