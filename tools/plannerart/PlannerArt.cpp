/*
 * Draws the planner's toolbar strip, zoom cursors and window icons with QPainter. The small glyph
 * functions work in the coordinates of one 16 by 16 cell, set the pen and brush they need and do
 * not put the old ones back. Strip moves the painter to each cell in turn and shields the cells
 * from one another, while WindowIcon enlarges a few of the same glyphs over a map sheet.
 * AllPictures runs everything and pairs each image with its folder and number.
 */
#include "plannerart/PlannerArt.h"

#include "plannerart/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <functional>

namespace plannerart {

// The lens is centred on (6, 6), and the handle starts at its lower right rim. The horizontal
// stroke is drawn for any sign; a positive one adds the vertical stroke that makes it a plus.
void Lens(QPainter& p, int sign)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kWhite);
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    if (sign > 0)
        p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

void Flag(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(4, 2, 4, 15);
    // Goes back to a thin pen, so the pennant's outline is finer than the pole.
    p.setPen(kInk);
    p.setBrush(colour);
    p.drawPolygon(QPolygon({{5, 2}, {14, 5}, {5, 8}}));
}

void Folder(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 6}, {15, 6}, {15, 14}, {1, 14}}));
}

QImage TriangleIcon(int size, const QPolygonF& triangle)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    // Clears the uninitialised pixels, so everything outside the triangle is transparent.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(triangle);
    return icon;
}

namespace {

void Arrow(QPainter& p)
{
    const QPolygon arrow({{3, 1}, {3, 13}, {6, 10}, {9, 15}, {11, 14}, {8, 9}, {12, 9}});
    p.setPen(kInk);
    p.setBrush(kWhite);
    p.drawPolygon(arrow);
}

void Eye(QPainter& p)
{
    QPainterPath eye;
    eye.moveTo(1, 8);
    // A quadratic curve goes only halfway to its control point, so the lids reach y = 4.5 and
    // 11.5, not 1 and 15. The iris, from 5.5 to 10.5, fits between them.
    eye.quadTo(8, 1, 15, 8);
    eye.quadTo(8, 15, 1, 8);
    p.setPen(kInk);
    p.setBrush(kWhite);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

void Cross(QPainter& p)
{
    p.setPen(QPen(kRed, 2.5));
    p.drawLine(3, 3, 13, 13);
    p.drawLine(13, 3, 3, 13);
}

void Page(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}));
}

void Disk(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kBlue);
    p.drawRect(2, 2, 12, 12);
    p.setBrush(kWhite);
    p.drawRect(4, 2, 8, 5);
    p.setBrush(kGrey);
    p.drawRect(5, 10, 6, 4);
}

void Roads(QPainter& p)
{
    // fillRect ignores the pen, so the two roads merge at the crossing without an outline.
    p.fillRect(0, 6, 16, 4, kInk);
    p.fillRect(6, 0, 4, 16, kInk);
    p.setPen(kYellow);
    p.drawLine(0, 8, 16, 8);
}

void Antenna(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(8, 6, 8, 15);
    p.drawLine(5, 15, 11, 15);
    p.setPen(kRed);
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree. The inner wave runs from 30 to 150 degrees and the
    // outer from 35 to 145, both centred on straight up.
    p.drawArc(QRect(4, 2, 8, 8), 30 * 16, 120 * 16);
    p.drawArc(QRect(1, 0, 14, 12), 35 * 16, 110 * 16);
}

void Target(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.drawEllipse(QPointF(8, 8), 2, 2);
    // The four hairs stop at the outer ring's inside and leave a gap round the small circle. Their
    // far ends lie on the cell's border, at 0 and 16.
    p.drawLine(8, 0, 8, 4);
    p.drawLine(8, 12, 8, 16);
    p.drawLine(0, 8, 4, 8);
    p.drawLine(12, 8, 16, 8);
}

void Cloud(QPainter& p)
{
    p.setPen(kGrey);
    p.setBrush(QColor(220, 220, 230));
    p.drawEllipse(QRectF(1, 6, 7, 7));
    p.drawEllipse(QRectF(4, 3, 8, 8));
    p.drawEllipse(QRectF(8, 6, 7, 7));
    p.setPen(Qt::NoPen);
    // Drawn last and without an outline, in the same fill, to hide the circles' outlines where
    // they cross and to close the gap between them.
    p.drawRect(QRectF(4, 8, 8, 5));
}

void Cube(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kGrey);
    // The three faces share the corner (10, 5). The top and side are the front's edges moved by
    // (4, -4), so a change to one corner must be made in each face that uses it.
    p.drawPolygon(QPolygon({{2, 5}, {10, 5}, {10, 14}, {2, 14}}));
    p.setBrush(kWhite);
    p.drawPolygon(QPolygon({{2, 5}, {6, 1}, {14, 1}, {10, 5}}));
    p.setBrush(QColor(100, 100, 100));
    p.drawPolygon(QPolygon({{10, 5}, {14, 1}, {14, 10}, {10, 14}}));
}

void Camera(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kGrey);
    p.drawRect(1, 5, 11, 8);
    p.drawPolygon(QPolygon({{12, 7}, {15, 5}, {15, 13}, {12, 11}}));
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(6, 9), 2, 2);
}

void Terrain(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygon({{0, 14}, {5, 5}, {8, 9}, {11, 3}, {16, 14}}));
}

void Street(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Widening from 4 pixels at the top to 12 at the bottom makes the street run away from the
    // viewer.
    p.drawPolygon(QPolygon({{6, 0}, {10, 0}, {14, 16}, {2, 16}}));
    p.setPen(kYellow);
    p.drawLine(8, 1, 8, 4);
    p.drawLine(8, 7, 8, 10);
    p.drawLine(8, 12, 8, 15);
}

void Follow(QPainter& p)
{
    p.setPen(QPen(kBlue, 2));
    p.drawLine(2, 13, 12, 3);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygon({{14, 1}, {8, 3}, {12, 7}}));
}

void Bomb(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(7, 10), 5, 5);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(10, 6, 13, 2);
    p.setPen(kYellow);
    p.drawPoint(14, 1);
}

void Building(QPainter& p, bool twin)
{
    p.setPen(kInk);
    p.setBrush(QColor(180, 150, 120));
    // The second block is drawn over the first and hides its lower right part, so the order
    // matters.
    p.drawRect(3, 3, 8, 12);
    if (twin)
        p.drawRect(6, 6, 8, 9);
    p.setPen(kBlue);
    // Three windows, at y = 5, 8 and 11, drawn after the blocks so that neither covers them.
    for (int y = 5; y < 14; y += 3)
        p.drawLine(5, y, 6, y);
}

void Tree(QPainter& p)
{
    // The trunk comes first, so the crown, which reaches down to y = 11, covers its top.
    p.fillRect(7, 10, 2, 6, QColor(120, 80, 40));
    p.setPen(kInk);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(8, 6), 6, 5);
}

void Figure(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8, 3), 2, 2);
    p.drawLine(8, 5, 8, 10);
    p.drawLine(4, 7, 12, 7);
    p.drawLine(8, 10, 5, 15);
    p.drawLine(8, 10, 11, 15);
}

void Bulb(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8, 6), 5, 5);
    p.setBrush(kGrey);
    p.drawRect(6, 11, 4, 4);
}

// In strip order: the planner's toolbar table names images by index.
const Painter kStrip[kStripImages] = {
    Arrow,                                   // 0 select
    [](QPainter& p) { Lens(p, 1); },         // 1 zoom in
    [](QPainter& p) { Lens(p, -1); },        // 2 zoom out
    Eye,                                     // 3 look
    [](QPainter& p) { Flag(p, kGreen); },    // 4 waypoint
    Cross,                                   // 5 delete
    Disk,                                    // 6 save
    Page,                                    // 7 new
    Roads,                                   // 8 show roads
    Antenna,                                 // 9 RF source
    [](QPainter& p) { Target(p, kBlue); },   // 10 mission location
    Cloud,                                   // 11 cloud
    Folder,                                  // 12 open
    Cube,                                    // 13 mesh
    Camera,                                  // 14 camera location
    Terrain,                                 // 15 edit terrain
    Street,                                  // 16 street
    Follow,                                  // 17 follow
    Bomb,                                    // 18 roadside bomb
    [](QPainter& p) { Building(p, false); }, // 19 building
    [](QPainter& p) { Target(p, kRed); },    // 20 photo-op
    [](QPainter& p) { Building(p, true); },  // 21 clone buildings
    Tree,                                    // 22 tree
    Figure,                                  // 23 animated mesh
    Bulb,                                    // 24 light
};

} // namespace

QImage Strip(const Painter* cells, int count)
{
    // The toolbar's buttons are grey: the strip's own grey stays unseen.
    QImage strip(count * kImageSize, kImageSize, QImage::Format_ARGB32);
    // QImage starts with undefined pixels, and no glyph fills its whole cell.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // Saving and restoring undoes the shift and clip, so each cell is placed from the strip's
        // left edge rather than from the cell before it. It also keeps a glyph's pen and brush
        // from reaching the next one.
        p.save();
        p.translate(i * kImageSize, 0);
        // Set after the shift, so it is in the cell's own coordinates. It cuts off strokes that
        // would spill into a neighbour, such as the target's hairs ending at 16.
        p.setClipRect(0, 0, kImageSize, kImageSize);
        // The array must hold at least count painters, and calling an empty std::function throws.
        cells[i](p);
        p.restore();
    }
    return strip;
}

// kStripImages has to match the table: with more entries than that the code does not compile, and
// with fewer the remaining painters are empty.
QImage ToolbarStrip() { return Strip(kStrip, kStripImages); }

QImage ZoomCursor(int id)
{
    QImage cursor(32, 32, QImage::Format_ARGB32);
    cursor.fill(Qt::transparent);
    QPainter p(&cursor);
    p.setRenderHint(QPainter::Antialiasing);
    // The lens's centre is the hot spot.
    p.setPen(QPen(Qt::black, 3));
    // The handle goes first, so the half-clear lens is painted over any part they share.
    p.drawLine(QPointF(10, 10), QPointF(17, 17));
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(kCursorHotSpot, kCursorHotSpot), 5.5, 5.5);
    p.setPen(QPen(id == 182 ? kRed : Qt::black, 1.5));
    // 182 gets a red cross and returns early. Every other number gets the horizontal stroke, and
    // 181 adds the vertical one to make a plus. The strokes run from 3 to 9, so they are centred
    // in the lens only while the hot spot is 6.
    if (id == 182) {
        p.drawLine(QPointF(3, 3), QPointF(9, 9));
        p.drawLine(QPointF(9, 3), QPointF(3, 9));
        return cursor;
    }
    p.drawLine(QPointF(3, kCursorHotSpot), QPointF(9, kCursorHotSpot));
    if (id == 181)
        p.drawLine(QPointF(kCursorHotSpot, 3), QPointF(kCursorHotSpot, 9));
    return cursor;
}

QImage WindowIcon(int id)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // A map sheet, with what the game mode is about drawn over it.
    p.setPen(kInk);
    p.setBrush(QColor(235, 225, 190));
    p.drawRect(2, 4, 27, 24);
    p.setPen(QPen(kGrey, 2));
    p.drawLine(2, 18, 29, 12);
    p.drawLine(12, 4, 18, 28);
    // Since the shift follows the scale, it is enlarged too: a glyph's x lands at 1.6 * (x + 2),
    // which takes the cell's 0 to 16 to 3.2 to 28.8. Pen widths grow by the same factor.
    p.scale(1.6, 1.6);
    p.translate(2, 2);
    // A flag for 336 and a figure for 597; any other number, 349 among them, gets the red target.
    if (id == 336)
        Flag(p, kRed);
    else if (id == 597)
        Figure(p);
    else
        Target(p, kRed);
    return icon;
}

// The number in each entry and the one passed to its drawing function must agree, because the
// functions choose the picture by it.
std::vector<Picture> AllPictures()
{
    return {
        {"bitmaps", 179, ToolbarStrip()}, {"cursors", 180, ZoomCursor(180)}, {"cursors", 181, ZoomCursor(181)},
        {"cursors", 182, ZoomCursor(182)}, {"icons", 336, WindowIcon(336)},  {"icons", 349, WindowIcon(349)},
        {"icons", 597, WindowIcon(597)},
    };
}

} // namespace plannerart
