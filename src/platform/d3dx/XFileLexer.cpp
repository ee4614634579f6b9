/*
 * Turns a block of memory into X file tokens, one per call. Next and Peek share a buffer of one
 * token in front of Read, which picks the binary or the text reader by a flag fixed at
 * construction. Both readers move the same position forward and leave a name or string in m_text
 * and a number in m_number, where the caller fetches it before asking for another token. Errors
 * are not remembered, so a caller has to stop at the first one.
 */
#include "platform/d3dx/XFileLexer.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace platform::d3dx {
namespace {

// Token codes of the binary form.
enum : std::uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 0x0a,
    kCloseBrace = 0x0b,
    kTemplate = 0x1f,
};

// The casts in these tests matter: where char is signed, bytes above 127 are negative, which the C
// library's character functions do not accept.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }
bool IsNumberChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+-.eE", c); }

} // namespace

// Keeps the pointer without copying, so data must outlive the lexer.
XFileLexer::XFileLexer(const char* data, std::size_t size, bool binary, bool doubles)
    : m_data(data), m_size(size), m_binary(binary), m_doubles(doubles)
{
}

// Peeking already reads the token, so Text() and Number() belong to the peeked one from here on;
// the text of the token before it must be copied first.
XToken XFileLexer::Peek()
{
    if (!m_peeked) {
        m_peekToken = Read();
        m_peeked = true;
    }
    return m_peekToken;
}

XToken XFileLexer::Next()
{
    if (m_peeked) {
        m_peeked = false;
        return m_peekToken;
    }
    return Read();
}

XToken XFileLexer::Read()
{
    return m_binary ? ReadBinary() : ReadText();
}

bool XFileLexer::Take(void* out, std::size_t bytes)
{
    // m_pos never passes m_size, so the difference cannot wrap. Copying with memcpy lets a value
    // start at any address.
    if (m_size - m_pos < bytes)
        return false;
    std::memcpy(out, m_data + m_pos, bytes);
    m_pos += bytes;
    return true;
}

XToken XFileLexer::NextListValue()
{
    --m_listLeft;
    if (!m_listFloats) {
        std::uint32_t value = 0;
        if (!Take(&value, 4))
            return XToken::Error;
        m_number = value;
        return XToken::Number;
    }
    // Only float lists widen to 64 bits in a file of doubles; integers stay at four bytes.
    if (m_doubles) {
        double value = 0;
        if (!Take(&value, 8))
            return XToken::Error;
        m_number = value;
    } else {
        float value = 0;
        if (!Take(&value, 4))
            return XToken::Error;
        m_number = value;
    }
    return XToken::Number;
}

XToken XFileLexer::ReadBinary()
{
    // An open list comes before everything else: its values follow each other without token codes,
    // so reading a code here would take a value for one.
    if (m_listLeft > 0)
        return NextListValue();
    // The data may end only between tokens; a single byte left over fails the read of the code and
    // gives Error.
    if (m_pos == m_size)
        return XToken::End;
    std::uint16_t code = 0;
    std::uint32_t count = 0;
    if (!Take(&code, 2))
        return XToken::Error;
    switch (code) {
    case kName:
    case kString:
        if (!Take(&count, 4) || m_size - m_pos < count)
            return XToken::Error;
        m_text.assign(m_data + m_pos, count);
        m_pos += count;
        // A string carries the separator that ends it.
        if (code == kString && !Take(&code, 2))
            return XToken::Error;
        return code == kName ? XToken::Name : XToken::String;
    case kInteger:
        if (!Take(&count, 4))
            return XToken::Error;
        m_number = count;
        return XToken::Number;
    case kGuid:
        if (m_size - m_pos < 16)
            return XToken::Error;
        m_pos += 16;
        return XToken::Guid;
    case kIntegerList:
    case kFloatList: {
        // A list longer than the data left is refused before anything is
        // sized by it.
        const std::size_t width = code == kFloatList && m_doubles ? 8 : 4;
        // Dividing the bytes left avoids a product that could overflow: 40 bytes left allow 5
        // doubles or 10 floats.
        if (!Take(&count, 4) || count > (m_size - m_pos) / width)
            return XToken::Error;
        m_listLeft = count;
        m_listFloats = code == kFloatList;
        return ReadBinary();
    }
    case kOpenBrace:
        return XToken::OpenBrace;
    case kCloseBrace:
        return XToken::CloseBrace;
    case kTemplate:
        // The text form's keyword, so that a declaration is skipped as one
        // object whatever it is called: exporters declare the templates
        // "Frame" and "Mesh" under the names of the objects they describe.
        m_text = "template";
        return XToken::Name;
    default:
        // Punctuation and the member types of template declarations: the
        // reader only ever skips them.
        return code < 0x40 ? XToken::Separator : XToken::Error;
    }
}

bool XFileLexer::SkipTextSpace()
{
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++m_pos;
        } else if (c == '#' || (c == '/' && m_pos + 1 < m_size && m_data[m_pos + 1] == '/')) {
            // A comment ends with its line, however the file's lines end.
            while (m_pos < m_size && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                ++m_pos;
        } else {
            return true;
        }
    }
    return false;
}

XToken XFileLexer::ReadText()
{
    if (!SkipTextSpace())
        return XToken::End;
    const char c = m_data[m_pos];
    switch (c) {
    case '{':
        ++m_pos;
        return XToken::OpenBrace;
    case '}':
        ++m_pos;
        return XToken::CloseBrace;
    case ',':
    case ';':
    case '(':
    case ')':
    case '[':
    case ']':
        ++m_pos;
        return XToken::Separator;
    case '<': {
        // What stands between the angle brackets is passed over, not kept; a bracket that is never
        // closed is an error.
        const void* end = std::memchr(m_data + m_pos, '>', m_size - m_pos);
        if (!end)
            return XToken::Error;
        m_pos = static_cast<const char*>(end) - m_data + 1;
        return XToken::Guid;
    }
    case '"':
        return ReadTextString();
    case '.':
        // The open form of a template declaration, [...].
        if (m_size - m_pos >= 3 && m_data[m_pos + 1] == '.' && m_data[m_pos + 2] == '.') {
            m_pos += 3;
            return XToken::Separator;
        }
        return ReadTextNumber();
    default:
        if (IsNameStart(c))
            return ReadTextWord();
        if (IsNumberChar(c))
            return ReadTextNumber();
        return XToken::Error;
    }
}

XToken XFileLexer::ReadTextString()
{
    const char* start = m_data + m_pos + 1;
    // No escapes are known: the string runs to the next quote, across line ends if need be.
    const void* end = std::memchr(start, '"', m_size - m_pos - 1);
    if (!end)
        return XToken::Error;
    m_text.assign(start, static_cast<const char*>(end) - start);
    m_pos = static_cast<const char*>(end) - m_data + 1;
    return XToken::String;
}

XToken XFileLexer::ReadTextWord()
{
    const std::size_t start = m_pos;
    while (m_pos < m_size && IsNameChar(m_data[m_pos]))
        ++m_pos;
    m_text.assign(m_data + start, m_pos - start);
    return XToken::Name;
}

// Numbers are read the same whatever the locale.
XToken XFileLexer::ReadTextNumber()
{
    const std::size_t start = m_pos;
    while (m_pos < m_size && IsNumberChar(m_data[m_pos]))
        ++m_pos;
    const char* first = m_data + start;
    // from_chars takes a leading minus but no plus.
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, m_data + m_pos, m_number);
    // The whole run of number characters must be one number: 1.5.2 stops after 1.5 and is refused,
    // as is a value out of a double's range.
    if (result.ec != std::errc() || result.ptr != m_data + m_pos)
        return XToken::Error;
    return XToken::Number;
}

} // namespace platform::d3dx
