/*
 * Paints a small round lamp. SetRed stores the colour, counts the request even when the colour is
 * unchanged, and schedules the repaint.
 */
#include "aircraft/AircraftLamp.h"

#include <QPainter>

namespace {

constexpr int kLampSize = 14;

} // namespace

CAircraftLamp::CAircraftLamp(QWidget* pParent) : QWidget(pParent) { setFixedSize(kLampSize, kLampSize); }

void CAircraftLamp::SetRed(bool bRed)
{
    m_bRed = bRed;
    ++m_nPaintRequests;
    update();
}

void CAircraftLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(m_bRed ? Qt::red : Qt::green);
    // One pixel smaller, so that the rim is not cut off right and below.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}
