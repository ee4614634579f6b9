// The waypoint chain, the waypoints' geometry and the resampling of the
// chain into route samples.
#include "mission/Mission.h"

#include "mission/RouteFrame.h"
#include "mission/Waypoint.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cmath>

namespace {

// Routes shorter than this many steps of one grid unit get this many
// samples; longer ones one per grid unit.
constexpr float kSamplesPerShortRoute = 1000.0f;
// A bound on memory for absurd routes (a file with far-off coordinates):
// past it the step grows instead of the sample count.
constexpr float kMaxSamples = 1000000.0f;
const D3DXVECTOR3 kUp(0.0f, 0.0f, 1.0f);
// Heading of a frame that has no neighbour to face.
const D3DXVECTOR3 kNoDirection(0.0f, -1.0f, 0.0f);

// The direction of travel from the neighbours that exist.
D3DXVECTOR3 TravelDirection(const D3DXVECTOR3* pPrev, const D3DXVECTOR3& here, const D3DXVECTOR3* pNext)
{
    if (pPrev && pNext)
        return *pNext - *pPrev;
    if (pNext)
        return *pNext - here;
    if (pPrev)
        return here - *pPrev;
    return kNoDirection;
}

// Rows 0 to 2 of a frame facing along d with its up axis near up. A
// direction of no length (neighbours at one place) faces the default way,
// and one along up takes a side axis from the level frame.
void SetFrame(D3DXMATRIX* m, D3DXVECTOR3 d, const D3DXVECTOR3& up)
{
    if (D3DXVec3LengthSq(&d) <= 0.0f)
        d = kNoDirection;
    D3DXVECTOR3 forward, side, top;
    D3DXVec3Normalize(&forward, &d);
    D3DXVec3Cross(&side, &up, &forward);
    if (D3DXVec3LengthSq(&side) <= 1e-12f)
        D3DXVec3Cross(&side, &kUp, &forward);
    if (D3DXVec3LengthSq(&side) <= 1e-12f)
        side = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
    D3DXVec3Normalize(&side, &side);
    D3DXVec3Cross(&top, &forward, &side);
    SetMatrixRow(m, 0, forward);
    SetMatrixRow(m, 1, side);
    SetMatrixRow(m, 2, top);
}

float Distance2D(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

void CMission::AddWaypoint(CWaypoint* pWaypoint, bool bSelect)
{
    CWaypoint* pAfter = m_pLastWaypoint;
    CGameObject* pSelected = GetSelected();
    if (pSelected && pSelected->GetType() == OBJTYPE_WAYPOINT &&
        static_cast<CWaypoint*>(pSelected)->GetMission() == this)
        pAfter = static_cast<CWaypoint*>(pSelected);
    pWaypoint->m_pPrevious = pAfter;
    pWaypoint->m_pNext = pAfter ? pAfter->m_pNext : m_pFirstWaypoint;
    (pWaypoint->m_pNext ? pWaypoint->m_pNext->m_pPrevious : m_pLastWaypoint) = pWaypoint;
    (pAfter ? pAfter->m_pNext : m_pFirstWaypoint) = pWaypoint;
    if (bSelect)
        SetSelected(pWaypoint);
}

void CMission::RemoveWaypoint(CWaypoint* pWaypoint)
{
    (pWaypoint->m_pPrevious ? pWaypoint->m_pPrevious->m_pNext : m_pFirstWaypoint) = pWaypoint->m_pNext;
    (pWaypoint->m_pNext ? pWaypoint->m_pNext->m_pPrevious : m_pLastWaypoint) = pWaypoint->m_pPrevious;
    pWaypoint->m_pPrevious = pWaypoint->m_pNext = nullptr;
    // The samples name their legs' waypoints; none may outlive one until
    // the route is rebuilt.
    m_Samples.clear();
}

CWaypoint* CMission::GetWaypoint(int n) const
{
    CWaypoint* p = m_pFirstWaypoint;
    for (int i = 0; p && i < n; ++i)
        p = p->m_pNext;
    return p;
}

int CMission::GetWaypointCount() const
{
    int n = 0;
    for (const CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        ++n;
    return n;
}

int CMission::GetFormationType() const { return m_pFirstWaypoint ? m_pFirstWaypoint->m_nFormationType : -1; }

float CMission::GetFormationSpacing() const { return m_pFirstWaypoint ? m_pFirstWaypoint->m_fFormationSpacing : 0.0f; }

float CMission::GetLength() const
{
    if (!m_pLastWaypoint)
        return 0.0f;
    float length = m_pLastWaypoint->m_fDistance;
    if (IsLoop() && m_pFirstWaypoint != m_pLastWaypoint) {
        // The closing leg counts on the ground only.
        length += Distance2D(MatrixPosition(*m_pLastWaypoint->GetWorldMatrix()),
                             MatrixPosition(*m_pFirstWaypoint->GetWorldMatrix()));
    }
    return length;
}

float CMission::GetDuration() const
{
    constexpr float kStandardSpeed = 30.87f; // metres per second
    return CTerrain::GridToMeters(GetLength()) / kStandardSpeed;
}

void CMission::UpdateWaypointGeometry()
{
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext) {
        D3DXMatrixTranslation(p->GetWorldMatrix(), p->m_fXcoord, p->m_fYcoord, p->GroundZ());
        p->m_fDistance = 0.0f;
        if (p->m_pPrevious) {
            D3DXVECTOR3 step = MatrixPosition(*p->GetWorldMatrix()) - MatrixPosition(*p->m_pPrevious->GetWorldMatrix());
            p->m_fDistance = p->m_pPrevious->m_fDistance + D3DXVec3Length(&step);
        }
    }
    bool bWrap = IsLoop() && m_pFirstWaypoint != m_pLastWaypoint;
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext) {
        CWaypoint* pPrev = p->m_pPrevious ? p->m_pPrevious : (bWrap ? m_pLastWaypoint : nullptr);
        CWaypoint* pNext = p->m_pNext ? p->m_pNext : (bWrap ? m_pFirstWaypoint : nullptr);
        D3DXVECTOR3 prev(0, 0, 0), next(0, 0, 0);
        if (pPrev)
            prev = MatrixPosition(*pPrev->GetWorldMatrix());
        if (pNext)
            next = MatrixPosition(*pNext->GetWorldMatrix());
        D3DXMATRIX* m = p->GetWorldMatrix();
        D3DXVECTOR3 d = TravelDirection(pPrev ? &prev : nullptr, MatrixPosition(*m), pNext ? &next : nullptr);
        if (m_nType != kTypeCas)
            d.z = 0.0f;
        SetFrame(m, d, kUp);
        if (m_nType == kTypeCas)
            MatrixRotateLocalAxes(m, 0.0f, p->m_fRollAngle, 0.0f);
        p->RefreshPropertiesPagesIfStale();
    }
}

void CMission::RebuildSpline()
{
    UpdateWaypointGeometry();
    m_Samples.clear();
    float length = GetLength();
    // A length that is not finite comes from coordinates no terrain has.
    if (length > 0.0f && std::isfinite(length)) {
        ChooseStep(length);
        PlaceSamples(length);
        if (IsLoop())
            DropLoopTail();
        SetSampleFrames();
    }
    DeleteDeviceObjects();
    if (length > 0.0f && GetDevice())
        RestoreDeviceObjects(GetDevice());
}

void CMission::ChooseStep(float fLength)
{
    m_fStep = std::min(fLength / kSamplesPerShortRoute, 1.0f);
    m_fStep = std::max(m_fStep, fLength / kMaxSamples);
    m_Samples.resize(static_cast<size_t>(fLength / m_fStep) + 2);
}

void CMission::PlaceSamples(float fLength)
{
    struct Knot {
        CWaypoint* pWaypoint;
        float distance;
    };
    std::vector<Knot> knots;
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        knots.push_back({p, p->m_fDistance});
    if (IsLoop())
        knots.push_back({m_pFirstWaypoint, fLength});

    size_t k = 0;
    for (size_t j = 0; j < m_Samples.size(); ++j) {
        ROUTESAMPLE& sample = m_Samples[j];
        float d = std::min(static_cast<float>(j) * m_fStep, fLength);
        while (k + 2 < knots.size() && d > knots[k + 1].distance)
            ++k;
        const Knot& from = knots[k];
        const Knot& to = knots[std::min(k + 1, knots.size() - 1)];
        float t = std::clamp(SpanFraction(d, from.distance, to.distance), 0.0f, 1.0f);
        D3DXVECTOR3 position = SamplePosition(from.pWaypoint, to.pWaypoint, t);
        D3DXMatrixTranslation(&sample.matrix, position.x, position.y, position.z);
        sample.distance = d;
        sample.pLegStart = from.pWaypoint;
        sample.pLegEnd = to.pWaypoint;
    }
}

D3DXVECTOR3 CMission::SamplePosition(CWaypoint* pStart, CWaypoint* pEnd, float t) const
{
    const D3DXMATRIX* from = pStart->GetWorldMatrix();
    const D3DXMATRIX* to = pEnd->GetWorldMatrix();
    if (m_nType == kTypeCas) {
        D3DXVECTOR3 point;
        HermiteBetweenMatrices3D(&point, from, to, t);
        return point;
    }
    // On the ground a smooth curve; in height a straight blend, so the
    // route does not overshoot the waypoints' heights.
    D3DXVECTOR2 point;
    HermiteBetweenMatrices2D(&point, from, to, t);
    return D3DXVECTOR3(point.x, point.y, (1.0f - t) * from->_43 + t * to->_43);
}

void CMission::DropLoopTail()
{
    // The gap that closes the loop is at least one step.
    D3DXVECTOR3 first = MatrixPosition(m_Samples.front().matrix);
    while (m_Samples.size() >= 2 && Distance2D(MatrixPosition(m_Samples.back().matrix), first) < m_fStep)
        m_Samples.pop_back();
}

void CMission::SetSampleFrames()
{
    for (int j = 0; j < GetSampleCount(); ++j)
        SetSampleFrame(j);
}

void CMission::SetSampleFrame(int j)
{
    const int count = GetSampleCount();
    const bool bLoop = IsLoop();
    D3DXVECTOR3 here = MatrixPosition(m_Samples[j].matrix);
    D3DXVECTOR3 prev(0, 0, 0), next(0, 0, 0);
    bool bPrev = j > 0 || (bLoop && count > 1);
    bool bNext = j < count - 1 || (bLoop && count > 1);
    if (bPrev)
        prev = MatrixPosition(m_Samples[j > 0 ? j - 1 : count - 1].matrix);
    if (bNext)
        next = MatrixPosition(m_Samples[j < count - 1 ? j + 1 : 0].matrix);
    D3DXVECTOR3 d = TravelDirection(bPrev ? &prev : nullptr, here, bNext ? &next : nullptr);

    ROUTESAMPLE& sample = m_Samples[j];
    if (m_nType != kTypeCas) {
        d.z = 0.0f;
        SetFrame(&sample.matrix, d, kUp);
        return;
    }
    // The waypoints' banking blends along the leg.
    float u = SpanFraction(sample.distance, sample.pLegStart->m_fDistance, sample.pLegEnd->m_fDistance);
    if (sample.pLegEnd == m_pFirstWaypoint && sample.pLegStart != m_pFirstWaypoint)
        u = SpanFraction(sample.distance, sample.pLegStart->m_fDistance, GetLength()); // the closing leg
    D3DXVECTOR3 up = (1.0f - u) * MatrixRow(*sample.pLegStart->GetWorldMatrix(), 2) +
                     u * MatrixRow(*sample.pLegEnd->GetWorldMatrix(), 2);
    SetFrame(&sample.matrix, d, up);
}
