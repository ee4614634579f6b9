// mapgen SHAPE SCENE ROADS.bmp: the roads layer of a demo terrain's map:
// the scene's streets in black on white, one pixel a grid cell like the map
// semgen writes beside the terrain, which the planner ANDs the layer over.
#include "semgen/Shapes.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every "Street" element's Start, End and Width, in grid units.
QImage RoadsLayer(const std::string& scenePath, const semgen::ElevationGrid& grid)
{
    std::ifstream in(scenePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    QImage roads(grid.columns, grid.rows, QImage::Format_RGB32);
    roads.fill(Qt::white);
    QPainter painter(&roads);
    constexpr double scale = 1.0; // a pixel a grid unit
    const QRegularExpression street(
        "<Street[^>]*Start=\"([-0-9.]+),([-0-9.]+)\"[^>]*End=\"([-0-9.]+),([-0-9.]+)\"[^>]*Width=\"([-0-9.]+)\"");
    auto matches = street.globalMatch(QString::fromStdString(text.str()));
    while (matches.hasNext()) {
        const auto m = matches.next();
        const double width = std::max(1.0, m.captured(5).toDouble() * scale);
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(m.captured(1).toDouble() * scale, m.captured(2).toDouble() * scale),
                         QPointF(m.captured(3).toDouble() * scale, m.captured(4).toDouble() * scale));
    }
    return roads;
}

} // namespace

int main(int argc, char** argv)
{
    semgen::ElevationGrid grid;
    if (argc != 4 || !semgen::MakeShape(argv[1], &grid)) {
        std::fprintf(stderr, "Usage: mapgen SHAPE SCENE ROADS.bmp\n");
        return 2;
    }
    const std::string output = argv[3];
    if (!RoadsLayer(argv[2], grid).save(QString::fromStdString(output), "BMP")) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
