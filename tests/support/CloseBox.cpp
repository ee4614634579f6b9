#include "support/CloseBox.h"

#include <QColor>

#include <cstdlib>

namespace testsupport {

namespace {

// How far in from the bar's right end the search begins: the frame's border
// and the padding before the last button, both narrower than this.
constexpr int kRightMargin = 2;
// Wider than any button; the search ends there.
constexpr int kSearchWidth = 60;
// A pixel that far from the bar's own colour in its row belongs to a mark.
constexpr int kMarkDifference = 90;

int Difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Whether the column holds a mark: its middle half of rows compared with the
// bar's colour at the right end of the same row (the bar may be shaded from
// top to bottom).
bool HasMark(const QImage& bar, int x)
{
    const int background = bar.width() - 1 - kRightMargin;
    for (int y = bar.height() / 4; y < bar.height() * 3 / 4; ++y)
        if (Difference(bar.pixel(x, y), bar.pixel(background, y)) > kMarkDifference)
            return true;
    return false;
}

} // namespace

std::optional<std::pair<int, int>> FindCloseBox(const JourneyProgram& program, unsigned long window)
{
    const std::optional<JourneyRect> bar = program.TitleBar(window);
    if (!bar || bar->width <= kSearchWidth || bar->height < 4)
        return std::nullopt;
    const QImage picture = program.Screenshot(*bar);
    const int right = picture.width() - 1 - kRightMargin, left = picture.width() - kSearchWidth;
    int x = right;
    while (x >= left && !HasMark(picture, x))
        --x;
    if (x < left)
        return std::nullopt;
    const int markRight = x;
    // The mark ends where two clear columns follow.
    while (x >= left && (HasMark(picture, x) || (x > left && HasMark(picture, x - 1))))
        --x;
    return std::make_pair(bar->x + (x + 1 + markRight) / 2, bar->CentreY());
}

bool ClickCloseBox(JourneyProgram& program, unsigned long window)
{
    const std::optional<std::pair<int, int>> box = FindCloseBox(program, window);
    if (!box)
        return false;
    program.Click(box->first, box->second);
    return true;
}

} // namespace testsupport
