// The tokens of an X file, text or binary, as one stream: names, strings,
// numbers, braces, identifiers in angle brackets, and separators. The binary
// form's number lists come out one number at a time, so the reader above
// handles both forms alike. Malformed input ends the stream with an error
// token; nothing here reads past the data it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::d3dx {

enum class XToken { Name, String, Number, OpenBrace, CloseBrace, Guid, Separator, End, Error };

class XFileLexer {
public:
    // data starts after the 16-byte header; binary selects the binary form,
    // doubles its 64-bit floats.
    XFileLexer(const char* data, std::size_t size, bool binary, bool doubles);

    XToken Next();
    XToken Peek();
    const std::string& Text() const { return m_text; }
    double Number() const { return m_number; }
    // An upper bound of the values still to come, for checking counts.
    std::size_t Remaining() const { return m_size - m_pos + m_listLeft; }

private:
    XToken Read();
    XToken ReadText();
    XToken ReadBinary();
    XToken ReadTextNumber();
    XToken ReadTextWord();
    XToken ReadTextString();
    XToken NextListValue();
    bool Take(void* out, std::size_t bytes);
    bool SkipTextSpace();

    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_binary;
    bool m_doubles;
    // A binary list being handed out: what kind and how many are left.
    std::uint32_t m_listLeft = 0;
    bool m_listFloats = false;
    bool m_peeked = false;
    XToken m_peekToken = XToken::End;
    std::string m_text;
    double m_number = 0;
};

} // namespace platform::d3dx
