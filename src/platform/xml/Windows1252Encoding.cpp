#include "platform/xml/Windows1252Encoding.h"

#include "platform/xml/Windows1252.h"

#include <libxml/encoding.h>

#include <mutex>

namespace platform::xml {
namespace {

int Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

// Bytes to UTF-8, as much as fits in out.
int DecodeToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    int read = 0, written = 0;
    while (read < *inlen) {
        char32_t c = Windows1252ToCodePoint(in[read]);
        int length = Utf8Length(c);
        if (written + length > *outlen)
            break;
        if (length == 1) {
            out[written] = static_cast<unsigned char>(c);
        } else if (length == 2) {
            out[written] = static_cast<unsigned char>(0xC0 | (c >> 6));
            out[written + 1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            out[written] = static_cast<unsigned char>(0xE0 | (c >> 12));
            out[written + 1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            out[written + 2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        written += length;
        ++read;
    }
    *inlen = read;
    *outlen = written;
    return written;
}

// The length of the UTF-8 sequence that starts with lead (libxml2 hands us
// well-formed text only).
int SequenceLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

char32_t DecodeSequence(const unsigned char* p, int length)
{
    if (length == 1)
        return p[0];
    char32_t c = p[0] & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (p[k] & 0x3F);
    return c;
}

// UTF-8 to bytes. A character without a byte stops the conversion with -2;
// libxml2 then writes it as a character reference and goes on after it.
int EncodeFromUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    if (!in) {
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    int read = 0, written = 0;
    while (read < *inlen && written < *outlen) {
        int length = SequenceLength(in[read]);
        if (read + length > *inlen)
            break; // the rest of the character comes with the next block
        int byte = CodePointToWindows1252(DecodeSequence(in + read, length));
        if (byte < 0) {
            *inlen = read;
            *outlen = written;
            return -2;
        }
        out[written++] = static_cast<unsigned char>(byte);
        read += length;
    }
    *inlen = read;
    *outlen = written;
    return written;
}

} // namespace

void RegisterWindows1252Encoding()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlCharEncodingHandlerPtr handler =
            xmlNewCharEncodingHandler("WINDOWS-1252", DecodeToUtf8, EncodeFromUtf8);
        if (handler)
            xmlAddEncodingAlias("WINDOWS-1252", "CP1252");
    });
}

} // namespace platform::xml
