/*
 * Judges screenshots from pixels sampled on a grid, not from every one. Two colours are compared
 * by the sum of their red, green and blue differences, on which both the changed share and the
 * mean build. Alpha matters to the changed share alone, which skips left-out pixels.
 */
#include "support/ScenePictures.h"

#include <cstdlib>
#include <set>

namespace testsupport {
namespace {

int ColourDistance(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
}

} // namespace

std::size_t ColoursIn(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16)
            colours.insert(picture.pixel(x, y) & 0xF0F0F0);
    // The mask keeps each channel's top four bits, so 0x12 and 0x1F count as one colour: slight
    // shading adds none.
    return colours.size();
}

bool ShowsAScene(const QImage& picture) { return ColoursIn(picture) > 8; }

bool PixelMoved(const QImage& a, const QImage& b, int x, int y) { return ColourDistance(a.pixel(x, y), b.pixel(x, y)) > 24; }

double ChangedShare(const QImage& a, const QImage& b)
{
    int changed = 0, all = 0;
    for (int y = 0; y < a.height() && y < b.height(); y += 4)
        for (int x = 0; x < a.width() && x < b.width(); x += 4) {
            if (IsLeftOut(a.pixel(x, y)) || IsLeftOut(b.pixel(x, y)))
                continue;
            changed += PixelMoved(a, b, x, y) ? 1 : 0;
            ++all;
        }
    return all ? double(changed) / all : 0.0;
}

double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3) {
            sum += ColourDistance(a.pixel(x, y), b.pixel(x, y));
            // Each distance sums three channels: black against white gives 765 / 3 = 255.
            count += 3;
        }
    return count ? sum / count : 255;
}

} // namespace testsupport
