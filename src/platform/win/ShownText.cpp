/*
 * Carries text between Windows-1252 bytes and Qt strings one character at a time, leaving the code
 * page's mapping to the two xml functions.
 */
#include "platform/win/ShownText.h"

#include "platform/xml/Windows1252.h"

#include <QList>

#include <cstdio>

namespace platform {

QString ShownText(std::string_view programText)
{
    QString shown;
    shown.reserve(qsizetype(programText.size()));
    for (char byte : programText)
        shown += QChar(char16_t(xml::Windows1252ToCodePoint(static_cast<unsigned char>(byte))));
    return shown;
}

// A null pointer shows as empty text, since a string_view must not be built from null.
QString ShownText(const char* programText) { return ShownText(std::string_view(programText ? programText : "")); }

std::string ProgramText(const QString& shownText)
{
    std::string program;
    program.reserve(size_t(shownText.size()));
    // Whole code points, so a surrogate pair gives one escape, not two.
    for (char32_t c : shownText.toUcs4()) {
        const int byte = xml::CodePointToWindows1252(c);
        if (byte >= 0) {
            program += char(byte);
            continue;
        }
        // Room for the longest escape, "<U+10FFFF>": ten characters and the ending null.
        char escaped[16];
        program.append(escaped, size_t(std::snprintf(escaped, sizeof escaped, "<U+%04X>", unsigned(c))));
    }
    return program;
}

QString FirstCharacterWithoutProgramForm(const QString& shownText)
{
    for (char32_t c : shownText.toUcs4())
        if (xml::CodePointToWindows1252(c) < 0)
            return QString::fromUcs4(&c, 1) + QString::asprintf(" (U+%04X)", unsigned(c));
    return QString();
}

} // namespace platform
