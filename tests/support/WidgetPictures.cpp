/*
 * Judges drawings by counting pixels. The ink count takes an image's most common colour as its
 * ground and counts what stands out from it; the picture check grabs a button, cuts out the icon's
 * area and asks for enough ink there.
 */
#include "support/WidgetPictures.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHash>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

// Two passes: the first finds the ground colour, the second measures against it. An image of one
// colour, or an empty one, gives 0.
int InkPixels(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // The sum of the three channel differences must exceed this. On white, (235, 235, 235) differs
    // by exactly 60 and is no ink; (234, 235, 235) differs by 61 and is.
    constexpr int kClearDifference = 60;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int difference = std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                                   std::abs(qBlue(p) - qBlue(ground));
            ink += difference > kClearDifference ? 1 : 0;
        }
    return ink;
}

namespace {

// Whether the button draws its text: a tool button keeps its action's text
// for menus and tips but draws only its icon.
bool ShowsCaption(const QAbstractButton* button)
{
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
        return tool->toolButtonStyle() != Qt::ToolButtonIconOnly && !tool->text().isEmpty();
    return !button->text().isEmpty();
}

} // namespace

bool ShowsPicture(QAbstractButton* button)
{
    if (!button || button->icon().isNull() || ShowsCaption(button))
        return false;
    const QImage shot = button->grab().toImage();
    // The picture sits in the middle of the button; its frame stays out.
    const QSize icon = button->iconSize().boundedTo(shot.size());
    // A 16 x 16 icon in a 40 x 30 shot is cut out from (12, 7).
    const QRect middle(QPoint((shot.width() - icon.width()) / 2, (shot.height() - icon.height()) / 2), icon);
    constexpr int kLeastInk = 6;
    return InkPixels(shot.copy(middle)) >= kLeastInk;
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& passes)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += passes(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool TextFits(const QWidget* widget, const QString& text)
{
    // A text exactly as wide as the contents still fits; a null widget gives false.
    return widget && widget->fontMetrics().horizontalAdvance(text) <= widget->contentsRect().width();
}

} // namespace testsupport
