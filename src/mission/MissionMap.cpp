// Missions on the planner's map: each leg as a coloured line with a dotted
// black core, each waypoint as an arrowhead along the route (a decagon when
// hidden), and the planner's hit test against those symbols.
#include "mission/Mission.h"

#include "mission/Waypoint.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>

#include <cmath>

namespace {

// Colours as the planner shows them: the current mission's legs yellow, or
// light red where analysis found them covered; other missions blue.
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kLightRed(0xFF, 0x80, 0x80);
const QColor kBlue(0x40, 0x40, 0xC0);
const QColor kLightGreen(0x80, 0xFF, 0x80);
constexpr int kLegWidth = 3;
constexpr int kSymbolPenWidth = 5;
constexpr float kSymbolRadius = 6.0f;
constexpr float kSymbolInnerScale = 0.6f;
// Halfway between the arrowhead's tip at 6 pixels and its other corners at 6 * 0.6 = 3.6.
constexpr float kHitRadius = 4.8f;

// Other types, such as the communications orbit, stay off the map.
bool ShowsOnMap(int nType)
{
    return nType == CMission::kTypeUav || nType == CMission::kTypeCas || nType == CMission::kTypeConvoy;
}

// Reads the stored map pixels, so UpdateMapPixel must have run for both ends.
void DrawLeg(QPainter* pPainter, const CWaypoint* pFrom, const CWaypoint* pTo, const QColor& color)
{
    const POINT a = pFrom->GetMapPixel(), b = pTo->GetMapPixel();
    pPainter->setPen(QPen(color, kLegWidth, Qt::SolidLine, Qt::RoundCap));
    pPainter->drawLine(a.x, a.y, b.x, b.y);
    pPainter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    pPainter->drawLine(a.x, a.y, b.x, b.y);
}

} // namespace

// Missions are drawn in list order, so a later one covers an earlier one where they cross; the
// current mission gets no precedence.
void CMission::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    for (CMission* p = s_pFirstMission; p; p = p->m_pNextMission)
        p->DrawOnMap(pPainter, size, view);
}

void CMission::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    if (!ShowsOnMap(m_nType))
        return;
    UpdateWaypointGeometry();
    // All pixels are brought up to date before the first leg is drawn, since a leg also needs the
    // pixel of the waypoint after it.
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        p->UpdateMapPixel(size, view);
    pPainter->save();
    pPainter->setBrush(Qt::NoBrush);
    const bool bCurrent = this == s_pCurrentMission;
    auto legColor = [&](const CWaypoint* a, const CWaypoint* b) {
        if (!bCurrent)
            return kBlue;
        // The flag sits on waypoints, not on legs, so a leg takes the covered colour when both its
        // ends carry it.
        const bool bCovered = (a->GetFlags() & CWaypoint::kFlagCovered) && (b->GetFlags() & CWaypoint::kFlagCovered);
        return bCovered ? kLightRed : kYellow;
    };
    for (CWaypoint* p = m_pFirstWaypoint; p && p->m_pNext; p = p->m_pNext)
        DrawLeg(pPainter, p, p->m_pNext, legColor(p, p->m_pNext));
    // A single waypoint is both first and last, and would give a leg of no length.
    if (IsLoop() && m_pFirstWaypoint && m_pFirstWaypoint != m_pLastWaypoint)
        DrawLeg(pPainter, m_pLastWaypoint, m_pFirstWaypoint, legColor(m_pLastWaypoint, m_pFirstWaypoint));
    // Symbols come last so that they lie over the ends of the legs.
    for (CWaypoint* p = m_pFirstWaypoint; p; p = p->m_pNext)
        p->DrawMapSymbol(pPainter);
    pPainter->restore();
}

// The scale comes from the width alone and serves both axes, so the map is not stretched. With 800
// pixels showing x from 100 to 500 the scale is 2, and a waypoint at x = 150 lands on pixel 100.
// The view must have a width other than zero.
void CWaypoint::UpdateMapPixel(const int size[2], const float view[4])
{
    const float scale = float(size[0]) / (view[2] - view[0]);
    m_ptMap.x = int((m_fXcoord - view[0]) * scale);
    m_ptMap.y = int((m_fYcoord - view[1]) * scale);
}

void CWaypoint::DrawMapSymbol(QPainter* pPainter)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    // Direction of the matrix's x axis. It needs no flip for the screen, because UpdateMapPixel
    // does not flip y either.
    const float heading = std::atan2(m._12, m._11);
    const bool bVisible = IsVisible();
    const int n = bVisible ? 3 : 10;
    QPolygon polygon;
    for (int i = 0; i < n; ++i) {
        // Only the arrowhead's first corner gets the full radius, which makes it point along the
        // heading. At pixel (100, 50) with heading 0 the corners are (106, 50), (98, 53) and (98,
        // 46).
        const float k = (i == 0 && bVisible) ? 1.0f : kSymbolInnerScale;
        const float a = heading + 2.0f * D3DX_PI * float(i) / float(n);
        polygon << QPoint(int(float(m_ptMap.x) + kSymbolRadius * k * std::cos(a)),
                          int(float(m_ptMap.y) + kSymbolRadius * k * std::sin(a)));
    }
    // Selection wins over the mission's colours, and blue remains for waypoints of other missions.
    QColor color = kBlue;
    if (GetSelected() == this)
        color = kLightGreen;
    else if (m_pMission == CMission::GetCurrentMission())
        color = (m_dwFlags & kFlagCovered) ? kLightRed : kYellow;
    pPainter->save();
    pPainter->setBrush(Qt::NoBrush);
    pPainter->setPen(QPen(color, kSymbolPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pPainter->drawPolygon(polygon);
    pPainter->setPen(QPen(Qt::black, 1));
    pPainter->drawPolygon(polygon);
    pPainter->restore();
}

// Tests against the pixel that UpdateMapPixel last stored, so a changed view counts only after
// that has run again. Waypoints of a mission in use cannot be picked.
bool CWaypoint::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    if (!pPixel || m_pMission->IsInUse())
        return false;
    const float dx = float(pPixel->x - m_ptMap.x), dy = float(pPixel->y - m_ptMap.y);
    return std::sqrt(dx * dx + dy * dy) < kHitRadius;
}
