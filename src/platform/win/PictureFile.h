// Pictures read from files for the program's windows and dialogs.
//
// Offers: a picture file decoded into a Qt image, and the size a picture file
// declares, both read through the one file reader (platform/fs/ReadFile.h):
// a folder, a named pipe, a device or a file too large is refused unopened,
// and said.
// Does not offer: writing pictures, animation.
#pragma once

#include <QImage>
#include <QSize>

#include <string>

namespace platform {

// A null image when the file cannot be read or holds no picture Qt decodes;
// *pReason then says which, in words for the user.
QImage ReadPictureFile(const std::string& programPath, std::string* pReason = nullptr);

// The size the picture declares, read from its header; invalid when none.
QSize ReadPictureSize(const std::string& programPath);

} // namespace platform
