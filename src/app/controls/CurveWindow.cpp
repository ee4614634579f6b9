/*
 * Draws a curve through control points and lets the mouse move them vertically. The widget
 * forwards its events to the curve object, which works on its own copy of the points. Painting
 * also computes the hit squares that the next press is tested against, and moves the marker to a
 * held point. A press selects a point, moves change its y value, and the release clears the
 * selection; press and release also switch the selected vehicle's preview on and off.
 */
#include "app/controls/CurveWindow.h"

#include "platform/win/Window.h"
#include "scene/math/MathUtil.h"
#include "scene/objects/GameObject.h"
#include "vehicles/Vehicle.h"

#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr std::size_t kMaxNameLength = 259;
const QColor kDisabledColor(192, 192, 192);

// The bordered window: its client area, inside the border, is the curve's.
class CurveWindowWidget : public QFrame {
public:
    CurveWindowWidget(QWidget* pParent, CCurveWindow* pCurve) : QFrame(pParent), m_pCurve(pCurve)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setWindowTitle("CurveWindow");
        setCursor(Qt::ArrowCursor);
    }
    // The curve object deletes itself in this call, so m_pCurve must not be used after it.
    ~CurveWindowWidget() override { m_pCurve->OnDestroy(); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt keeps sending the mouse here until the release.
        if (event->button() == Qt::LeftButton)
            m_pCurve->OnLButtonDown(ClientX(event), ClientY(event));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pCurve->OnLButtonUp();
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_pCurve->OnMouseMove(ClientX(event), ClientY(event)); }
    void paintEvent(QPaintEvent*) override
    {
        const QRect client = contentsRect();
        // Drawn off-screen and copied in one block while a point moves.
        QImage image(client.size(), QImage::Format_RGB32);
        {
            QPainter offscreen(&image);
            m_pCurve->Paint(&offscreen, client.width(), client.height());
        }
        QPainter painter(this);
        painter.drawImage(client.topLeft(), image);
        drawFrame(&painter);
    }

private:
    // Client coordinates travel as signed 16-bit numbers.
    int ClientX(QMouseEvent* event) const
    {
        // With the one-pixel border contentsRect starts at 1, so widget x 21 becomes client x 20,
        // counted from the same origin as Paint's drawing.
        return static_cast<short>(static_cast<int>(event->position().x()) - contentsRect().left());
    }
    int ClientY(QMouseEvent* event) const
    {
        return static_cast<short>(static_cast<int>(event->position().y()) - contentsRect().top());
    }

    CCurveWindow* m_pCurve;
};

} // namespace

// A null name becomes an empty one, and a longer name is cut to kMaxNameLength characters.
CCurveWindow::CCurveWindow(HWND hPlaceholder, int bShowMarker, const char* pszName)
    : m_bShowMarker(bShowMarker), m_strName(std::string(pszName ? pszName : "").substr(0, kMaxNameLength))
{
    m_pPlaceholder = platform::WidgetFromHandle(hPlaceholder);
    m_pWindow = new CurveWindowWidget(m_pPlaceholder, this);
    m_pWindow->setGeometry(0, 0, m_pPlaceholder->width(), m_pPlaceholder->height());
    m_pWindow->show();
}

void CCurveWindow::OnDestroy() { delete this; }

HWND CCurveWindow::GetHwnd() const { return platform::HandleFromWidget(m_pWindow); }

void CCurveWindow::SetPoints(int nCount, const CURVEPOINT* pPoints, float fYMin, float fYMax)
{
    if (nCount < 2 || !pPoints)
        return;
    m_points.assign(pPoints, pPoints + nCount);
    // Paint indexes both vectors with the same i, so they must keep equal lengths. The squares
    // stay zero until the next paint fills them in.
    m_hitRects.assign(std::size_t(nCount), HitRect{0, 0, 0, 0});
    // The range comes from the first and last point, so the caller must pass the points in
    // ascending x.
    m_fXMin = m_points.front().x;
    m_fXMax = m_points.back().x;
    m_fYMin = fYMin;
    m_fYMax = fYMax;
    m_pWindow->update();
}

int CCurveWindow::GetPoints(CURVEPOINT* pOut, int nMax) const
{
    const int nCount = int(m_points.size());
    // A negative nMax is raised to 0 and copies nothing. The return value is the full count, so a
    // caller can tell that its buffer was too small.
    std::copy_n(m_points.begin(), std::max(0, std::min(nMax, nCount)), pOut);
    return nCount;
}

bool CCurveWindow::IsEnabled() const { return m_pPlaceholder->isEnabled(); }

int CCurveWindow::PixelX(float x, int nWidth) const
{
    if (!(m_fXMax > m_fXMin))
        return 5;
    // Five pixels stay free on either side: at width 110 and an x range of 0 to 1, x = 0.5 lands
    // on 5 + 50 = 55.
    return 5 + int((x - m_fXMin) / (m_fXMax - m_fXMin) * float(nWidth - 10));
}

int CCurveWindow::PixelY(float y, int nHeight) const
{
    if (m_fYMax == m_fYMin)
        return nHeight - 5;
    // Screen rows grow downward, hence the subtraction: at height 108 the minimum lies on row 103
    // and the maximum on row 3.
    return nHeight - 5 - int((y - m_fYMin) / (m_fYMax - m_fYMin) * float(nHeight - 8));
}

void CCurveWindow::Paint(QPainter* pPainter, int nWidth, int nHeight)
{
    const bool bEnabled = IsEnabled();
    pPainter->fillRect(0, 0, nWidth, nHeight, bEnabled ? QColor(Qt::white) : kDisabledColor);
    const int nCount = int(m_points.size());
    if (nCount >= 2) {
        pPainter->setPen(Qt::black);
        if (bEnabled)
            PaintCurve(pPainter, nWidth, nHeight);
        else
            pPainter->drawLine(0, nHeight / 2, nWidth, nHeight / 2);
        pPainter->setBrush(Qt::black);
        for (int i = 0; i < nCount; ++i) {
            const int px = PixelX(m_points[std::size_t(i)].x, nWidth);
            const int py = PixelY(m_points[std::size_t(i)].y, nHeight);
            HitRect& hit = m_hitRects[std::size_t(i)];
            // For px = 55 the square spans 47 to 63; the dot starts 5 pixels inside it and is 6
            // wide, 52 to 58, so it is centred on the point.
            hit = {px - kHitHalfSize, py - kHitHalfSize, px + kHitHalfSize, py + kHitHalfSize};
            if (bEnabled)
                pPainter->drawEllipse(QRect(hit.left + 5, hit.top + 5, 6, 6));
        }
        pPainter->setBrush(Qt::NoBrush);
    }
    if (m_bShowMarker && bEnabled) {
        // The held point's fraction is stored in m_fMarker itself, so the marker stays there after
        // the release until SetMarker moves it.
        if (m_bDragging)
            m_fMarker = m_fDragFraction;
        const int mx = int(5 + float(nWidth - 10) * m_fMarker);
        pPainter->setPen(Qt::red);
        pPainter->drawLine(mx, 0, mx, nHeight);
    }
}

void CCurveWindow::PaintCurve(QPainter* pPainter, int nWidth, int nHeight) const
{
    std::vector<D3DXVECTOR2> controls;
    controls.reserve(m_points.size());
    for (const CURVEPOINT& point : m_points)
        controls.emplace_back(point.x, point.y);
    const int nCount = int(controls.size());
    // One sample per pixel column between the margins: width 110 and an x range of 0 to 1 give a
    // step of 0.01.
    const float fStep = (m_fXMax - m_fXMin) / float(nWidth - 10);
    // A window too narrow for a step, or a curve without width, has no samples.
    if (!(fStep > 0))
        return;
    QPoint previous;
    bool bFirst = true;
    for (float x = m_fXMin; x < m_fXMax; x += fStep) {
        const QPoint sample(PixelX(x, nWidth), PixelY(HermiteCurveValue(x, nCount, controls.data()), nHeight));
        if (!bFirst)
            pPainter->drawLine(previous, sample);
        previous = sample;
        bFirst = false;
    }
}

void CCurveWindow::TellSelectedVehicle(int bOn, const char* pszName, float x) const
{
    // Only vehicles preview a curve; the terrain's profile curve may be
    // edited with any object selected.
    if (auto* pVehicle = dynamic_cast<CVehicle*>(CGameObject::GetSelected()))
        pVehicle->SetCurvePreview(bOn, pszName, x);
}

// Tests the squares of the last paint, edges included. Where squares overlap, the point with the
// lowest index wins.
void CCurveWindow::OnLButtonDown(int x, int y)
{
    const int nCount = int(m_hitRects.size());
    for (int i = 0; i < nCount; ++i) {
        const HitRect& hit = m_hitRects[std::size_t(i)];
        if (x < hit.left || x > hit.right || y < hit.top || y > hit.bottom)
            continue;
        m_nSelected = i;
        m_bDragging = 1;
        // The fraction comes from the index and not from x: the third of five points gives 2 / 4 =
        // 0.5. SetPoints takes no fewer than two points, so the divisor is at least 1.
        m_fDragFraction = float(i) / float(nCount - 1);
        TellSelectedVehicle(1, m_strName.c_str(), m_fDragFraction);
        return;
    }
}

void CCurveWindow::OnMouseMove(int, int y)
{
    // A press that missed the points leaves the selection at -1, and the moves that follow it end
    // here.
    if (m_nSelected < 0)
        return;
    const int h = m_pWindow->contentsRect().height();
    if (y < kDragMargin || y > h - kDragMargin)
        return;
    // Turns the row into a value, higher up being larger: at h = 132, row 65 gives (132 - 65 - 17)
    // / 100 = 0.5, halfway between the limits.
    m_points[std::size_t(m_nSelected)].y =
        m_fYMin + float(h - y - 17) / float(h - 32) * (m_fYMax - m_fYMin);
    m_pWindow->update();
}

// Runs on each left release, also when no point was held, so the preview may be switched off
// without having been on.
void CCurveWindow::OnLButtonUp()
{
    m_nSelected = -1;
    m_bDragging = 0;
    TellSelectedVehicle(0, "", 0);
}
