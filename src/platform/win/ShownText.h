// The program's 8-bit text (Windows-1252) as the windows of this system show
// it, and back: window titles, box texts and captions, menu items, dialog
// titles, and every field, list and label of the dialogs. These two are the
// only ways between the program's text and Qt's (scripts/
// check_text_conversions.sh holds the code above the platform layer to
// them): the code page's letters beyond Latin-1 ("€", "Œ", the typographic
// quotes and dashes) are not those of Latin-1's control range, and a byte of
// the code page ("é", E9) is no UTF-8.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

QString ShownText(std::string_view programText);
QString ShownText(const char* programText);
inline QString ShownText(const std::string& programText) { return ShownText(std::string_view(programText)); }

// What a user typed or a control holds, as program text: a character the
// code page lacks is written as its code point ("<U+4E94>"), never dropped.
// A field that holds a name refuses such a character as it is typed
// (ProgramTextValidator), so a name never comes here with one.
std::string ProgramText(const QString& shownText);

// The first character of the text that the code page lacks, as "五 (U+4E94)";
// empty when the code page holds every one.
QString FirstCharacterWithoutProgramForm(const QString& shownText);

} // namespace platform
