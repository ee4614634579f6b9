/*
 * Cuts a text into lines without copying: a view shrinks from the front as each line is taken. The
 * plain form is rebuilt from those same lines, so both agree on what ends a line.
 */
#include "platform/fs/TextLines.h"

namespace platform::fs {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

TextLines::TextLines(std::string_view text) : m_rest(WithoutByteOrderMark(text)) {}

bool TextLines::Next(std::string_view* pLine)
{
    if (m_rest.empty())
        return false;
    // For "a\r\nb" this is 1: the line is "a", and "b" is left for the next call.
    const std::size_t end = m_rest.find_first_of("\r\n");
    *pLine = m_rest.substr(0, end);
    if (end == std::string_view::npos) {
        m_rest = {};
        return true;
    }
    // A carriage return and the line feed after it end one line, not two.
    const bool bPair = m_rest.substr(end, 2) == "\r\n";
    m_rest.remove_prefix(end + (bPair ? 2 : 1));
    return true;
}

std::string WithPlainLineEnds(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    TextLines lines(text);
    std::string_view line;
    for (bool bFirst = true; lines.Next(&line); bFirst = false) {
        if (!bFirst)
            plain += '\n';
        plain += line;
    }
    // The loop yields no empty line after a final line end, so "a\r\n" would otherwise come out as
    // "a".
    if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        plain += '\n';
    return plain;
}

} // namespace platform::fs
