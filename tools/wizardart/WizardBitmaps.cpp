/*
 * Paints the wizard's step banners and the background of its graph, and pairs each image with its
 * resource id. Both painters draw text, so a QGuiApplication must exist before WizardBitmaps is
 * called.
 */
#include "wizardart/WizardBitmaps.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace wizardart {

namespace {

constexpr int kBannerWidth = 412;
constexpr int kBannerHeight = 48;
constexpr int kGraphWidth = 400;
constexpr int kGraphHeight = 200;

QImage Banner(const char* title)
{
    // The pixels start undefined; the gradient fill covers them all.
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    // The shade runs from dark on the left to light on the right, so the white title starts on the
    // dark end.
    QLinearGradient shade(0, 0, kBannerWidth, 0);
    shade.setColorAt(0, QColor(0x1E, 0x3A, 0x6E));
    shade.setColorAt(1, QColor(0x9F, 0xB8, 0xD8));
    painter.fillRect(image.rect(), shade);
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, unlike one in points, does not vary with the screen's resolution, so the
    // text keeps its proportion to the fixed banner.
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The width shrinks by the same 14 pixels as the left margin, which keeps the right edge at
    // 412.
    painter.drawText(QRect(14, 0, kBannerWidth - 14, kBannerHeight), Qt::AlignVCenter | Qt::AlignLeft, title);
    return image;
}

// Ten bands, level 10 at the top, alternating light and darker green.
QImage GraphBackground()
{
    QImage image(kGraphWidth, kGraphHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    painter.setFont(font);
    // The height must stay a multiple of ten: 200 / 10 gives bands of 20 pixels that fill the
    // image, while a remainder would leave undefined rows at the bottom.
    const int band = kGraphHeight / 10;
    for (int i = 0; i < 10; ++i) {
        const QRect rect(0, i * band, kGraphWidth, band);
        painter.fillRect(rect, i % 2 ? QColor(0xA8, 0xD8, 0xA0) : QColor(0xD4, 0xF0, 0xCC));
        painter.setPen(QColor(0x30, 0x60, 0x30));
        // Band 0 at the top is labelled 10 and band 9, starting at y = 180, is labelled 1.
        painter.drawText(rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(10 - i));
    }
    return image;
}

} // namespace

std::vector<Bitmap> WizardBitmaps()
{
    // The ids have gaps (526 and 532 are not used here), so each is written out rather than
    // counted up.
    return {{525, GraphBackground()}, {527, Banner("Start")},   {528, Banner("Coverage")}, {529, Banner("Flights")},
            {530, Banner("Analysis")}, {531, Banner("Threats")}, {533, Banner("Routes")},   {534, Banner("Finish")}};
}

} // namespace wizardart
