// Formation slots and the terrain-following altitude profile.
#include "aircraft/DroneAircraft.h"

#include "aircraft/Flight.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "terrain/Terrain.h"

#include <cmath>

namespace {

// The profile keeps this far above the ground where a leg sets no height.
constexpr float kMinimumClearanceMeters = 100.0f;
// The steepest climb or descent: this many metres per standard-speed second.
constexpr float kClimbMetersPerSecond = 1.3f;

} // namespace

// Works out the slot as an offset in the frame of pRouteMatrix, x along its first row and y along
// its second, then transforms it into the world. A formation type without a case keeps a zero
// offset, so the slot is the matrix's own position.
D3DXVECTOR3 CDroneAircraft::GetFormationPosition(const D3DXMATRIX* pRouteMatrix, int nFormationType,
                                                 float fSpacing) const
{
    const int n = m_pFlight ? m_pFlight->GetMission()->GetAircraftCount() : 1;
    const float i = static_cast<float>(m_nIndex);
    D3DXVECTOR3 offset(0, 0, 0);
    switch (nFormationType) {
    // Centres the line on the route: with n = 5 and a spacing of 2, indices 0 to 4 get y from -4
    // to 4.
    case CWaypoint::kFormationFront: offset.y = (i - static_cast<float>(n - 1) / 2.0f) * fSpacing; break;
    case CWaypoint::kFormationArray: {
        if (n < 1)
            break;
        // The grid has floor(sqrt(n)) columns and as many rows as that needs: n = 7 gives c = 2
        // and rows = 4, so index 5 sits in column 1, row 2, at x = -0.5 and y = 0.5 spacings.
        const int c = static_cast<int>(std::sqrt(static_cast<float>(n)));
        const int rows = (n + c - 1) / c;
        const int col = m_nIndex % c;
        const int row = m_nIndex / c;
        offset.x = (static_cast<float>(rows - 1) / 2.0f - static_cast<float>(row)) * fSpacing;
        offset.y = (static_cast<float>(col) - static_cast<float>(c - 1) / 2.0f) * fSpacing;
        break;
    }
    case CWaypoint::kFormationFlock:
        // Scaling by the root of n makes the flock's area grow with its size: 4 aircraft scale
        // m_vFlock by one spacing, 16 by two.
        offset = m_vFlock * (std::sqrt(static_cast<float>(n > 0 ? n : 0)) * (fSpacing / 2.0f));
        break;
    default: break;
    }
    D3DXVECTOR3 slot;
    D3DXVec3TransformCoord(&slot, &offset, pRouteMatrix);
    return slot;
}

bool CDroneAircraft::GetFormationPositionAtDistance(float fDistance, D3DXVECTOR3* pPosition,
                                                    float* pHeightAboveTerrain) const
{
    D3DXMATRIX route;
    CWaypoint* w = nullptr;
    if (!m_pFlight->GetMission()->GetMatrixAtDistance(fDistance, &route, pHeightAboveTerrain, &w) || !w)
        return false;
    *pPosition = GetFormationPosition(&route, w->GetFormationType(), CTerrain::MetersToGrid(w->GetFormationSpacing()));
    return true;
}

// Samples the ground under this aircraft's own slot, not under the virtual leader, so each
// aircraft of a wide formation gets its own profile.
bool CDroneAircraft::ExtendAltitudeBuffer(float fDistance)
{
    D3DXVECTOR3 slot;
    float fHeight = 0;
    if (!GetFormationPositionAtDistance(fDistance, &slot, &fHeight))
        return false;
    const float g = CTerrain::GetElevation(slot.x, slot.y);
    float z = g + fHeight;
    if (fHeight <= 0) {
        const float fFloor = g + CTerrain::MetersToGrid(kMinimumClearanceMeters);
        z = slot.z < fFloor ? fFloor : slot.z;
    }
    // Rise per second over distance per second is a slope, so the grid scale cancels out and the
    // limit holds per unit of route.
    const float q =
        CTerrain::MetersToGrid(kClimbMetersPerSecond) * (1.0f / CTerrain::MetersToGrid(CFlight::kStandardSpeed));
    return m_AltitudeBuffer.Store(fDistance, z, q);
}
