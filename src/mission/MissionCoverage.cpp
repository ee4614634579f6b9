// Coverage marks of mission analysis, and the preview's fading of the
// waypoints ahead.
#include "mission/Mission.h"

#include "mission/Waypoint.h"

#include <algorithm>

namespace {

// Longer routes than this many grid units get no coverage: the marks would
// not fit in memory, and no terrain is that large.
constexpr float kMaxCoverageLength = 64.0f * 1024.0f * 1024.0f;
constexpr float kFadeDistance = 100.0f;

} // namespace

void CMission::MarkCoverage(float fDistance, BYTE value)
{
    if (!(fDistance >= 0.0f))
        return;
    if (m_Coverage.empty()) {
        float length = GetLength();
        if (!(length >= 0.0f && length <= kMaxCoverageLength))
            return;
        m_Coverage.assign(static_cast<size_t>(length) + 1, 0);
    }
    if (fDistance < static_cast<float>(m_Coverage.size()))
        m_Coverage[static_cast<size_t>(fDistance)] = value;
}

BYTE CMission::GetCoverage(float fDistance) const
{
    if (!(fDistance >= 0.0f) || fDistance >= static_cast<float>(m_Coverage.size()))
        return 0;
    return m_Coverage[static_cast<size_t>(fDistance)];
}

void CMission::FlagCoveredLegs()
{
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        p->m_dwFlags &= ~CWaypoint::kFlagCovered;
    if (!m_pFirstWaypoint || !m_pFirstWaypoint->m_pNext)
        return;
    CWaypoint* pStart = m_pFirstWaypoint;
    CWaypoint* pEnd = pStart->m_pNext;
    // The closing leg of a loop is not examined.
    for (size_t i = 0; i < m_Coverage.size(); ++i) {
        while (static_cast<float>(i) > pEnd->m_fDistance) {
            pStart = pEnd;
            pEnd = pEnd->m_pNext;
            if (!pEnd)
                return;
        }
        if (m_Coverage[i]) {
            pStart->m_dwFlags |= CWaypoint::kFlagCovered;
            pEnd->m_dwFlags |= CWaypoint::kFlagCovered;
            i = std::max(i, static_cast<size_t>(pEnd->m_fDistance)); // the rest of this leg is done
        }
    }
}

bool CMission::ClearCoverage()
{
    if (m_Coverage.empty())
        return false;
    m_Coverage.clear();
    m_Coverage.shrink_to_fit();
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        p->m_dwFlags &= ~CWaypoint::kFlagCovered;
    return true;
}

void CMission::FadeWaypointsAhead(float s)
{
    if (m_Samples.empty())
        return;
    CWaypoint* p = m_Samples[SampleIndex(s + kFadeDistance)].pLegEnd;
    if (!p)
        p = m_pLastWaypoint;
    for (; p && p->m_fDistance > s; p = p->m_pPrevious)
        p->SetAlpha(std::min((p->m_fDistance - s) / kFadeDistance, 1.0f));
}
