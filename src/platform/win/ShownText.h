// The program's 8-bit text (Windows-1252) as the windows of this system show
// it: window titles, box texts and captions, menu items, dialog titles. The
// code page's letters beyond Latin-1 ("€", "Œ", the typographic quotes and
// dashes) are not those of Latin-1's control range.
#pragma once

#include <QString>

#include <string>

namespace platform {

QString ShownText(const char* programText);
// What a user typed or a control holds, as program text: a character the
// code page lacks is written as its code point ("<U+4E94>"), never dropped.
std::string ProgramText(const QString& shownText);

} // namespace platform
