/*
 * Draws the rows of a matrix as labelled axes and turns left-button drags into messages for a
 * notify window. The widget made in the constructor forwards mouse, paint and destruction to the
 * control, which holds the drag flag and the last mouse position. Each drag step is sent
 * synchronously, so whatever the receiver does to the matrix is done before the repaint is
 * requested.
 */
#include "app/controls/AxisControl.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "platform/win/ShownText.h"
#include "platform/win/Window.h"

#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

// The control's window: hands the mouse to the control and paints it.
class AxisControlWidget : public QWidget {
public:
    AxisControlWidget(QWidget* pParent, CAxisControl* pControl) : QWidget(pParent), m_pControl(pControl)
    {
        setWindowTitle("Axis Control");
        setCursor(Qt::ArrowCursor);
    }
    // The control deletes itself in this call, so m_pControl must not be used after it.
    ~AxisControlWidget() override { m_pControl->OnDestroy(); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt keeps sending the mouse to the pressed widget until the
        // release, so a release outside the control still ends the drag.
        if (event->button() == Qt::LeftButton)
            m_pControl->OnLButtonDown(Coordinate(event->position().x()), Coordinate(event->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pControl->OnLButtonUp();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_pControl->OnMouseMove(Coordinate(event->position().x()), Coordinate(event->position().y()));
    }
    void paintEvent(QPaintEvent*) override
    {
        // Drawn off-screen and copied in one block, so the axes never flicker.
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::white); // the window's background
        {
            QPainter offscreen(&image);
            m_pControl->Paint(&offscreen, width(), height());
        }
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }

private:
    // Client coordinates travel as signed 16-bit numbers.
    static int Coordinate(qreal value) { return static_cast<short>(static_cast<int>(value)); }

    CAxisControl* m_pControl;
};

const QColor kBackAxisColor(160, 160, 160);

} // namespace

CAxisControl::CAxisControl(HWND hPlaceholder, D3DXMATRIX* pMatrix, HWND hNotify, int nId)
    : m_pMatrix(pMatrix), m_hNotify(hNotify), m_nId(nId)
{
    QWidget* placeholder = platform::WidgetFromHandle(hPlaceholder);
    m_pWindow = new AxisControlWidget(placeholder, this);
    // The size is read once, so the placeholder must have its final size before the control is
    // made.
    m_pWindow->setGeometry(0, 0, placeholder->width(), placeholder->height());
    m_pWindow->show();
}

void CAxisControl::OnDestroy() { delete this; }

HWND CAxisControl::GetHwnd() const { return platform::HandleFromWidget(m_pWindow); }

void CAxisControl::SetMatrix(D3DXMATRIX* pMatrix)
{
    m_pMatrix = pMatrix;
    Redraw();
}

void CAxisControl::Redraw() { m_pWindow->update(); }

void CAxisControl::OnLButtonDown(int x, int y)
{
    m_bDragging = 1;
    m_nLastX = x;
    m_nLastY = y;
}

void CAxisControl::OnLButtonUp() { m_bDragging = 0; }

void CAxisControl::OnMouseMove(int x, int y)
{
    // Without mouse tracking Qt sends moves while any button is down; the flag limits turning to
    // the left one.
    if (!m_bDragging)
        return;
    // Ten pixels to the right give 10 * -0.01 = -0.1 radians. The struct lives on this stack
    // frame, which is why the message is sent and not posted.
    AXISDRAGINFO info{m_nId, m_pMatrix, float(x - m_nLastX) * kRadiansPerPixel,
                      float(y - m_nLastY) * kRadiansPerPixel};
    SendMessage(m_hNotify, WM_APP_AXIS_DRAG, 0, reinterpret_cast<LPARAM>(&info));
    // Moving the reference point makes the next message carry just the motion since this one, so
    // the receiver adds the steps up.
    m_nLastX = x;
    m_nLastY = y;
    Redraw();
}

void CAxisControl::Paint(QPainter* pPainter, int nWidth, int nHeight) const
{
    if (!m_pMatrix)
        return;
    pPainter->fillRect(0, 0, nWidth, nHeight, Qt::white);
    pPainter->setPen(Qt::black);
    pPainter->drawRect(0, 0, nWidth - 1, nHeight - 1);

    const int cx = nWidth / 2;
    const int cy = nHeight / 2;
    // Half the shorter side keeps the axes inside an oblong window: 100 by 80 gives m = 40, lines
    // of 28 pixels and labels centred 34 pixels out.
    const float m = float(std::min(cx, cy));
    const float fLength = 0.7f * m;
    const float fLabel = 0.85f * m;
    QFont font("MS Sans Serif");
    font.setPixelSize(15);
    font.setBold(true);
    pPainter->setFont(font);
    pPainter->setBackgroundMode(Qt::TransparentMode);

    static const char* const kLabels[3] = {"X", "Y", "Z"};
    for (int row = 0; row < 3; ++row) {
        // The row's x and z components become screen right and up, and y is the depth. For an
        // identity matrix X points right, Z points up and Y shrinks to the centre, where its label
        // stands.
        const float rx = m_pMatrix->m[row][0];
        const float ry = m_pMatrix->m[row][1];
        const float rz = m_pMatrix->m[row][2];
        // An axis pointing away from the viewer is greyed.
        pPainter->setPen(ry >= 0 ? QColor(Qt::black) : kBackAxisColor);
        pPainter->drawLine(cx, cy, cx + int(fLength * rx), cy - int(fLength * rz));
        const int lx = cx + int(fLabel * rx);
        const int ly = cy - int(fLabel * rz);
        pPainter->drawText(QRect(lx - 15, ly - 15, 30, 30), Qt::AlignCenter, platform::ShownText(kLabels[row]));
    }
}
