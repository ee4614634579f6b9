/*
 * Shows a range of bearings as a hatched pie over a compass rose and lets the user drag its two
 * ends. The angles live in the CPhotoOp object: painting reads them, and dragging writes them and
 * asks for a repaint. Painting also records where the two handles lie, and a mouse press is tested
 * against those rectangles, so hits follow the last painted picture. Angles are in radians, 0
 * pointing right and growing clockwise on the screen.
 */
#include "mission/AngleWindow.h"

#include "mission/PhotoOp.h"
#include "platform/math/Pi.h"

#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kHandleHalf = 4;
// Pixels between the pie's edge and the point a label is placed by.
constexpr float kLabelGap = 15.0f;
constexpr int kRoseSize = 128;

// The compass rose behind the pie: rings and the eight principal rays on a
// pale ground, north at the top.
const QImage& CompassRose()
{
    // Built on the first call and shared by every window after that.
    static const QImage rose = [] {
        QImage image(kRoseSize, kRoseSize, QImage::Format_RGB32);
        image.fill(QColor(236, 236, 228));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(kRoseSize / 2.0, kRoseSize / 2.0);
        painter.setPen(QPen(QColor(150, 150, 140), 1));
        for (double r : {20.0, 40.0, 56.0})
            painter.drawEllipse(centre, r, r);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kTwoPi / 8;
            // Even rays, the four main directions, reach past the outer ring at 56; the diagonals
            // stop at the middle one.
            const double length = i % 2 ? 40.0 : 60.0;
            painter.drawLine(centre, centre + QPointF(length * std::cos(a), length * std::sin(a)));
        }
        return image;
    }();
    return rose;
}

} // namespace

// Keeps the bare pointer and uses it at each paint, so the CPhotoOp must outlive the window.
CAngleWindow::CAngleWindow(CPhotoOp* pPhotoOp, QWidget* pParent) : QWidget(pParent), m_pPhotoOp(pPhotoOp)
{
    setObjectName("AngleWindow");
    setCursor(Qt::ArrowCursor);
}

float CAngleWindow::Radius() const { return 0.4f * float(std::min(width(), height())); }

QPoint CAngleWindow::PointAt(float fAngle) const
{
    // The same whole-number centre serves DrawPie and mouseMoveEvent; they must agree, or a
    // dragged handle would sit off the pointer's direction.
    const int cx = width() / 2, cy = height() / 2;
    const float r = Radius();
    return QPoint(int(float(cx) + r * std::cos(fAngle)), int(float(cy) + r * std::sin(fAngle)));
}

// Turns an angle from the right-hand axis into a compass bearing: 450 is the quarter turn to north
// plus a full turn that keeps the sum positive. Angle 0 gives 90; -1 radian gives -57 + 450 = 393,
// so 33.
int CAngleWindow::LabelDegrees(float fAngle) { return (int(fAngle * 360.0f / kTwoPi) + 450) % 360; }

void CAngleWindow::paintEvent(QPaintEvent*)
{
    // Drawn off screen and copied in one go; the rose covers the whole buffer, which starts out
    // uninitialised.
    QImage buffer(size(), QImage::Format_RGB32);
    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), CompassRose());
    const bool bWindow = (m_pPhotoOp->GetFlags() & CPhotoOp::kBearingWindow) != 0;
    const QColor color = bWindow ? QColor(255, 0, 0) : QColor(192, 192, 192);
    DrawPie(&painter, color);
    const QPoint start = PointAt(m_pPhotoOp->GetStartAngle()), end = PointAt(m_pPhotoOp->GetEndAngle());
    // A QRect made from two points includes both corners, so a handle is 9 pixels wide and high.
    m_rcStart = QRect(start - QPoint(kHandleHalf, kHandleHalf), start + QPoint(kHandleHalf, kHandleHalf));
    m_rcEnd = QRect(end - QPoint(kHandleHalf, kHandleHalf), end + QPoint(kHandleHalf, kHandleHalf));
    painter.setBrush(color);
    painter.drawEllipse(m_rcStart);
    painter.drawEllipse(m_rcEnd);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    DrawLabel(&painter, m_pPhotoOp->GetStartAngle());
    DrawLabel(&painter, m_pPhotoOp->GetEndAngle());
    // The painter must let go of the buffer before the buffer is drawn to the window.
    painter.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void CAngleWindow::DrawPie(QPainter* pPainter, const QColor& color)
{
    const int cx = width() / 2, cy = height() / 2, r = int(Radius());
    // On the screen y grows downward, so the bearings' counter-clockwise
    // turn from StartAngle to EndAngle runs clockwise as Qt counts angles:
    // the pie starts at -EndAngle and spans back to -StartAngle.
    float span = m_pPhotoOp->GetEndAngle() - m_pPhotoOp->GetStartAngle();
    // Brings the span into one turn when the range crosses the ±pi seam: from 3 to -3 is -6, which
    // becomes about 0.28.
    span -= kTwoPi * std::floor(span / kTwoPi);
    if (span <= 0.0f)
        span = kTwoPi; // the same two ends close the whole circle
    // Qt measures pie angles in sixteenths of a degree, so a quarter turn is 1440.
    const float toSixteenths = 16.0f * 360.0f / kTwoPi;
    pPainter->setPen(QPen(color, 1));
    pPainter->setBrush(QBrush(color, Qt::FDiagPattern));
    pPainter->drawPie(QRect(cx - r, cy - r, 2 * r, 2 * r), int(-m_pPhotoOp->GetEndAngle() * toSixteenths),
                      int(span * toSixteenths));
}

void CAngleWindow::DrawLabel(QPainter* pPainter, float fAngle)
{
    const float r = Radius() + kLabelGap;
    const QString text = QString::number(LabelDegrees(fAngle));
    const int x = int(float(width() / 2) + r * std::cos(fAngle));
    // Text is drawn from its baseline, so 4 pixels down roughly centres the digits on the point.
    const int y = int(float(height() / 2 + 4) + r * std::sin(fAngle));
    const int w = pPainter->fontMetrics().horizontalAdvance(text);
    pPainter->drawText(x - w / 2, y, text);
}

void CAngleWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !(m_pPhotoOp->GetFlags() & CPhotoOp::kBearingWindow))
        return;
    const QPoint at = event->position().toPoint();
    // The start handle is tested first and wins where the two overlap.
    if (m_rcStart.contains(at))
        m_bDraggingStart = true;
    else if (m_rcEnd.contains(at))
        m_bDraggingEnd = true;
    m_bDragging = m_bDraggingStart || m_bDraggingEnd;
    if (m_bDragging)
        grabMouse();
}

void CAngleWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const QPoint at = event->position().toPoint();
    // Only the direction from the centre counts, not the distance, and the result lies between -pi
    // and pi. Exactly on the centre it is 0.
    const float a = std::atan2(float(at.y() - height() / 2), float(at.x() - width() / 2));
    if (m_bDraggingStart)
        m_pPhotoOp->SetStartAngle(a);
    else
        m_pPhotoOp->SetEndAngle(a);
    update();
    m_pPhotoOp->UpdateFootprint();
}

void CAngleWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Another button let go during the drag leaves it going.
    if (event->button() != Qt::LeftButton || !m_bDragging)
        return;
    // Pairs with the grab made when the drag began.
    releaseMouse();
    m_bDragging = m_bDraggingStart = m_bDraggingEnd = false;
}
