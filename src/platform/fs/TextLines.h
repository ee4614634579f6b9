// Lines of a text file as any editor saves it: each line ends in a line feed,
// in a carriage return and a line feed (as editors on Windows, or set to it,
// write) or in a carriage return alone (as old editors of the Macintosh
// did), the last one perhaps in none, and a UTF-8 file may open with a
// byte-order mark. Every reader of a file line by line takes its
// lines from here, so that the same text reads the same whichever way it
// was saved.
// Offers: the lines one by one, in place; the text with plain line feeds,
// for readers that split lines themselves (a compiler, a stream).
// Does not offer: decoding of the text.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// text without the UTF-8 byte-order mark it opens with, if it does.
std::string_view WithoutByteOrderMark(std::string_view text);

class TextLines {
public:
    // text must outlive the lines taken from it.
    explicit TextLines(std::string_view text);
    // The next line without its end; false when there is none left.
    bool Next(std::string_view* pLine);

private:
    std::string_view m_rest;
};

// text without a leading byte-order mark, every carriage return and line
// feed ending a line as a line feed alone.
std::string WithPlainLineEnds(std::string_view text);

} // namespace platform::fs
