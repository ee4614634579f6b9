/*
 * Both readers load the whole file into memory through one helper, then let Qt recognise the
 * format from the bytes, so the file's extension plays no part.
 */
#include "platform/win/PictureFile.h"

#include "platform/fs/ReadFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace platform {
namespace {

constexpr const char* kNoPicture = "it holds no picture the program can read";

bool ReadBytes(const std::string& programPath, QByteArray* pBytes, std::string* pReason)
{
    std::string bytes;
    if (!fs::ReadWholeFile(programPath, &bytes, fs::FileKind::kPicture, pReason))
        return false;
    *pBytes = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return true;
}

} // namespace

QImage ReadPictureFile(const std::string& programPath, std::string* pReason)
{
    QByteArray bytes;
    std::string reason;
    QImage image;
    // A failed read skips the decoding and keeps the file reader's own reason; only bytes that
    // were read but not decoded get the fixed text.
    if (ReadBytes(programPath, &bytes, &reason) && !image.loadFromData(bytes))
        reason = kNoPicture;
    if (pReason)
        *pReason = image.isNull() ? reason : std::string();
    return image;
}

QSize ReadPictureSize(const std::string& programPath)
{
    QByteArray bytes;
    if (!ReadBytes(programPath, &bytes, nullptr))
        return QSize();
    // The buffer refers to bytes without owning them, so bytes must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

} // namespace platform
