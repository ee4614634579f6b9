// The editor's view of the grid: the rectangle it shows, the height buffer
// behind the grey image, the transforms between window pixels and grid
// samples, scrolling, panning, zooming and painting.
#include "editors/TerrainEditor.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "editors/EditorInputCodes.h"
#include "editors/TerrainEditorWindow.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int Columns() { return CTerrain::GetDEMHeader() ? CTerrain::GetDEMHeader()->nColumns : 0; }
int Rows() { return CTerrain::GetDEMHeader() ? CTerrain::GetDEMHeader()->nRows : 0; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void RenderOneFrame() { SendMessage(CGameObject::GetMainWindow(), WM_APP_RENDER_FRAME, 0, 0); }

} // namespace

// Left and top count as inside, right and bottom as outside, so an empty rectangle holds no point.
// ScreenToGrid relies on this to keep zero out of its divisors.
bool CTerrainEditor::IsInView(int x, int y) const
{
    return x >= m_rcScreenView.left && x < m_rcScreenView.right && y >= m_rcScreenView.top &&
           y < m_rcScreenView.bottom;
}

// Scales the pixel's offset within the picture to the view's size, then adds the view's corner:
// pixel 100 of a 400-pixel picture over 200 columns starting at 100 gives 100 / 400 * 200 + 100 =
// 150. Outside the picture the outputs stay untouched, which lets Zoom preset a fallback.
bool CTerrainEditor::ScreenToGrid(int x, int y, float* pgx, float* pgy) const
{
    if (!IsInView(x, y))
        return false;
    const RECT& sv = m_rcScreenView;
    *pgx = float(x - sv.left) / float(Width(sv)) * float(Width(m_rcView)) + float(m_rcView.left);
    *pgy = float(y - sv.top) / float(Height(sv)) * float(Height(m_rcView)) + float(m_rcView.top);
    return true;
}

// Builds the rectangle around its centre, then shifts it back over the terrain at the same size:
// centre 10 and width 64 give left -22, which becomes 0 to 64. The heights are not read here; the
// callers do that next.
void CTerrainEditor::SetView(int cx, int cy, int w, int h)
{
    RECT view{cx - w / 2, cy - h / 2, 0, 0};
    view.right = view.left + w;
    view.bottom = view.top + h;
    if (view.left < 0) {
        view.left = 0;
        view.right = w;
    }
    if (view.top < 0) {
        view.top = 0;
        view.bottom = h;
    }
    if (view.right > Columns()) {
        view.right = Columns();
        view.left = Columns() - w;
    }
    if (view.bottom > Rows()) {
        view.bottom = Rows();
        view.top = Rows() - h;
    }
    m_rcView = view;
    if (m_pWindow) {
        // The maximum is the index of the last row, inclusive. With 1000 rows and 200 shown the
        // bar ends at 999 - 200 + 1 = 800, the greatest top that fits.
        m_pWindow->SetScrollBar(true, Rows() - 1, h, view.top);
        m_pWindow->SetScrollBar(false, Columns() - 1, w, view.left);
    }
}

void CTerrainEditor::ResizeHeightBuffer()
{
    if (Width(m_rcScreenView) < 1 || Height(m_rcScreenView) < 1 || Columns() < 1 || Rows() < 1)
        return;
    const float aspect = float(Width(m_rcScreenView)) / float(Height(m_rcScreenView));
    // From w * h = area and w / h = aspect follows h = sqrt(area / aspect): an area of 30000 in a
    // 300 by 100 picture gives h = 100 and w = 300.
    int h = std::max(1, int(std::sqrt(float(m_nViewArea) / aspect)));
    // Whole 32-bit words per pixel row.
    int w = (m_nViewArea / h) & ~3;
    if (w > Columns() || h > Rows()) {
        // The larger overshoot scales both sides, which keeps the shape: 400 by 100 on a terrain
        // of 200 by 200 gives s = 2 and so 200 by 50. Scaling can break the multiple of four,
        // hence the second mask.
        const float s = std::max(float(w) / float(Columns()), float(h) / float(Rows()));
        w = int(float(w) * (1.0f / s)) & ~3;
        h = int(float(h) * (1.0f / s));
    }
    w = std::max(w, 4);
    h = std::max(h, 1);
    // The buffer takes its new size before the read fills it, and RefreshHeightImage indexes it by
    // the view's width, so both must agree.
    m_pHeights.assign(std::size_t(w) * std::size_t(h), 0);
    m_Image = QImage(w, h, QImage::Format_Grayscale8);
    SetView((m_rcView.left + m_rcView.right) / 2, (m_rcView.top + m_rcView.bottom) / 2, w, h);
    CTerrain::ReadHeightRectangle(&m_rcView, m_pHeights.data());
    RefreshHeightImage();
}

void CTerrainEditor::LoadHeightField()
{
    const D3DXVECTOR2 p = CCamera::GetGroundLookPoint();
    SetView(int(p.x), int(p.y), Width(m_rcView), Height(m_rcView));
    if (!CTerrain::ReadHeightRectangle(&m_rcView, m_pHeights.data())) {
        MessageBox(nullptr, "Error reading height field", "CTerrainEditor::LoadHeightField()", MB_OK | MB_ICONERROR);
        return;
    }
    RefreshHeightImage();
}

void CTerrainEditor::RefreshHeightImage()
{
    const int w = Width(m_rcView), h = Height(m_rcView);
    if (m_Image.width() != w || m_Image.height() != h)
        m_Image = QImage(w, h, QImage::Format_Grayscale8);
    if (m_bMaxContrast) {
        std::int16_t low = 32767, high = -32768;
        for (std::int16_t value : m_pHeights) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
        m_nDisplayMin = low;
        m_nDisplayMax = high;
    } else if (m_pDemHeader) {
        m_nDisplayMin = m_pDemHeader->nMinElevation;
        m_nDisplayMax = m_pDemHeader->nMaxElevation;
    }
    const double span = double(m_nDisplayMax) - double(m_nDisplayMin);
    for (int i = 0; i < h; ++i) {
        uchar* row = m_Image.scanLine(i);
        for (int j = 0; j < w; ++j) {
            // A flat range has no finite scale: black.
            const double grey = span != 0 ? (double(m_pHeights[std::size_t(i * w + j)]) - m_nDisplayMin) * 255.0 / span : 0;
            // Without the clamp a sample outside the displayed range would wrap in the cast to a
            // byte. With 100 to 300 displayed, a sample of 150 gives 50 * 255 / 200 = 63.75, cut
            // to 63.
            row[j] = uchar(std::clamp(int(grey), 0, 255));
        }
    }
    if (m_pWindow)
        m_pWindow->update();
}

void CTerrainEditor::CenterCameraOnView()
{
    const D3DXVECTOR3 centre(float(m_rcView.left + m_rcView.right) / 2, float(m_rcView.top + m_rcView.bottom) / 2, 0);
    CCamera::GoHome(&centre);
}

// A factor above 1 magnifies by showing fewer samples: 2 halves the area, so each side shrinks by
// about 1.4. A point outside the picture zooms about the view's centre.
void CTerrainEditor::Zoom(int x, int y, float fFactor)
{
    if ((fFactor > 1 && m_nViewArea <= kMinViewArea) || (fFactor < 1 && m_nViewArea >= kMaxViewArea))
        return;
    float gx = float(m_rcView.left + m_rcView.right) / 2, gy = float(m_rcView.top + m_rcView.bottom) / 2;
    ScreenToGrid(x, y, &gx, &gy);
    m_nViewArea = int(float(m_nViewArea) / fFactor);
    // Just the centre of this tiny rectangle matters: ResizeHeightBuffer takes it as the middle of
    // the new view and works out the size itself.
    m_rcView = {int(gx) - 1, int(gy) - 1, int(gx) + 1, int(gy) + 1};
    ResizeHeightBuffer();
    CenterCameraOnView();
    SetCursorToGround(x, y);
}

int CTerrainEditor::ClampScroll(bool bVertical, int nPosition) const
{
    const int limit = bVertical ? Rows() - Height(m_rcView) : Columns() - Width(m_rcView);
    // A view larger than the terrain makes the limit negative, and std::clamp requires an upper
    // bound that is not below the lower one.
    return std::clamp(nPosition, 0, std::max(0, limit));
}

void CTerrainEditor::Scroll(bool bVertical, int nRequest, int nThumb)
{
    const int page = bVertical ? Height(m_rcView) : Width(m_rcView);
    const int size = bVertical ? Rows() : Columns();
    int p = bVertical ? m_rcView.top : m_rcView.left;
    switch (nRequest) {
    case kLineUp: p -= 1; break;
    case kLineDown: p += 1; break;
    case kPageUp: p -= page; break;
    case kPageDown: p += page; break;
    case kThumbPosition:
    case kThumbTrack: p = nThumb & 0xFFFF; break;
    case kTop: p = 0; break;
    case kBottom: p = size - page; break;
    default: break;
    }
    p = ClampScroll(bVertical, p);
    if (bVertical)
        ScrollTo(m_rcView.left, p);
    else
        ScrollTo(p, m_rcView.top);
}

// Takes the corner as given, so callers clamp it first. The size is kept, so the buffer still
// fits. The rectangle is set before the read, and the camera moves before the frame is rendered.
void CTerrainEditor::ScrollTo(int nLeft, int nTop)
{
    const int w = Width(m_rcView), h = Height(m_rcView);
    m_rcView = {nLeft, nTop, nLeft + w, nTop + h};
    if (m_pWindow) {
        m_pWindow->SetScrollBar(true, Rows() - 1, h, nTop);
        m_pWindow->SetScrollBar(false, Columns() - 1, w, nLeft);
    }
    CTerrain::ReadHeightRectangle(&m_rcView, m_pHeights.data());
    RefreshHeightImage();
    CenterCameraOnView();
    if (m_pWindow)
        m_pWindow->setFocus();
    RenderOneFrame();
}

void CTerrainEditor::OnMouseWheel(int nDelta)
{
    // The sign of the delta alone counts: each call moves a quarter of the view, 50 rows of 200.
    const int quarter = Height(m_rcView) / 4;
    ScrollTo(m_rcView.left, ClampScroll(true, nDelta > 0 ? m_rcView.top - quarter : m_rcView.top + quarter));
}

void CTerrainEditor::PanTo(int x, int y)
{
    // The view moves against the mouse by half its travel.
    const int dx = x - m_ptPanLast.x, dy = y - m_ptPanLast.y;
    // Dragging 10 pixels to the right moves the view 5 samples to the left. Travel is measured
    // from the previous call's point, not from where the pan began.
    ScrollTo(ClampScroll(false, m_rcView.left - dx / 2), ClampScroll(true, m_rcView.top - dy / 2));
    m_ptPanLast = {x, y};
}

void CTerrainEditor::Paint(QPainter* pPainter)
{
    if (Width(m_rcClient) <= 0 || Height(m_rcClient) <= 0)
        return;
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect view(m_rcScreenView.left, m_rcScreenView.top, Width(m_rcScreenView), Height(m_rcScreenView));
    pPainter->drawImage(view, m_Image);
    if (!m_bDragging)
        return;
    QPen pen(QColor(255, 255, 0), 1, Qt::DotLine);
    pPainter->setPen(pen);
    pPainter->setBackground(Qt::black);
    // The opaque background fills the gaps between the yellow dots with black, so the outline
    // shows on light and dark terrain alike.
    pPainter->setBackgroundMode(Qt::OpaqueMode);
    pPainter->setBrush(Qt::NoBrush);
    const QPoint a(m_ptDragStart.x, m_ptDragStart.y), b(m_ptDragEnd.x, m_ptDragEnd.y);
    const QRect spanned = QRect(a, b).normalized();
    if (m_nTool == kToolLine || m_nTool == kToolRamp)
        pPainter->drawLine(a, b);
    else if (m_nTool == kToolRectangle)
        pPainter->drawRect(spanned);
    else if (m_nTool == kToolEllipse)
        pPainter->drawEllipse(spanned);
}
