#include "platform/capture/ScreenGrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cstring>

namespace platform::capture {

bool GrabDesktop(ScreenCopy* pCopy)
{
    if (!pCopy || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    pCopy->width = image.width();
    pCopy->height = image.height();
    pCopy->bgrx.resize(std::size_t(pCopy->width) * std::size_t(pCopy->height) * 4);
    // Format_RGB32 is 0xffRRGGBB per pixel: blue, green, red, unused in memory.
    for (int y = 0; y < pCopy->height; ++y)
        std::memcpy(&pCopy->bgrx[std::size_t(y) * std::size_t(pCopy->width) * 4], image.constScanLine(y),
                    std::size_t(pCopy->width) * 4);
    return true;
}

void DrawIconInto(ScreenCopy* pCopy, int x, int y, HICON hIcon)
{
    if (!pCopy || !hIcon || pCopy->width <= 0 || pCopy->height <= 0)
        return;
    QImage image(pCopy->bgrx.data(), pCopy->width, pCopy->height, pCopy->width * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawIcon(&painter, x, y, hIcon);
}

} // namespace platform::capture
