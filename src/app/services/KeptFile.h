// A file the program is about to write over but could not fully read (it is
// damaged, or holds more than the program takes) is kept: its bytes go to a
// new file beside it first, so that nothing the user had is lost without a
// word.
#pragma once

#include <string>

// "Name-1.ext", "Name-2.ext", ...: the first name beside the file that
// nothing uses yet. Native paths.
std::string FreeNameBeside(const std::string& nativePath);

// Copies the file to a free name beside it; true with that name in
// *pKeptAs, false with the reason in *pReason.
bool KeepCopyBeside(const std::string& nativePath, std::string* pKeptAs, std::string* pReason);
