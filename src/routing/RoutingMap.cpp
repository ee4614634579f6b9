// The routing window's map: the view over the route network, the drawing
// of the scene, the crossings and the drawn route, and the mouse on it.
#include "routing/RoutingWindow.h"

#include "app/controls/InfoWindow.h"
#include "buildings/Building.h"
#include "editors/SceneSchema.h"
#include "routing/DijkstraNetwork.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The view leaves this share of the network's size free on each side.
constexpr float kMargin = 0.05f;
// The least span of ground the map shows, in grid units.
constexpr float kLeastSpan = 1.0f;
constexpr int kMapNameSize = 300;
// Where the rollover name goes from the mouse, and how near the bottom it
// may come before it goes above the mouse instead.
constexpr int kNameDx = -30;
constexpr int kNameBelow = 20;
constexpr int kNameAbove = -30;
constexpr int kBottomRoom = 20;
// Where the highlight goes when the mouse leaves: far from every crossing.
constexpr int kFarAway = -1000;

const QColor kDashColors[2] = {QColor(255, 0, 0), QColor(255, 255, 0)};

} // namespace

void DrawRouteDashes(QPainter* pPainter, const POINT& from, const POINT& to, float* pfPhase)
{
    const float dx = float(to.x - from.x), dy = float(to.y - from.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    const float period = float(CRoutingWindow::kDashLength);
    pPainter->save();
    float done = 0;
    while (done < length) {
        const float phase = std::fmod(*pfPhase, 2 * period);
        const int colour = phase < period ? 0 : 1;
        const float step = std::min(length - done, period - std::fmod(phase, period));
        const QPointF a(float(from.x) + dx * done / length, float(from.y) + dy * done / length);
        const QPointF b(float(from.x) + dx * (done + step) / length, float(from.y) + dy * (done + step) / length);
        pPainter->setPen(QPen(kDashColors[colour], CRoutingWindow::kDashWidth, Qt::SolidLine, Qt::FlatCap));
        pPainter->drawLine(a, b);
        done += step;
        *pfPhase += step;
    }
    pPainter->restore();
}

void CRoutingWindow::ComputeView(int nWidth, int nHeight)
{
    FRECT bounds;
    m_pNetwork->GetBounds(&bounds);
    // A network without extent (none yet, or one point) still gets a scale:
    // a zero one would put every street at an infinite pixel.
    const float width = std::max((bounds.right - bounds.left) * (1 + 2 * kMargin), kLeastSpan);
    const float height = std::max((bounds.bottom - bounds.top) * (1 + 2 * kMargin), kLeastSpan);
    const float cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
    if (nWidth < 1 || nHeight < 1)
        return;
    // The whole network shows, at one scale for both axes.
    m_fScale = width / height > float(nWidth) / float(nHeight) ? width / float(nWidth) : height / float(nHeight);
    const float halfW = float(nWidth) * m_fScale / 2, halfH = float(nHeight) * m_fScale / 2;
    m_View = FRECT{cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

POINT CRoutingWindow::ToPixel(const D3DXVECTOR2& v) const
{
    return POINT{LONG((v.x - m_View.left) / m_fScale), LONG((v.y - m_View.top) / m_fScale)};
}

void CRoutingWindow::PaintMap(QPainter* pPainter, int nWidth, int nHeight)
{
    if (nWidth < 1 || nHeight < 1)
        return;
    ComputeView(nWidth, nHeight);
    // Drawn off-screen first, so that the map never shows half done.
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        const int size[2] = {nWidth, nHeight};
        const float view[4] = {m_View.left, m_View.top, m_View.right, m_View.bottom};
        CGameObject::DrawAllOnMap(&painter, size, view);
        const RECT client{0, 0, nWidth, nHeight};
        m_pNetwork->DrawNodesOnMap(&painter, &client, &m_View);
        float phase = 0;
        for (const PATHSEGMENT& segment : m_Route) {
            D3DXVECTOR2 start, end;
            segment.GetEndPoints(&start, &end);
            DrawRouteDashes(&painter, ToPixel(start), ToPixel(end), &phase);
        }
    }
    pPainter->drawImage(0, 0, image);
}

void CRoutingWindow::Redraw()
{
    if (m_pMap)
        m_pMap->update();
}

void CRoutingWindow::OnMouseMove(int x, int y)
{
    // Qt tells of the leaving by itself; the flag keeps the program's order.
    m_bTracking = true;
    ShowRolloverName(x, y);
    const POINT at{x, y};
    if (m_pNetwork->UpdateHighlight(&at))
        Redraw();
}

void CRoutingWindow::ShowRolloverName(int x, int y)
{
    const D3DXVECTOR2 world(m_View.left + m_fScale * float(x), m_View.top + m_fScale * float(y));
    CGameObject* object = CStreet::FindAtPoint(&world);
    if (!object)
        object = CBuilding::FindAtPoint(&world);
    if (!object || !CSceneSchema::GetShowRolloverNames()) {
        m_pInfo->SetText(nullptr, 0, 0);
        return;
    }
    char name[kMapNameSize] = "";
    object->GetName(name, kMapNameSize);
    const int bottom = m_pMap->height();
    const int dy = y + kNameBelow > bottom - kBottomRoom ? kNameAbove : kNameBelow;
    m_pInfo->SetText(name, x + kNameDx, y + dy);
}

void CRoutingWindow::OnMouseLeave()
{
    m_bTracking = false;
    m_pInfo->SetText(nullptr, 0, 0);
    const POINT far{kFarAway, kFarAway};
    if (m_pNetwork->UpdateHighlight(&far))
        Redraw();
}

void CRoutingWindow::OnClick(int x, int y)
{
    const POINT at{x, y};
    if (!m_pNetwork->ClickNodeAt(&at))
        return;
    // A search that finds no way leaves the route as it was.
    if (m_pNetwork->SearchMarkedPath()) {
        std::vector<PATHSEGMENT> leg;
        if (m_pNetwork->GetPath(&leg) > 0) {
            m_Route.insert(m_Route.end(), leg.begin(), leg.end());
            PATHSEGMENT::SetCumulativeDistances(&m_Route);
        }
    }
    Redraw();
    UpdateButtons();
}
