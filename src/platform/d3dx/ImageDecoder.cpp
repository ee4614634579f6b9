/*
 * Decodes pictures from memory with stb_image into 0xAARRGGBB pixels and offers the two pixel
 * operations that texture creation needs, colour keying and halving. DecodeImage first asks
 * IsImageTooLarge, which reads just the header, so an oversized picture is refused before its
 * pixels are allocated. Where stb gives no size, small PNG and JPEG header readers step in.
 */
#include "platform/d3dx/ImageDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>

namespace platform::d3dx {
namespace {

std::uint32_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// A PNG's IHDR chunk, first after its signature.
bool ReadPngSize(const unsigned char* p, UINT size, UINT* pWidth, UINT* pHeight)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the chunk's length (4) and type (4), then width and
    // height (4 each).
    if (size < 24 || !std::equal(kSignature, kSignature + 8, p) || !std::equal(p + 12, p + 16, "IHDR"))
        return false;
    *pWidth = BigEndian(p + 16, 4);
    *pHeight = BigEndian(p + 20, 4);
    return true;
}

// A JPEG's frame header: the first start-of-frame marker among the
// segments after the start of the image.
bool ReadJpegSize(const unsigned char* p, UINT size, UINT* pWidth, UINT* pHeight)
{
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    // Each pass needs four bytes, the marker and the segment length.
    for (UINT at = 2; at + 4 <= size;) {
        if (p[at] != 0xFF)
            return false;
        const unsigned char marker = p[at + 1];
        if (marker == 0xFF) {
            // Moves by one byte only, so the second 0xFF can itself begin the marker.
            ++at; // a fill byte
            continue;
        }
        const UINT length = BigEndian(p + at + 2, 2);
        // C4, C8 and CC lie within the range of frame markers but don't start a frame, so their
        // contents must not be read as a size.
        const bool bFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (bFrame) {
            // The size ends nine bytes after the marker begins: marker 2, length 2, precision 1,
            // height 2, width 2.
            if (at + 9 > size)
                return false;
            *pHeight = BigEndian(p + at + 5, 2);
            *pWidth = BigEndian(p + at + 7, 2);
            return true;
        }
        if (length < 2)
            return false;
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16 is
        // followed by one at 20; a length below 2 is malformed and was refused above.
        at += 2 + length;
    }
    return false;
}

// The size the picture's header gives, without decoding it.
bool ReadHeaderSize(const void* data, UINT size, UINT* pWidth, UINT* pHeight)
{
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels)) {
        *pWidth = UINT(width);
        *pHeight = UINT(height);
        return true;
    }
    // stb tells no size for a PNG or JPEG of more pixels than it would
    // decode (2^28 or so): those are the pictures to refuse with their size.
    const auto* p = static_cast<const unsigned char*>(data);
    return ReadPngSize(p, size, pWidth, pHeight) || ReadJpegSize(p, size, pWidth, pHeight);
}

} // namespace

// Sets the size whenever the header can be read, even if the picture is within the limit. An
// unreadable header gives false and leaves both outputs alone, so false doesn't mean that the data
// is a picture.
bool IsImageTooLarge(const void* data, UINT size, UINT* pWidth, UINT* pHeight)
{
    UINT width = 0, height = 0;
    if (!ReadHeaderSize(data, size, &width, &height))
        return false;
    *pWidth = width;
    *pHeight = height;
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32.
    return static_cast<unsigned long long>(width) * height > kMaxImagePixels;
}

bool DecodeImage(const void* data, UINT size, Image& image)
{
    UINT nWidth = 0, nHeight = 0;
    if (IsImageTooLarge(data, size, &nWidth, &nHeight))
        return false;
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb deliver RGBA whatever the file holds, with alpha 255 where
    // it has none. channels still reports the file's own count.
    stbi_uc* rgba = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels, 4);
    if (!rgba)
        return false;
    image.width = UINT(width);
    image.height = UINT(height);
    image.pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        // Reorders the bytes: R 0x10, G 0x20, B 0x30, A 0xFF become 0xFF102030.
        image.pixels[i] = DWORD(p[3]) << 24 | DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | DWORD(p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

// Alpha is compared too: for an opaque picture 0xFFFF00FF matches magenta, and 0x00FF00FF matches
// nothing.
void ApplyColorKey(Image& image, DWORD key)
{
    for (DWORD& pixel : image.pixels)
        if (pixel == key)
            pixel = 0;
}

// Averages blocks of 2 by 2 pixels. An odd last row or column is left out, so width 5 gives 2 from
// columns 0 to 3. The image must have at least one pixel, because width - 1 and height - 1 are
// unsigned.
Image HalveImage(const Image& image)
{
    Image half;
    half.width = std::max(1u, image.width / 2);
    half.height = std::max(1u, image.height / 2);
    half.pixels.resize(std::size_t(half.width) * half.height);
    for (UINT y = 0; y < half.height; ++y) {
        for (UINT x = 0; x < half.width; ++x) {
            DWORD sums[4] = {};
            int count = 0;
            for (UINT dy = 0; dy < 2; ++dy)
                for (UINT dx = 0; dx < 2; ++dx) {
                    // The clamp matters when a side is 1: the single row or column is then read
                    // twice, and count is still 4.
                    const UINT sx = std::min(image.width - 1, x * 2 + dx), sy = std::min(image.height - 1, y * 2 + dy);
                    const DWORD p = image.pixels[std::size_t(sy) * image.width + sx];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (p >> (c * 8)) & 0xFF;
                    ++count;
                }
            DWORD out = 0;
            // Adding half of count rounds to nearest: a sum of 7 gives (7 + 2) / 4 = 2. Channels
            // are averaged apart, so none carries into the next.
            for (int c = 0; c < 4; ++c)
                out |= ((sums[c] + DWORD(count / 2)) / DWORD(count)) << (c * 8);
            half.pixels[std::size_t(y) * half.width + x] = out;
        }
    }
    return half;
}

} // namespace platform::d3dx
