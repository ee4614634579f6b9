// Colours and small drawings that several of the editors' pictures share,
// each drawn into a 16 by 16 cell.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <functional>

namespace plannerart {

const QColor kInk(30, 30, 30);
const QColor kBlue(40, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 150, 60);
const QColor kYellow(230, 190, 40);
const QColor kGrey(140, 140, 140);
const QColor kWhite(255, 255, 255);

// A magnifying glass with a minus, or a plus for a positive sign.
void Lens(QPainter& p, int sign);
void Flag(QPainter& p, const QColor& colour);
void Folder(QPainter& p);

// A black triangle on a clear square icon of that size.
QImage TriangleIcon(int size, const QPolygonF& triangle);

using Painter = std::function<void(QPainter&)>;
// A toolbar's image strip: one 16 by 16 cell per painter, left to right.
QImage Strip(const Painter* cells, int count);

} // namespace plannerart
