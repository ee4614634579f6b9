// A flight's symbol on the planner's map: a small aircraft outline turned to
// the flight's heading, over its shadow, green while the flight is selected.
#include "aircraft/Flight.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>

#include <climits>

namespace {

// The outline in pixels, nose towards +x.
constexpr int kSymbolOutline[][2] = {{-14, 0}, {-13, 1},  {-13, 5},   {-12, 5},   {-11, 1},  {-2, 2},   {-3, 17},
                                     {-1, 17}, {2, 2},    {8, 2},     {10, 0},    {8, -2},   {2, -2},   {-1, -17},
                                     {-3, -17}, {-2, -2}, {-11, -1}, {-12, -5}, {-13, -5}, {-13, -1}};
// The shadow falls this many pixels down and to the right of the symbol.
constexpr int kShadowOffset = 2;

// Leaves its pen and brush set on the painter, so the caller has to save and restore the painter's
// state.
void DrawPolygon(QPainter* pPainter, const QPolygon& polygon, const QColor& color)
{
    pPainter->setPen(QPen(color, 1));
    pPainter->setBrush(QBrush(color));
    pPainter->drawPolygon(polygon);
}

} // namespace

void CFlight::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    for (CFlight* p = s_pHead; p; p = p->m_pNextFlight)
        p->DrawSymbol(pPainter, size, view);
}

void CFlight::DrawSymbol(QPainter* pPainter, const int size[2], const float view[4])
{
    const D3DXMATRIX& w = *GetWorldMatrix();
    // The scale comes from the width alone and serves both axes. With a map 800 pixels wide
    // showing x from 100 to 200 it is 8, so a flight at x = 150 lands on pixel 400.
    const float scale = static_cast<float>(size[0]) / (view[2] - view[0]);
    const int cx = static_cast<int>((w._41 - view[0]) * scale);
    const int cy = static_cast<int>((w._42 - view[1]) * scale);
    // The x and y of the flight's own x axis serve as cosine and sine. Heading along +y gives c =
    // 0 and s = 1, which turns the nose point (10, 0) into (0, 10).
    const float c = w._11, s = w._12;
    QPolygon shadow;
    // Starts inside out, so that the first point replaces all four sides and later points only
    // widen the box.
    m_rcHit = {INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
    for (const auto& point : kSymbolOutline) {
        const float px = static_cast<float>(point[0]), py = static_cast<float>(point[1]);
        const int x = static_cast<int>(px * c - py * s) + cx + kShadowOffset;
        const int y = static_cast<int>(px * s + py * c) + cy + kShadowOffset;
        shadow << QPoint(x, y);
        m_rcHit.left = x < m_rcHit.left ? x : m_rcHit.left;
        m_rcHit.top = y < m_rcHit.top ? y : m_rcHit.top;
        m_rcHit.right = x > m_rcHit.right ? x : m_rcHit.right;
        m_rcHit.bottom = y > m_rcHit.bottom ? y : m_rcHit.bottom;
    }
    pPainter->save();
    DrawPolygon(pPainter, shadow, Qt::black);
    const QColor color = GetSelected() == this ? QColor(0, 255, 0) : QColor(255, 255, 255);
    // The shadow's points already include the offset; taking it off again puts the symbol on its
    // true centre without turning the outline twice.
    DrawPolygon(pPainter, shadow.translated(-kShadowOffset, -kShadowOffset), color);
    pPainter->restore();
}

// Tests against the box left by the last DrawSymbol, so the pixel must be in that drawing's
// coordinates. A pixel exactly on an edge misses.
bool CFlight::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    return m_rcHit.left < pPixel->x && pPixel->x < m_rcHit.right && m_rcHit.top < pPixel->y &&
           pPixel->y < m_rcHit.bottom;
}
