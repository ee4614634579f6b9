// A building moved and turned, picked by ray, and drawn on the 2-D maps.
#include "buildings/Building.h"

#include "buildings/BuildingPropertiesDialog.h"
#include "platform/win/Windows.h"
#include "scene/math/MathUtil.h"
#include "terrain/Terrain.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cfloat>
#include <cmath>

namespace {

// Planner-map icons are 32 pixels across, centred on the building.
constexpr int kIconHalf = 16;

} // namespace

// Writes only the translation row, so the heading is kept; the height is taken from the terrain
// under the new point. The bounds and photo-op matrices are refreshed last, once the matrix holds
// the new place.
void CBuilding::MoveTo(float x, float y)
{
    D3DXMATRIX& m = *GetWorldMatrix();
    m._41 = x;
    m._42 = y;
    m._43 = CTerrain::GetElevation(x, y);
    UpdateBounds();
    UpdatePhotoOpMatrices();
}

void CBuilding::RotateAndRaise(float fAngle, float)
{
    MatrixRotateWorldAxes(GetWorldMatrix(), 0, 0, fAngle);
    UpdateBounds();
    UpdatePhotoOpMatrices();
}

// Tests the ray against the building's box, which is centred in x and y and stands on local z = 0.
// A round building is picked by the same box. Returns the distance, or FLT_MAX on a miss.
float CBuilding::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    // Starts from the last face, so the variable holds a defined value whatever the test writes.
    int nFace = m_nLastPickedFace;
    const float fDistance = IntersectRayBox(-m_Desc.Xdim / 2, m_Desc.Xdim / 2, -m_Desc.Ydim / 2, m_Desc.Ydim / 2, 0,
                                            m_Desc.Zdim, pRayFrame, pRayDir, GetWorldMatrix(),
                                            GetReferencePointField(), &nFace);
    // A miss leaves the remembered face and the dialog's label as they were.
    if (fDistance != FLT_MAX) {
        m_nLastPickedFace = nFace;
        CBuildingPropertiesDialog::ShowFace(this, nFace);
    }
    return fDistance;
}

// Works in pixels against the icon centre stored by the last DrawOnPlannerMap, so the building
// must have been drawn in the current view first. An offset of (9, 12) is 15 pixels away and hits;
// (16, 0) is exactly 16 and misses.
bool CBuilding::HitTest(const POINT* pPixel, const D3DXVECTOR2*)
{
    const float dx = float(pPixel->x - m_ptMapIcon.x), dy = float(pPixel->y - m_ptMapIcon.y);
    return std::sqrt(dx * dx + dy * dy) < float(kIconHalf);
}

// Widens the caller's extent and never resets it, so the caller sets the starting values and can
// gather several buildings in one extent. A 20 by 10 footprint turned by 90 degrees at (100, 50)
// reaches from 95 to 105 in x and from 40 to 60 in y.
void CBuilding::GetMapExtent(float* pMinX, float* pMaxX, float* pMinY, float* pMaxY)
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float X = m_Desc.Xdim / 2, Y = m_Desc.Ydim / 2;
    const float corners[4][2] = {{-X, -Y}, {X, -Y}, {X, Y}, {-X, Y}};
    for (const auto& c : corners) {
        const float x = c[0] * m._11 + c[1] * m._21 + m._41;
        const float y = c[0] * m._12 + c[1] * m._22 + m._42;
        *pMinX = std::fmin(*pMinX, x);
        *pMaxX = std::fmax(*pMaxX, x);
        *pMinY = std::fmin(*pMinY, y);
        *pMaxY = std::fmax(*pMaxY, y);
    }
}

// The view holds min x, min y, max x, max y, and neither span may be zero. Each axis has its own
// scale: with a view from 0 to 1000 over 500 pixels, x = 250 lands on pixel 125.
void CBuilding::DrawOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    const D3DXMATRIX& m = *GetWorldMatrix();
    const float X = m_Desc.Xdim / 2, Y = m_Desc.Ydim / 2;
    const float corners[4][2] = {{-X, -Y}, {X, -Y}, {X, Y}, {-X, Y}};
    QPolygon polygon;
    for (const auto& c : corners) {
        const float x = c[0] * m._11 + c[1] * m._21 + m._41;
        const float y = c[0] * m._12 + c[1] * m._22 + m._42;
        polygon << QPoint(int((x - view[0]) * float(size[0]) / (view[2] - view[0])),
                          int((y - view[1]) * float(size[1]) / (view[3] - view[1])));
    }
    pPainter->save();
    pPainter->setPen(QPen(QColor(180, 180, 180), 1));
    pPainter->setBrush(m_Desc.Stories <= 1 ? QColor(50, 50, 120) : QColor(34, 34, 82));
    pPainter->drawPolygon(polygon);
    pPainter->restore();
}

void CBuilding::DrawAllOnMap(QPainter* pPainter, const int size[2], const float view[4])
{
    for (CBuilding* p = s_pHead; p; p = p->m_pNextBuilding)
        p->DrawOnPlannerMap(pPainter, size, view);
}

// Draws the footprint and icon, and stores their pixel positions in the building; HitTest relies
// on the stored icon centre.
void CBuilding::DrawOnPlannerMap(QPainter* pPainter, const int size[2], const float view[4])
{
    // One scale, taken from the width, serves both axes, so the footprint keeps its proportions.
    const float s = float(size[0]) / (view[2] - view[0]);
    const D3DXMATRIX& m = *GetWorldMatrix();
    m_ptMapIcon = POINT{LONG((m._41 - view[0]) * s), LONG((m._42 - view[1]) * s)};
    const float X = m_Desc.Xdim / 2, Y = m_Desc.Ydim / 2;
    const float corners[4][2] = {{-X, -Y}, {X, -Y}, {X, Y}, {-X, Y}};
    QPolygon polygon;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] * m._11 + corners[i][1] * m._21 + m._41;
        const float y = corners[i][0] * m._12 + corners[i][1] * m._22 + m._42;
        m_ptMapFootprint[i] = POINT{LONG((x - view[0]) * s), LONG((y - view[1]) * s)};
        polygon << QPoint(int(m_ptMapFootprint[i].x), int(m_ptMapFootprint[i].y));
    }
    const QColor color = GetSelected() == this ? QColor(0, 255, 0) : QColor(255, 255, 0);
    pPainter->save();
    pPainter->setBackgroundMode(Qt::TransparentMode);
    pPainter->setPen(QPen(color, 1));
    pPainter->setBrush(QBrush(color, Qt::FDiagPattern));
    pPainter->drawPolygon(polygon);
    pPainter->restore();
    // DrawIcon is given the corner, half an icon up and left of the centre.
    DrawIcon(pPainter, int(m_ptMapIcon.x) - kIconHalf, int(m_ptMapIcon.y) - kIconHalf,
             GetSelected() == this ? s_hSelectedIcon : s_hIcon);
}
