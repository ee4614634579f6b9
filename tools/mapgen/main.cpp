// mapgen SHAPE SCENE MAP.bmp: the mission planner's map of a demo terrain and
// beside it its roads layer (MAPLines.bmp). The map is the terrain's own map
// image taken at every few samples, so that the planner's window, which fits
// the map, stays on the screen; the roads layer is the scene's streets in
// black on white at the same size, which the planner ANDs over the map.
#include "semgen/MapImage.h"
#include "semgen/Shapes.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kLargestMap = 512;

// Every stride-th sample of the grid, both ways.
semgen::ElevationGrid Sampled(semgen::ElevationGrid& grid, int stride)
{
    return semgen::MakeGrid((grid.columns - 1) / stride + 1, (grid.rows - 1) / stride + 1, grid.cellSize * float(stride),
                            [&grid, stride](int c, int r) { return float(grid.At(c * stride, r * stride)); });
}

// Every "Street" element's Start, End and Width, in grid units, drawn at
// scale pixels a grid unit.
QImage RoadsLayer(const std::string& scenePath, int width, int height, double scale)
{
    std::ifstream in(scenePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    QImage roads(width, height, QImage::Format_RGB32);
    roads.fill(Qt::white);
    QPainter painter(&roads);
    const QRegularExpression street(
        "<Street[^>]*Start=\"([-0-9.]+),([-0-9.]+)\"[^>]*End=\"([-0-9.]+),([-0-9.]+)\"[^>]*Width=\"([-0-9.]+)\"");
    auto matches = street.globalMatch(QString::fromStdString(text.str()));
    while (matches.hasNext()) {
        const auto m = matches.next();
        const double lineWidth = std::max(1.0, m.captured(5).toDouble() * scale);
        painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::FlatCap));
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
        std::fprintf(stderr, "Usage: mapgen SHAPE SCENE MAP.bmp\n");
        return 2;
    }
    const std::string output = argv[3];
    const std::string lines = output.substr(0, output.rfind('.')) + "Lines.bmp";
    const int stride = std::max(1, (std::max(grid.columns, grid.rows) + kLargestMap - 1) / kLargestMap);
    const semgen::ElevationGrid map = Sampled(grid, stride);
    if (!semgen::WriteMapImage(output, map) ||
        !RoadsLayer(argv[2], map.columns, map.rows, 1.0 / stride).save(QString::fromStdString(lines), "BMP")) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
