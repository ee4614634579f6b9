// mapgen SHAPE SCENE OUTPUT.bmp: the mission planner's map of a demo
// terrain, shaded from its heights, and beside it its roads layer
// (OUTPUTLines.bmp): the scene's streets in black on white, which the
// planner ANDs over the map.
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

constexpr int kMapSize = 512;

float Height(semgen::ElevationGrid& grid, int column, int row)
{
    return float(grid.At(std::clamp(column, 0, grid.columns - 1), std::clamp(row, 0, grid.rows - 1)));
}

// Greens in the low ground, browns higher up, lit from the upper left.
QImage ShadedMap(semgen::ElevationGrid& grid)
{
    float low = 1e9f, high = -1e9f;
    for (std::int16_t h : grid.samples) {
        low = std::min(low, float(h));
        high = std::max(high, float(h));
    }
    QImage map(kMapSize, kMapSize, QImage::Format_RGB32);
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const int c = x * grid.columns / kMapSize, r = y * grid.rows / kMapSize;
            const float dx = (Height(grid, c + 1, r) - Height(grid, c - 1, r)) / (2 * grid.cellSize);
            const float dy = (Height(grid, c, r + 1) - Height(grid, c, r - 1)) / (2 * grid.cellSize);
            const float light = std::clamp(0.75f - 0.6f * (dx + dy), 0.3f, 1.0f);
            const float t = high > low ? (Height(grid, c, r) - low) / (high - low) : 0.0f;
            const QColor base = QColor::fromRgbF(0.35f + 0.35f * t, 0.55f - 0.15f * t, 0.25f + 0.1f * t);
            map.setPixelColor(x, y, QColor::fromRgbF(base.redF() * light, base.greenF() * light, base.blueF() * light));
        }
    }
    return map;
}

// Every "Street" element's Start, End and Width, in grid units.
QImage RoadsLayer(const std::string& scenePath, const semgen::ElevationGrid& grid)
{
    std::ifstream in(scenePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    QImage roads(kMapSize, kMapSize, QImage::Format_RGB32);
    roads.fill(Qt::white);
    QPainter painter(&roads);
    const float scale = float(kMapSize) / float(grid.columns);
    const QRegularExpression street(
        "<Street[^>]*Start=\"([-0-9.]+),([-0-9.]+)\"[^>]*End=\"([-0-9.]+),([-0-9.]+)\"[^>]*Width=\"([-0-9.]+)\"");
    auto matches = street.globalMatch(QString::fromStdString(text.str()));
    while (matches.hasNext()) {
        const auto m = matches.next();
        const float width = std::max(1.0f, m.captured(5).toFloat() * scale);
        painter.setPen(QPen(Qt::black, double(width), Qt::SolidLine, Qt::FlatCap));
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
        std::fprintf(stderr, "Usage: mapgen SHAPE SCENE OUTPUT.bmp\n");
        return 2;
    }
    const std::string output = argv[3];
    const std::string lines = output.substr(0, output.rfind('.')) + "Lines.bmp";
    if (!ShadedMap(grid).save(QString::fromStdString(output), "BMP") ||
        !RoadsLayer(argv[2], grid).save(QString::fromStdString(lines), "BMP")) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
