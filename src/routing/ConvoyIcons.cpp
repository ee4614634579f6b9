/*
 * Paints the pictures with QPainter on transparent pixmaps and wraps them as icons or a cursor.
 * Nothing is cached, so each request paints anew.
 */
#include "routing/ConvoyIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace convoyicons {

namespace {

constexpr int kIconSize = 16;
constexpr int kCursorSize = 32;
constexpr int kHotSpot = 17;

QPixmap Blank(int nSize)
{
    QPixmap pixmap(nSize, nSize);
    // A new QPixmap starts with undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap RedCross()
{
    QPixmap pixmap = Blank(kIconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    // The round caps reach 1.5 pixels past the ends, which the 3-pixel margin leaves room for.
    painter.drawLine(3, 3, 12, 12);
    painter.drawLine(12, 3, 3, 12);
    return pixmap;
}

QPixmap BlueTurningArrow()
{
    QPixmap pixmap = Blank(kIconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 70, 220);
    // Up the left side, then round to the right, where the head points.
    QPainterPath shaft;
    shaft.moveTo(4, 15);
    shaft.lineTo(4, 8);
    shaft.quadTo(4, 4, 8, 4);
    shaft.lineTo(10, 4);
    painter.setPen(QPen(blue, 2.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(shaft);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // The head's base stands at x = 10, where the flat-capped shaft ends, and spans y = 0 to 8,
    // centred on the shaft's y = 4.
    painter.drawPolygon(QPolygonF({QPointF(10, 0), QPointF(15, 4), QPointF(10, 8)}));
    return pixmap;
}

QPixmap OpenHand()
{
    QPixmap pixmap = Blank(kCursorSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // Four fingers spread over the palm, and the thumb to the left.
    const int fingerTops[4] = {6, 3, 4, 7};
    // Fingers 4 wide start at x = 10, 14, 18 and 22, together as wide as the palm (10 to 26).
    // Their lower ends, at y = 17 to 21, lie below the palm's top at 14, so the palm, painted
    // afterwards, covers them.
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(10 + 4 * i, fingerTops[i], 4, 14), 2, 2);
    painter.drawRoundedRect(QRectF(10, 14, 16, 13), 4, 4);
    painter.save();
    // Rotation turns about the origin, so the origin first moves to the palm's left edge, where
    // the thumb joins.
    painter.translate(10, 21);
    painter.rotate(-40);
    painter.drawRoundedRect(QRectF(-9, -2, 10, 4.5), 2, 2);
    painter.restore();
    return pixmap;
}

} // namespace

QIcon LoadIcon(int nId)
{
    switch (nId) {
    case kClearPathIcon: return QIcon(RedCross());
    case kFollowPathIcon: return QIcon(BlueTurningArrow());
    default: return QIcon();
    }
}

QCursor MakeDragCursor() { return QCursor(OpenHand(), kHotSpot, kHotSpot); }

} // namespace convoyicons
