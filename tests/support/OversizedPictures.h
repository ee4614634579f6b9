// Pictures of more pixels than the program can use, in the form of the file
// they stand for (by its extension): a whole TGA drawn in one colour
// (run-length packed, so a picture past 4096 x 4096 pixels takes a few
// hundred kilobytes), and headers alone of a BMP or a PNG that claim a size.
// A size no TGA can hold (past 65535) is claimed by a PNG under that name,
// as a picture saved in another form and renamed is.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace testsupport {

inline void PutLittle(std::string* out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(char((value >> (8 * i)) & 0xFF));
}

inline void PutBig(std::string* out, std::uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out->push_back(char((value >> (8 * i)) & 0xFF));
}

// A PNG's signature and IHDR chunk, its check sum right: a reader of the
// header alone finds the size there.
inline std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutBig(&png, 13);
    std::string chunk = "IHDR";
    PutBig(&chunk, width);
    PutBig(&chunk, height);
    chunk += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : chunk) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    png += chunk;
    PutBig(&png, ~crc);
    return png;
}

// A 24-bit BMP's file and information headers, no pixels.
inline std::string BmpHeader(std::uint32_t width, std::uint32_t height)
{
    std::string bmp = "BM";
    PutLittle(&bmp, 54, 4);
    PutLittle(&bmp, 0, 4);
    PutLittle(&bmp, 54, 4);
    PutLittle(&bmp, 40, 4);
    PutLittle(&bmp, width, 4);
    PutLittle(&bmp, height, 4);
    PutLittle(&bmp, 1, 2);
    PutLittle(&bmp, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittle(&bmp, 0, 4);
    return bmp;
}

// A whole 32-bit TGA, every pixel grey, packed in runs of up to 128.
inline std::string RunLengthTga(std::uint16_t width, std::uint16_t height)
{
    std::string tga(18, '\0');
    tga[2] = 10; // run-length true colour
    tga[12] = char(width & 0xFF);
    tga[13] = char(width >> 8);
    tga[14] = char(height & 0xFF);
    tga[15] = char(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28; // rows from the top, eight alpha bits
    const std::array<char, 4> grey = {char(0x80), char(0x80), char(0x80), char(0xFF)};
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t left = width; left > 0;) {
            const std::uint32_t run = left < 128 ? left : 128;
            tga.push_back(char(0x80 | (run - 1)));
            tga.append(grey.data(), grey.size());
            left -= run;
        }
    return tga;
}

inline bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A picture of that size for a file of that name.
inline std::string OversizedPicture(const std::string& fileName, std::uint32_t width, std::uint32_t height)
{
    if (EndsWith(fileName, ".bmp"))
        return BmpHeader(width, height);
    if (EndsWith(fileName, ".tga") && width <= 0xFFFF && height <= 0xFFFF)
        return RunLengthTga(std::uint16_t(width), std::uint16_t(height));
    return PngHeader(width, height);
}

} // namespace testsupport
