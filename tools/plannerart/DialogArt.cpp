/*
 * Draws the dialogs' arrow icons on clear squares and lists them with their folder and number.
 * Each drawing function covers a pair of opposite directions by its flag, and DialogPictures calls
 * each one twice.
 */
#include "plannerart/DialogArt.h"

#include "plannerart/Glyphs.h"

#include <QPainterPath>
#include <QPolygonF>

namespace plannerart {
namespace {

QImage BlankIcon()
{
    QImage icon(kImageSize, kImageSize, QImage::Format_ARGB32);
    // A new QImage's pixels are uninitialised, so they must be cleared before drawing.
    icon.fill(Qt::transparent);
    return icon;
}

} // namespace

QImage NeighbourIcon(bool bNext)
{
    return TriangleIcon(kImageSize, bNext ? QPolygonF({{4, 2}, {13, 8}, {4, 14}}) : QPolygonF({{12, 2}, {3, 8}, {12, 14}}));
}

QImage TurnIcon(bool bBack)
{
    QImage icon = BlankIcon();
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn turning clockwise and mirrored for the way back.
    if (bBack) {
        // The scale applies to a point first and the shift second, so x lands at kImageSize - x.
        p.translate(kImageSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    // Without this move arcTo would draw a line from the origin to the arc's start. Qt counts
    // angles anticlockwise from the right, so -250 runs clockwise from 200 to -50 degrees, at the
    // lower right, under the arrowhead.
    arc.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 200);
    arc.arcTo(QRectF(2.5, 2.5, 11, 11), 200, -250);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({{9, 12.5}, {14.5, 10}, {14.5, 15.5}}));
    return icon;
}

std::vector<Picture> DialogPictures()
{
    return {{"icons", 194, NeighbourIcon(true)},
            {"icons", 195, NeighbourIcon(false)},
            {"icons", 268, TurnIcon(false)},
            {"icons", 269, TurnIcon(true)}};
}

} // namespace plannerart
