// X files written by the tests: the binary form token by token, and the
// compressed forms of any plain file, block by block as other exporters
// write them.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace xfiles {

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
    kOpenBracket = 0x0e,
    kCloseBracket = 0x0f,
    kDot = 0x12,
    kSemicolon = 0x14,
    kTemplate = 0x1f,
    kWordType = 0x28,
    kDwordType = 0x29,
    kFloatType = 0x2a,
    kArray = 0x34,
};

inline std::string ByteString(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }
inline std::string Word(std::uint16_t w) { return ByteString(&w, 2); }
inline std::string Dword(std::uint32_t d) { return ByteString(&d, 4); }

// Builds the binary form token by token.
class Binary {
public:
    Binary() : m_bytes("xof 0303bin 0032") {}
    Binary& Name(const std::string& name) { return Token(kName).Raw(Dword(std::uint32_t(name.size())) + name); }
    Binary& String(const std::string& text)
    {
        return Token(kString).Raw(Dword(std::uint32_t(text.size())) + text).Token(kSemicolon);
    }
    Binary& Integer(std::uint32_t value) { return Token(kInteger).Raw(Dword(value)); }
    Binary& Integers(const std::vector<std::uint32_t>& values)
    {
        Token(kIntegerList).Raw(Dword(std::uint32_t(values.size())));
        for (std::uint32_t v : values)
            Raw(Dword(v));
        return *this;
    }
    Binary& Floats(const std::vector<float>& values)
    {
        Token(kFloatList).Raw(Dword(std::uint32_t(values.size())));
        for (float f : values)
            Raw(ByteString(&f, 4));
        return *this;
    }
    Binary& Open() { return Token(kOpenBrace); }
    Binary& Close() { return Token(kCloseBrace); }
    Binary& Guid(std::uint32_t first) { return Token(kGuid).Raw(Dword(first) + std::string(12, '\x5a')); }
    // template <name> { <guid> ... } up to the members.
    Binary& Template(const std::string& name, std::uint32_t guid) { return Token(kTemplate).Name(name).Open().Guid(guid); }
    // <type> <name>; with a primitive type's token or a template's name.
    Binary& Member(std::uint16_t type, const std::string& name) { return Token(type).Name(name).Token(kSemicolon); }
    Binary& Member(const std::string& type, const std::string& name) { return Name(type).Name(name).Token(kSemicolon); }
    // array <template> <name>[<count member>];
    Binary& Array(const std::string& type, const std::string& name, const std::string& count)
    {
        return Token(kArray).Name(type).Name(name).Token(kOpenBracket).Name(count).Token(kCloseBracket).Token(kSemicolon);
    }
    // array <primitive> <name>[<n>];
    Binary& Array(std::uint16_t type, const std::string& name, std::uint32_t count)
    {
        Token(kArray).Token(type).Name(name).Token(kOpenBracket).Integer(count);
        return Token(kCloseBracket).Token(kSemicolon);
    }
    // [...]: any object may be nested.
    Binary& OpenRestriction() { return Token(kOpenBracket).Token(kDot).Token(kDot).Token(kDot).Token(kCloseBracket); }
    Binary& Token(std::uint16_t code) { return Raw(Word(code)); }
    Binary& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// One block of the compressed forms: its expanded and stored sizes, "CK" and
// a deflate stream that may refer back into the history before it.
inline std::string CompressedBlock(const char* data, std::size_t length, const char* history, std::size_t historySize)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (historySize > 0)
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(history), uInt(historySize));
    std::vector<Bytef> stored(deflateBound(&stream, uLong(length)));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(length);
    stream.next_out = stored.data();
    stream.avail_out = uInt(stored.size());
    deflate(&stream, Z_FINISH);
    const std::size_t storedSize = stored.size() - stream.avail_out;
    deflateEnd(&stream);
    return Word(std::uint16_t(length)) + Word(std::uint16_t(storedSize + 2)) + "CK" + ByteString(stored.data(), storedSize);
}

// The compressed form of a plain X file: its header names "tzip" or "bzip",
// then the whole size, then each blockSize bytes of the body as a block of
// its sizes, "CK" and a deflate stream that may refer back into the 32 KB
// before it.
inline std::string Compress(const std::string& plain, std::size_t blockSize)
{
    std::string out = plain.substr(0, 16);
    out.replace(8, 4, out.compare(8, 4, "txt ") == 0 ? "tzip" : "bzip");
    out += Dword(std::uint32_t(plain.size()));
    for (std::size_t start = 16; start < plain.size(); start += blockSize) {
        const std::size_t length = std::min(blockSize, plain.size() - start);
        const std::size_t history = std::min<std::size_t>(start - 16, 32768);
        out += CompressedBlock(plain.data() + start, length, plain.data() + start - history, history);
    }
    return out;
}

} // namespace xfiles
