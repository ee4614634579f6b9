/*
 * Writes a 64 x 64 picture of one even grey, as BMP whatever the path's extension.
 */
#include "support/MapImage.h"

#include <QImage>

namespace testsupport {

std::string WriteMapImage(const std::string& path)
{
    QImage map(64, 64, QImage::Format_RGB32);
    map.fill(QColor(0x80, 0x80, 0x80));
    map.save(QString::fromStdString(path), "BMP");
    return path;
}

} // namespace testsupport
