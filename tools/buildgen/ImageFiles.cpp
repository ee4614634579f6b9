/*
 * Writes a picture byte by byte, so the files come out the same whatever the machine's byte order.
 * Both writers send their multi-byte numbers through the little-endian helpers, put the header
 * before the pixels and return the state of the stream, which stays failed once an open or a write
 * has failed.
 */
#include "buildgen/ImageFiles.h"

#include <fstream>

namespace buildgen {

namespace {

void Put16(std::ofstream& out, unsigned v)
{
    out.put(char(v & 0xFF));
    out.put(char((v >> 8) & 0xFF));
}

// Low half first: 0x12345678 goes out as 78 56 34 12.
void Put32(std::ofstream& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool WriteTga(const std::string& path, const Picture& picture)
{
    std::ofstream out(path, std::ios::binary);
    const unsigned char header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    Put16(out, unsigned(picture.width));
    Put16(out, unsigned(picture.height));
    out.put(32);
    out.put(0x28); // top-left origin, eight alpha bits
    for (std::uint32_t c : picture.pixels)
        Put32(out, c); // B, G, R, A in memory order
    return bool(out);
}

bool WriteBmp(const std::string& path, const Picture& picture)
{
    std::ofstream out(path, std::ios::binary);
    // BMP rows fill a multiple of four bytes: five pixels take 15, and 15 + 3 with the low two
    // bits cleared gives 16.
    const unsigned rowBytes = (unsigned(picture.width) * 3 + 3) & ~3u;
    const unsigned dataBytes = rowBytes * unsigned(picture.height);
    out.put('B');
    out.put('M');
    Put32(out, 54 + dataBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, unsigned(picture.width));
    Put32(out, unsigned(picture.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The positive height in the header means rows stored bottom-up, so the last row goes out
    // first.
    for (int y = picture.height - 1; y >= 0; --y) {
        unsigned written = 0;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t c = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            out.put(char(c & 0xFF));
            out.put(char((c >> 8) & 0xFF));
            out.put(char((c >> 16) & 0xFF));
            written += 3;
        }
        for (; written < rowBytes; ++written)
            out.put(0);
    }
    return bool(out);
}

} // namespace buildgen
