// Streets on the 2-D maps: outlines on the mission planner's map, pieces in
// their threat colours on the routing window's and the scene schema's.
#include "routing/Street.h"

#include "mission/PhotoOp.h"

#include <QPainter>
#include <QPolygon>

namespace {

const QColor kSelectedOutline(0, 255, 0);
const QColor kOutline(64, 64, 64);
const QColor kPlainPieceColor(0, 0, 0);
const QColor kThreatPieceColor(255, 120, 120);
const QColor kPhotoOpPieceColor(160, 160, 50);

} // namespace

void CStreet::DrawAllOnMap(QPainter* pPainter, const int size[2], const int view[4])
{
    for (CStreet* p = s_pFirst; p; p = p->m_pNextStreet)
        p->DrawOutlineOnMap(pPainter, size, view);
}

// The pixel corners stay in m_MapCorners after the drawing. They are only as fresh as m_vCorners,
// which ComputeCorners fills.
void CStreet::DrawOutlineOnMap(QPainter* pPainter, const int size[2], const int view[4])
{
    // One scale for both axes; view is left, top, right, bottom.
    const float fScale = float(size[0]) / float(view[2] - view[0]);
    QPolygon polygon;
    for (int k = 0; k < 4; ++k) {
        // With a map 500 pixels wide showing x from 100 to 350 the scale is 2, so a corner at 130
        // lands on pixel 60.
        m_MapCorners[k].x = LONG((m_vCorners[k].x - float(view[0])) * fScale);
        m_MapCorners[k].y = LONG((m_vCorners[k].y - float(view[1])) * fScale);
        polygon << QPoint(int(m_MapCorners[k].x), int(m_MapCorners[k].y));
    }
    pPainter->save();
    pPainter->setPen(QPen(GetSelected() == this ? kSelectedOutline : kOutline, 1));
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawPolygon(polygon);
    pPainter->restore();
}

// Works from the pieces instead of the stored corners, so it shows nothing until CutSubMeshes has
// run. Each axis has its own scale, so a view of another shape than the window is stretched.
void CStreet::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    float c, s;
    GetHeading(&c, &s);
    const float h = m_fWidth / 2;
    const float sx = float(size[0]) / (view[2] - view[0]), sy = float(size[1]) / (view[3] - view[1]);
    pPainter->save();
    for (const SUBMESH& piece : m_SubMeshes) {
        // The other street draws this crossing; painting it here too could cover that street's
        // colour.
        if (piece.dwFlags & SUBMESH_HIDDEN)
            continue;
        // Listed round the rectangle, so the polygon does not cross itself.
        const float local[4][2] = {{piece.fStart, -h}, {piece.fEnd, -h}, {piece.fEnd, h}, {piece.fStart, h}};
        QPolygon polygon;
        for (const auto& corner : local) {
            const float x = m_vStart.x + corner[0] * c - corner[1] * s;
            const float y = m_vStart.y + corner[0] * s + corner[1] * c;
            polygon << QPoint(int((x - view[0]) * sx), int((y - view[1]) * sy));
        }
        QColor color = kPlainPieceColor;
        if (piece.pPhotoOp)
            color = piece.pPhotoOp->IsRedFlagged() ? kThreatPieceColor : kPhotoOpPieceColor;
        // The pen takes the fill's colour, so neighbouring pieces show no outline between them.
        pPainter->setPen(QPen(color, 1));
        pPainter->setBrush(color);
        pPainter->drawPolygon(polygon);
    }
    pPainter->restore();
}
