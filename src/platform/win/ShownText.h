// The program's 8-bit text (Windows-1252) as the windows of this system show
// it: window titles, box texts and captions, menu items, dialog titles. The
// code page's letters beyond Latin-1 ("€", "Œ", the typographic quotes and
// dashes) are not those of Latin-1's control range.
#pragma once

#include <QString>

namespace platform {

QString ShownText(const char* programText);

} // namespace platform
