// The Windows-1252 encoding for libxml2, ours rather than iconv's: iconv
// refuses the five bytes the code page leaves undefined, which would make a
// file the program wrote itself unreadable. Registered once, under the names
// "Windows-1252" and "CP1252" (libxml2 compares them without case).
#pragma once

namespace platform::xml {

void RegisterWindows1252Encoding();

} // namespace platform::xml
