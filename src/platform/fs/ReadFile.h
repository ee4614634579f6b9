// Reading a whole file named as the program names files.
//
// Offers: the bytes of a regular file, or false; a folder, a missing file
// and a read error are all false, never an exception (the standard streams
// throw on reading a folder).
// Does not offer: partial reads, mapping (see MappedFile.h).
#pragma once

#include <string>

namespace platform::fs {

bool ReadWholeFile(const std::string& programPath, std::string* pBytes);

} // namespace platform::fs
