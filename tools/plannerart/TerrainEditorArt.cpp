/*
 * Paints the terrain editor's pictures in code with QPainter and returns them as QImages. Each
 * toolbar painter draws in a cell 16 units square with its origin at the top left, and kCells
 * decides which painter fills which cell. Strip turns that table into the toolbar image, while the
 * pan cursor and the slider icons are built on their own. TerrainEditorPictures joins each image
 * to the folder and number from which its file name is made.
 */
#include "plannerart/TerrainEditorArt.h"

#include "plannerart/Glyphs.h"

#include <QPainterPath>
#include <QPolygonF>

namespace plannerart {
namespace {

// Hill and ramp are filled with the same brown as the ground strip, so they merge with it; only
// the darker outline sets them apart.
const QColor kEarth(150, 110, 60);
const QColor kGroundLine(80, 60, 30);

// Back to the planner: its waypoint flag on a map sheet.
void EditMissions(QPainter& p)
{
    // Half-pixel coordinates put the centre of a one-pixel pen on pixel centres: this outline
    // covers columns 0 to 15 and rows 9 to 15 exactly. The sheet is painted first so that the flag
    // stands on it.
    p.setPen(kGrey);
    p.setBrush(QColor(235, 225, 190));
    p.drawRect(QRectF(0.5, 9.5, 15, 6));
    Flag(p, kGreen);
}

// Grey ramp stretched to black and white.
void MaxContrast(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    // Qt counts arc angles anticlockwise from three o'clock, so 90 starts at the top (8, 1.5) and
    // a sweep of 180 runs down the left side to (8, 14.5). Closing the path adds the vertical
    // diameter, which leaves the right half white.
    QPainterPath dark;
    dark.moveTo(8, 1.5);
    dark.arcTo(QRectF(1.5, 1.5, 13, 13), 90, 180);
    dark.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(dark);
}

// The ground under each tool, seen side on, so the tools read as terrain.
void Ground(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kEarth);
    p.drawRect(QRectF(0, 13, 16, 3));
}

void PointTool(QPainter& p)
{
    Ground(p);
    QPainterPath hill;
    // The hill's foot is at 13, the top edge of the ground strip. Both curves meet at (8, 4) with
    // control points at the same height, so the summit is rounded and has no kink.
    hill.moveTo(1, 13);
    hill.cubicTo(6, 13, 6, 4, 8, 4);
    hill.cubicTo(10, 4, 10, 13, 15, 13);
    p.setPen(kGroundLine);
    p.setBrush(kEarth);
    p.drawPath(hill);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 3), 2, 2);
}

void LineTool(QPainter& p)
{
    p.setPen(QPen(kEarth, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    // The dots come after the line and are 3.6 wide against its 3, so they cover its round ends.
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(2.5, 13.5), 1.8, 1.8);
    p.drawEllipse(QPointF(13.5, 2.5), 1.8, 1.8);
}

void RectangleTool(QPainter& p)
{
    p.setPen(QPen(kGroundLine, 1.2));
    p.setBrush(kEarth);
    p.drawRect(QRectF(2.5, 4.5, 11, 8));
}

void EllipseTool(QPainter& p)
{
    p.setPen(QPen(kGroundLine, 1.2));
    p.setBrush(kEarth);
    p.drawEllipse(QRectF(1.5, 3.5, 13, 10));
}

void CurvedArrow(QPainter& p, bool bForward)
{
    // Drawn pointing left (undo) and mirrored for redo.
    if (bForward) {
        // Qt applies the transform set last to the points first, so x becomes -x and then 16 - x:
        // the tip at 1 lands at 15. With the two calls swapped the arrow would fall outside the
        // cell. The mirroring is still set on return, so the caller must restore the painter
        // before it draws another cell.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bow;
    bow.moveTo(4, 6);
    bow.cubicTo(9, 1, 16, 4, 13, 12);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bow);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The head is filled after the bow and hides its blunt start at (4, 6).
    p.drawPolygon(QPolygonF({{1, 6}, {7, 2}, {7, 10}}));
}

void SprayTool(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kGrey);
    p.drawRect(QRectF(8.5, 6.5, 6, 9));
    p.drawRect(QRectF(10.5, 3.5, 2, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kEarth);
    const QPointF drops[] = {{2, 3}, {5, 2}, {3, 6}, {6, 5}, {1, 9}, {4, 9}, {7, 3}};
    for (const QPointF& drop : drops)
        p.drawEllipse(drop, 1, 1);
}

void BrushTool(QPainter& p)
{
    p.setPen(QPen(QColor(150, 90, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 2), QPointF(8, 8));
    p.setPen(kInk);
    p.setBrush(kGrey);
    p.drawPolygon(QPolygonF({{6.5, 7}, {9, 9.5}, {7.5, 11}, {5, 8.5}}));
    // Only the brush changes here, so the bristles keep the ink outline. They share the edge from
    // (5, 8.5) to (7.5, 11) with the metal band above.
    p.setBrush(kEarth);
    p.drawPolygon(QPolygonF({{5, 8.5}, {7.5, 11}, {4, 15}, {1, 15}, {1, 12}}));
}

void RampTool(QPainter& p)
{
    Ground(p);
    p.setPen(kGroundLine);
    p.setBrush(kEarth);
    p.drawPolygon(QPolygonF({{1, 13}, {15, 3}, {15, 13}}));
}

// In strip order: the editor's toolbar table names images by index.
const Painter kCells[kTerrainStripImages] = {
    EditMissions,                                   // 0 edit missions
    MaxContrast,                                    // 1 maximize contrast
    PointTool,                                      // 2 point tool
    LineTool,                                       // 3 line tool
    RectangleTool,                                  // 4 rectangle tool
    EllipseTool,                                    // 5 ellipse tool
    [](QPainter& p) { CurvedArrow(p, false); },     // 6 undo
    [](QPainter& p) { CurvedArrow(p, true); },      // 7 redo
    [](QPainter& p) { Lens(p, 1); },                // 8 zoom in
    [](QPainter& p) { Lens(p, -1); },               // 9 zoom out
    Folder,                                         // 10 open bitmap
    SprayTool,                                      // 11 spray
    BrushTool,                                      // 12 brush
    RampTool,                                       // 13 ramp
};

} // namespace

// The table is sized by the same constant: an entry too many does not compile, but a missing one
// would leave an empty painter in the last cell.
QImage TerrainToolbarStrip() { return Strip(kCells, kTerrainStripImages); }

QImage PanCursor()
{
    QImage cursor(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn.
    cursor.fill(Qt::transparent);
    QPainter p(&cursor);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin on the hot spot, the rotation below turns about it, and a tip 14 units away
    // stays between 2 and 30 of the 32 pixels.
    p.translate(kPanCursorHotSpot, kPanCursorHotSpot);
    // Four arrows out of the hot spot: the view follows the hand every way.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // One upward arrow is drawn four times; the quarter turns add up to 360 degrees, so the
    // painter ends as it began.
    for (int quarter = 0; quarter < 4; ++quarter) {
        p.drawPolygon(QPolygonF({{-1.5, -2}, {-1.5, -9}, {-4.5, -9}, {0, -14}, {4.5, -9}, {1.5, -9}, {1.5, -2}}));
        p.rotate(90);
    }
    // The disc goes on last to cover the inner ends of the shafts, whose corners at (1.5, 2) lie
    // exactly 2.5 from the centre.
    p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
    return cursor;
}

QImage SliderIcon(bool bOpen)
{
    constexpr int kSize = 7;
    // The two triangles mirror each other about the middle of the icon: y becomes 7 - y, so base 6
    // and tip 1 turn into base 1 and tip 6.
    return TriangleIcon(kSize, bOpen ? QPolygonF({{0, 6}, {7, 6}, {3.5, 1}}) : QPolygonF({{0, 1}, {7, 1}, {3.5, 6}}));
}

std::vector<Picture> TerrainEditorPictures()
{
    return {{"bitmaps", 313, TerrainToolbarStrip()},
            {"cursors", 394, PanCursor()},
            {"icons", 326, SliderIcon(false)},
            {"icons", 327, SliderIcon(true)}};
}

} // namespace plannerart
