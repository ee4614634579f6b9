/*
 * Paints the bar's icons at run time into transparent pixmaps, so no image files are loaded.
 * PhotoDialogIcon maps an id to a shape or a colour and leaves the drawing to Triangle or Light.
 */
#include "aircraft/PhotoDialogIcons.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

QIcon Triangle(int nSize, const QPolygonF& shape)
{
    QPixmap pixmap(nSize, nSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(shape);
    return QIcon(pixmap);
}

QIcon Light(QColor colour, bool bLit)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 40));
    // darker(400) divides the brightness by four, so a dark light keeps its hue: green 210 falls
    // to about 52.
    painter.setBrush(bLit ? colour : colour.darker(400));
    // The inset of 1.5 leaves room for the one pixel outline inside the 16 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (bLit) {
        // A highlight, so that lit reads as lit in grey too.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 160));
        painter.drawEllipse(QRectF(4, 4, 4, 4));
    }
    return QIcon(pixmap);
}

} // namespace

QIcon PhotoDialogIcon(int nResourceId)
{
    switch (nResourceId) {
    case 194: return Triangle(16, QPolygonF({{4, 2}, {13, 8}, {4, 14}}));
    case 195: return Triangle(16, QPolygonF({{12, 2}, {3, 8}, {12, 14}}));
    // y grows downwards, so a tip at y = 6 points down.
    case 326: return Triangle(7, QPolygonF({{0, 1}, {7, 1}, {3.5, 6}}));
    case 327: return Triangle(7, QPolygonF({{0, 6}, {7, 6}, {3.5, 1}}));
    case 465: return Light(QColor(0, 210, 0), true);
    case 466: return Light(QColor(230, 0, 0), true);
    case 467: return Light(QColor(240, 220, 0), true);
    case 472: return Light(QColor(0, 210, 0), false);
    case 473: return Light(QColor(230, 0, 0), false);
    case 474: return Light(QColor(240, 220, 0), false);
    // An unknown id gives a null icon, which draws nothing.
    default: return QIcon();
    }
}
