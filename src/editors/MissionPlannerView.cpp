// The planner's view: layout of the map area and the bars, the transform
// from bitmap to map area, painting, scrolling, centring and zooming, and
// the one conversion from client pixels to the world that every tool and
// the status bar share.
#include "editors/MissionPlanner.h"

#include "aircraft/Flight.h"
#include "app/controls/InfoWindow.h"
#include "app/services/Timer.h"
#include "buildings/Building.h"
#include "editors/EditorCursors.h"
#include "editors/EditorInputCodes.h"
#include "editors/PlannerWindow.h"
#include "editors/TerrainEditor.h"
#include "environment/Cloud.h"
#include "environment/Light.h"
#include "environment/Tree.h"
#include "mission/Mission.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"
#include "routing/RoadsideBomb.h"
#include "routing/Street.h"
#include "scene/animated/AnimatedMeshObject.h"
#include "scene/meshes/MeshObject.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPalette>

#include <algorithm>
#include <cstdio>

namespace {

// The yellow dotted outline of a street or building drag.
const QColor kDragColour(0xFF, 0xFF, 0x00);

} // namespace

// Divides the client area from the outside in: toolbar and status bar first, then scroll bars
// where the zoomed map does not fit, and the map area from what is left. The client size is stored
// so that Zoom can run the same layout again.
void CMissionPlanner::Layout(int nWidth, int nHeight)
{
    m_nClientWidth = nWidth;
    m_nClientHeight = nHeight;
    m_rcMap = {0, 0, nWidth, nHeight};
    m_nMapWidth = nWidth;
    m_nMapHeight = nHeight;
    // A window without area keeps its stored size and gets no bars or buffer.
    if (nWidth * nHeight == 0)
        return;
    // The terrain editor takes the whole client area, so the planner's own children are hidden and
    // the rest of the layout is skipped.
    if (IsTerrainEditorShown()) {
        m_pWindow->HideChildren();
        m_pTerrainEditor->Resize(nWidth, nHeight);
        return;
    }

    const int toolbar = m_pWindow->PlaceToolbar(nWidth);
    m_rcMap.top += toolbar;
    m_nMapHeight -= toolbar;
    m_nMapHeight -= m_pWindow->PlaceStatusBar(nWidth, nHeight);
    ShowToolName();

    const int bar = CPlannerWindow::ScrollBarThickness();
    const int destWidth = int(float(m_Map.width()) * m_fZoom);
    const int destHeight = int(float(m_Map.height()) * m_fZoom);
    // Each scroll bar takes room from the other axis and can make the other bar necessary. With an
    // area of 800 x 600, a bar of 16 and a zoomed map of 790 x 700, the width fits at first; the
    // vertical bar cuts it to 784, so the horizontal bar is needed too and the height drops to
    // 584.
    bool horizontal = m_nMapWidth < destWidth;
    if (horizontal)
        m_nMapHeight -= bar;
    const bool vertical = m_nMapHeight < destHeight;
    if (vertical) {
        m_nMapWidth -= bar;
        if (!horizontal && m_nMapWidth < destWidth) {
            horizontal = true;
            m_nMapHeight -= bar;
        }
    }
    // In a very small window the bars can take more than there is, and a negative size must not
    // reach the rectangles below.
    m_nMapWidth = std::max(0, m_nMapWidth);
    m_nMapHeight = std::max(0, m_nMapHeight);
    m_rcMap.right = m_rcMap.left + m_nMapWidth;
    m_rcMap.bottom = m_rcMap.top + m_nMapHeight;

    // Scroll bars count in bitmap pixels, not screen pixels: an area 800 wide at zoom 2 has a page
    // of 400.
    m_pWindow->PlaceScrollBar(false, horizontal, QRect(m_rcMap.left, m_rcMap.bottom, m_nMapWidth, bar),
                              m_Map.width(), int(float(m_nMapWidth) / m_fZoom), m_nScrollX);
    m_pWindow->PlaceScrollBar(true, vertical, QRect(m_rcMap.right, m_rcMap.top, bar, m_nMapHeight),
                              m_Map.height(), int(float(m_nMapHeight) / m_fZoom), m_nScrollY);
    m_pWindow->PlaceCorner(horizontal && vertical, QRect(m_rcMap.right, m_rcMap.bottom, bar, bar));
    // The buffer matches the map area pixel for pixel, so Paint can copy it without scaling.
    if (m_nMapWidth > 0 && m_nMapHeight > 0)
        m_BackBuffer = QImage(m_nMapWidth, m_nMapHeight, QImage::Format_RGB32);
    // Must come after the bars are placed, because it reads the scroll positions back from them.
    UpdateViewTransform();
    Repaint();
}

bool CMissionPlanner::IsBarShown(bool bVertical) const { return m_pWindow->IsScrollBarShown(bVertical); }

void CMissionPlanner::UpdateViewTransform()
{
    // Each axis alone: a map smaller than the area is centred, a larger one
    // fills the area from the bar's position.
    auto axis = [this](int nBitmap, int nArea, bool bVertical, int* pVisible, int* pDest, int* pOffset,
                       int* pScroll) {
        *pVisible = std::min(nBitmap, int(float(nArea) / m_fZoom));
        *pDest = int(float(nBitmap) * m_fZoom);
        *pOffset = (nArea - *pDest) / 2;
        *pScroll = 0;
        // A negative offset means that the zoomed map is larger than the area. For a bitmap of
        // 1000 and an area of 800, zoom 0.5 gives a size of 500 and an offset of 150 with no
        // scrolling; zoom 2 gives 2000 and -600, so the area is filled with 400 bitmap pixels from
        // the bar's position.
        if (*pOffset < 0) {
            *pScroll = m_pWindow->GetScrollPosition(bVertical);
            *pOffset = 0;
            *pDest = nArea;
        }
    };
    axis(m_Map.width(), m_nMapWidth, false, &m_nVisibleWidth, &m_nDestWidth, &m_nOffsetX, &m_nScrollX);
    axis(m_Map.height(), m_nMapHeight, true, &m_nVisibleHeight, &m_nDestHeight, &m_nOffsetY, &m_nScrollY);

    // The world rectangle in whole grid units; one scale serves both axes.
    const float s = m_Map.width() ? float(CTerrain::GetDEMcolumns()) / float(m_Map.width()) : 0.0f;
    // Here s is grid units per bitmap pixel and g grid units per screen pixel. With 500 columns on
    // a bitmap of 1000, s is 0.5; showing 400 of its pixels across 800 makes g 0.25. Zero widths
    // give 0 instead of a division by zero.
    const float g = m_nDestWidth ? s * float(m_nVisibleWidth) / float(m_nDestWidth) : 0.0f;
    // The rectangle spans the whole map area, margins included, so a centred map gives a negative
    // left edge. With the figures above and a scroll position of 100, it runs from 50 to 250.
    m_WorldRect[0] = int(s * float(m_nScrollX) - float(m_nOffsetX) * g);
    m_WorldRect[1] = int(s * float(m_nScrollY) - float(m_nOffsetY) * g);
    m_WorldRect[2] = m_WorldRect[0] + int(g * float(m_nMapWidth));
    m_WorldRect[3] = m_WorldRect[1] + int(g * float(m_nMapHeight));
}

// Everything is drawn into the back buffer and copied to the window in one go. With a null target
// only the buffer is brought up to date.
void CMissionPlanner::Paint(QPainter* pTarget)
{
    if (m_BackBuffer.isNull())
        return;
    UpdateViewTransform();
    QPainter painter(&m_BackBuffer);
    painter.fillRect(m_BackBuffer.rect(), m_pWindow->palette().color(QPalette::Button));
    const QRect source(m_nScrollX, m_nScrollY, m_nVisibleWidth, m_nVisibleHeight);
    const QRect dest(m_nOffsetX, m_nOffsetY, m_nDestWidth, m_nDestHeight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(dest, m_Map, source);
    if (!m_Roads.isNull() && m_bShowRoads) {
        // White leaves the map as it is: the roads layer is ANDed over it.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A bitwise AND needs the exact layer colours, so smoothing is off for this pass. The
        // normal mode has to be restored before the objects are drawn.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(dest, m_Roads, source);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    DrawObjects(&painter);
    DrawDragOutline(&painter);
    // Painting on the buffer has to end before the buffer itself is used as an image.
    painter.end();
    if (pTarget)
        pTarget->drawImage(m_rcMap.left, m_rcMap.top, m_BackBuffer);
    // Each paint, whatever caused it, puts off the next timed refresh.
    s_fNextRefreshTime = double(CGameObject::GetTime()) + 1.0;
}

// Later passes cover earlier ones, so streets lie at the bottom and the camera icon on top. The
// view is held both as floats and as the integer m_WorldRect because the classes take it in
// different forms.
void CMissionPlanner::DrawObjects(QPainter* pPainter)
{
    const int size[2] = {m_nMapWidth, m_nMapHeight};
    const float view[4] = {float(m_WorldRect[0]), float(m_WorldRect[1]), float(m_WorldRect[2]),
                           float(m_WorldRect[3])};
    // Each class once, in this order; the classes without a pass of their
    // own are drawn by type from the object list.
    auto drawType = [&](OBJECTTYPE type) {
        // Walks the whole object list once per call.
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (p->GetType() == type)
                p->DrawOnMap(pPainter, size, view);
    };
    CStreet::DrawAllOnMap(pPainter, size, m_WorldRect);
    CRoadsideBomb::DrawAllOnMap(pPainter, size, m_WorldRect);
    CCloud::DrawAllOnMap(pPainter, size, m_WorldRect);
    drawType(OBJTYPE_RFSOURCE);
    CBuilding::DrawAllOnMap(pPainter, size, view);
    CTree::DrawAllOnMap(pPainter, size, view);
    drawType(OBJTYPE_PHOTOOP);
    CMeshObject::DrawAllMapIcons(pPainter, size, view);
    CAnimatedMeshObject::DrawAllMapIcons(pPainter, m_nMapWidth, m_WorldRect);
    CLight::DrawAllOnMap(pPainter, size, view);
    drawType(OBJTYPE_PARTICLESYSTEM);
    // The missions' own pass: it leaves the orbits out.
    CMission::DrawAllOnMap(pPainter, size, view);
    if (s_bShowMissionLocation)
        CFlight::DrawAllOnMap(pPainter, size, view);
    if (s_bShowCameraLocation)
        CCamera::DrawMapIcon(pPainter, &m_nMapWidth, m_WorldRect);
}

void CMissionPlanner::DrawDragOutline(QPainter* pPainter)
{
    if (!m_bStreetDrag && !m_bBuildingDrag)
        return;
    pPainter->setPen(QPen(kDragColour, 1, Qt::DotLine));
    pPainter->setBackground(Qt::black);
    // The gaps between the yellow dots are filled with black, which keeps the line visible on
    // light and dark ground alike.
    pPainter->setBackgroundMode(Qt::OpaqueMode);
    // The drag points are client pixels, while the painter works from the corner of the map area.
    const QPoint a(m_ptDragStart.x - m_rcMap.left, m_ptDragStart.y - m_rcMap.top);
    const QPoint b(m_ptDragEnd.x - m_rcMap.left, m_ptDragEnd.y - m_rcMap.top);
    if (m_bStreetDrag) {
        pPainter->drawLine(a, b);
        return;
    }
    // A polyline does not close itself, so the first corner is repeated as the fifth point.
    const QPoint corners[5] = {a, QPoint(a.x(), b.y()), b, QPoint(b.x(), a.y()), a};
    pPainter->drawPolyline(corners, 5);
}

// Qt's repaint draws at once and does not wait for the event loop, so a drag shows each step.
// While the window is hidden the back buffer is still kept current.
void CMissionPlanner::Repaint()
{
    if (m_pWindow && m_pWindow->isVisible())
        m_pWindow->repaint(m_rcMap.left, m_rcMap.top, m_nMapWidth, m_nMapHeight);
    else
        Paint(nullptr);
}

// Takes off the area's corner and the centring offset, scales from the drawn to the visible size
// and adds the scroll position. With 400 pixels visible across 800, a scroll position of 100 and
// no offsets, x = 200 gives 200 / 800 * 400 + 100 = 200. The result may lie outside the bitmap, so
// callers check the range themselves.
D3DXVECTOR2 CMissionPlanner::ClientToBitmap(int x, int y) const
{
    // The same conversion for clicks, moves and the status bar, so a dragged
    // object lands where a click at that pixel puts one.
    const float bx = m_nDestWidth ? float(x - m_rcMap.left - m_nOffsetX) / float(m_nDestWidth) *
                                            float(m_nVisibleWidth) + float(m_nScrollX)
                                  : 0.0f;
    const float by = m_nDestHeight ? float(y - m_rcMap.top - m_nOffsetY) / float(m_nDestHeight) *
                                             float(m_nVisibleHeight) + float(m_nScrollY)
                                   : 0.0f;
    return D3DXVECTOR2(bx, by);
}

// The position within the bitmap is scaled to the elevation grid, so x and y are in grid units:
// bitmap x 200 of 1000 on 500 columns is 100. The lower bound of 1 avoids dividing by zero without
// a map.
D3DXVECTOR3 CMissionPlanner::ClientToWorld(int x, int y) const
{
    const D3DXVECTOR2 b = ClientToBitmap(x, y);
    const float wx = float(CTerrain::GetDEMcolumns()) * b.x / float(std::max(1, m_Map.width()));
    const float wy = float(CTerrain::GetDEMrows()) * b.y / float(std::max(1, m_Map.height()));
    return D3DXVECTOR3(wx, wy, CTerrain::GetElevation(wx, wy));
}

// The right and bottom edges are exclusive, and the margins around a centred map count as outside.
bool CMissionPlanner::IsOnMap(int x, int y) const
{
    const int left = m_rcMap.left + m_nOffsetX, top = m_rcMap.top + m_nOffsetY;
    return x >= left && x < left + m_nDestWidth && y >= top && y < top + m_nDestHeight;
}

// Positions are in bitmap pixels, so a line is one map pixel and a page is as much as the area
// shows at the current zoom.
void CMissionPlanner::Scroll(bool bVertical, int nRequest, int nThumb)
{
    const int area = bVertical ? m_nMapHeight : m_nMapWidth;
    const int page = int(float(area) / m_fZoom);
    int position = m_pWindow->GetScrollPosition(bVertical);
    switch (nRequest) {
    case kLineUp: position -= 1; break;
    case kLineDown: position += 1; break;
    case kPageUp: position -= page; break;
    case kPageDown: position += page; break;
    case kThumbTrack:
        // The simulation waits while the thumb is dragged.
        if (!m_bThumbPaused) {
            // Track requests repeat for as long as the thumb moves; the flag stops the timer once,
            // to be matched by the single start in kThumbPosition.
            m_bThumbPaused = true;
            CTimer::StopMaster();
        }
        position = nThumb;
        break;
    case kThumbPosition:
        if (m_bThumbPaused) {
            m_bThumbPaused = false;
            CTimer::StartMaster();
        }
        position = nThumb;
        break;
    case kTop: position = 0; break;
    case kBottom: position = bVertical ? m_Map.height() : m_Map.width(); break;
    // An unknown request leaves the position, the picture and the focus alone.
    default: return;
    }
    // The position goes to the bar first, since UpdateViewTransform takes the scroll offset from
    // there and not from this function.
    m_pWindow->SetScrollPosition(bVertical, position);
    UpdateViewTransform();
    Repaint();
    m_pWindow->setFocus();
}

// Only sets m_nScrollX and m_nScrollY. Layout must follow to hand them to the scroll bars, or the
// next UpdateViewTransform would replace them with the bars' old positions.
void CMissionPlanner::CentreOn(int nBitmapX, int nBitmapY)
{
    auto axis = [this](int nAt, int nBitmap, int nArea) {
        const int visible = std::min(nBitmap, int(float(nArea) / m_fZoom));
        if (visible >= nBitmap)
            return 0;
        // Centred where possible and held inside the bitmap. With 400 of 1000 pixels visible, 500
        // gives 300, 100 gives 0 and 900 gives 600.
        int left = nAt - visible / 2;
        const int right = nAt + visible / 2;
        if (left < 0)
            left = 0;
        else if (right > nBitmap)
            left = nBitmap - visible;
        return left;
    };
    m_nScrollX = axis(nBitmapX, m_Map.width(), m_nMapWidth);
    m_nScrollY = axis(nBitmapY, m_Map.height(), m_nMapHeight);
}

// True when less than the given fraction is visible on both axes. For a bitmap of 4096 x 4096 and
// a divisor of 256, that is fewer than 16 pixels each way.
bool CMissionPlanner::IsZoomInLimit(int nDivisor) const
{
    return m_nVisibleWidth < m_Map.width() / nDivisor && m_nVisibleHeight < m_Map.height() / nDivisor;
}

// The drawn map must be smaller than the area on both axes; an exact fit does not count yet.
bool CMissionPlanner::IsWholeImageShown() const
{
    return m_nDestWidth < m_nMapWidth && m_nDestHeight < m_nMapHeight;
}

void CMissionPlanner::Zoom(bool bIn, int x, int y)
{
    if (bIn ? IsZoomInLimit(256) : IsWholeImageShown()) {
        MessageBeep(MB_ICONHAND);
        return;
    }
    m_fZoom = bIn ? m_fZoom * 2.0f : m_fZoom / 2.0f;
    // The zoom has changed already, but ClientToBitmap still works with the sizes and offsets of
    // the old view, so it finds the map point that was under the click. CentreOn then uses the new
    // zoom, and Layout applies both.
    const D3DXVECTOR2 b = ClientToBitmap(x, y);
    CentreOn(int(b.x), int(b.y));
    Layout(m_nClientWidth, m_nClientHeight);
}

void CMissionPlanner::ShowToolName()
{
    const char* name = GetToolName(m_nTool);
    // A space stands in for a missing name.
    m_strStatus[0] = name ? name : " ";
    m_pWindow->SetStatusText(0, m_strStatus[0]);
}

void CMissionPlanner::ShowCoordinates(int x, int y)
{
    // During a drag the coordinates go on showing even when the pointer leaves the map.
    if (!IsOnMap(x, y) && !m_bDragging) {
        m_strStatus[1].clear();
        m_strStatus[2].clear();
    } else {
        const D3DXVECTOR3 w = ClientToWorld(x, y);
        char text[64];
        // Grid units become metres and then kilometres; %g drops trailing zeros, so 1500 metres
        // reads "X = 1.5 km".
        std::snprintf(text, sizeof text, "X = %g km", double(CTerrain::GridToMeters(w.x) / 1000.0f));
        m_strStatus[1] = text;
        std::snprintf(text, sizeof text, "Y = %g km", double(CTerrain::GridToMeters(w.y) / 1000.0f));
        m_strStatus[2] = text;
    }
    m_pWindow->SetStatusText(1, m_strStatus[1]);
    m_pWindow->SetStatusText(2, m_strStatus[2]);
}

// Part 0 is the tool name, 1 and 2 are the coordinates; any other number gives an empty string.
std::string CMissionPlanner::GetStatusText(int nPart) const
{
    return nPart >= 0 && nPart < 3 ? m_strStatus[nPart] : std::string();
}

void CMissionPlanner::ShowRolloverName(WPARAM buttons, int x, int y)
{
    // With a button down the label is left as it is; OnLButtonDown and OnRButtonDown clear it when
    // they act on the map.
    if (buttons & (MK_LBUTTON | MK_RBUTTON))
        return;
    char name[300] = "";
    CGameObject::GetNameAtMapPoint(x - m_rcMap.left, y - m_rcMap.top, name, sizeof name);
    // Set a little to the left and below, so the pointer does not cover the name.
    m_pRollover->SetText(name, x - 30, y + 20);
}

const char* CMissionPlanner::GetRolloverText() const { return m_pRollover->GetText(); }

void CMissionPlanner::OnMouseLeave()
{
    m_bTrackingLeave = false;
    m_pRollover->SetText("", 0, 0);
    // A drag can carry the pointer out of the window, and its coordinates stay on the status bar
    // meanwhile.
    if (m_bDragging)
        return;
    m_strStatus[1].clear();
    m_strStatus[2].clear();
    m_pWindow->SetStatusText(1, "");
    m_pWindow->SetStatusText(2, "");
}

// The shape depends on the drag state and the zoom as well as on the tool, so the mouse handlers
// call this again on each event.
void CMissionPlanner::SetToolCursor()
{
    using namespace editorcursor;
    switch (m_nTool) {
    case kToolSelect: m_pWindow->setCursor(m_bDragging ? Qt::SizeAllCursor : Qt::ArrowCursor); break;
    case kToolZoomIn: m_pWindow->setCursor(Load(IsZoomInLimit(16) ? kZoomLimit : kZoomIn)); break;
    case kToolZoomOut: m_pWindow->setCursor(Load(IsWholeImageShown() ? kZoomLimit : kZoomOut)); break;
    default: m_pWindow->setCursor(Qt::CrossCursor); break;
    }
}
