#include "meshgen/NineLinePages.h"

// The font's helpers this file does not call are static in its header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace meshgen {
namespace {

// The sheet is 0.6 wide and 0.8 high; its page is laid out in font units
// of the same shape and stretched over a square texture.
constexpr int kTextureSize = 512;
constexpr float kPageWidth = 192;
constexpr float kPageHeight = 256;
// Paper runs cool in the infrared view.
constexpr std::uint8_t kPaperHeat = 50;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kPaper{238, 232, 208};
constexpr Rgb kInk{20, 24, 64};

// The brief's lines, in the order they are passed.
const char* const kLines[kNineLinePages] = {
    "1  IP/BP      HAWK",           "2  HEADING    275 MAG",       "3  DISTANCE   6.4 KM",
    "4  ELEVATION  412 FT MSL",     "5  TARGET     2 TRUCKS",      "6  LOCATION   GRID 4512 8830",
    "7  MARK       LASER 1688",     "8  FRIENDLIES SOUTH 800 M",   "9  EGRESS     NORTH TO HAWK",
};

class Sheet {
public:
    Sheet() : m_rgba(std::size_t(kTextureSize) * kTextureSize * 4)
    {
        for (std::size_t i = 0; i < m_rgba.size(); i += 4)
            Set(i, kPaper);
    }

    // Text with its top left at (x, y) in page units, each font pixel scale
    // units square.
    void Type(const char* text, float x, float y, float scale)
    {
        static char vertices[64 * 1024];
        const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text), nullptr, vertices, sizeof vertices);
        for (int q = 0; q < quads; ++q) {
            // Four corners of 16 bytes each; x and y lead.
            const auto* corner = reinterpret_cast<const float*>(vertices + q * 64);
            const float* opposite = reinterpret_cast<const float*>(vertices + q * 64 + 32);
            Fill(x + corner[0] * scale, y + corner[1] * scale, x + opposite[0] * scale, y + opposite[1] * scale);
        }
    }

    // A rectangle of ink, in page units. The board is turned about its
    // upright to face the eye, which puts the sheet's +x on the viewer's
    // left: the page is stored mirrored so that it reads from the left.
    void Fill(float left, float top, float right, float bottom)
    {
        const float sx = kTextureSize / kPageWidth, sy = kTextureSize / kPageHeight;
        const int x0 = std::max(0, kTextureSize - int(std::lround(right * sx)));
        const int x1 = std::min(kTextureSize, kTextureSize - int(std::lround(left * sx)));
        const int y0 = std::max(0, int(std::lround(top * sy))), y1 = std::min(kTextureSize, int(std::lround(bottom * sy)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set((std::size_t(y) * kTextureSize + std::size_t(x)) * 4, kInk);
    }

    bool Write(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), kTextureSize, kTextureSize, 4, m_rgba.data(), kTextureSize * 4) != 0;
    }

private:
    void Set(std::size_t at, Rgb c)
    {
        m_rgba[at] = c.r;
        m_rgba[at + 1] = c.g;
        m_rgba[at + 2] = c.b;
        m_rgba[at + 3] = kPaperHeat;
    }

    std::vector<std::uint8_t> m_rgba;
};

} // namespace

std::string NineLinePageTexture(int page)
{
    char name[16];
    std::snprintf(name, sizeof name, "NL%.3d.png", page);
    return name;
}

bool WriteNineLinePages(const std::string& folder)
{
    // The board is held with its lower third below the view's edge (it
    // rests on the bottom of the picture): the whole page, its footer
    // included, is typed on the upper part of the sheet.
    constexpr float kFirstLine = 34, kLineSpacing = 13;
    for (int page = 0; page < kNineLinePages; ++page) {
        Sheet sheet;
        sheet.Type("NINE-LINE BRIEF", 12, 10, 1.6f);
        sheet.Fill(12, 26, kPageWidth - 12, 27.5f);
        for (int line = 0; line <= page; ++line)
            sheet.Type(kLines[line], 12, kFirstLine + kLineSpacing * float(line), 1.0f);
        char footer[32];
        std::snprintf(footer, sizeof footer, "PAGE %d OF %d", page + 1, kNineLinePages);
        sheet.Type(footer, 12, kFirstLine + kLineSpacing * kNineLinePages + 6, 1.6f);
        if (!sheet.Write(folder + "/" + NineLinePageTexture(page)))
            return false;
    }
    return true;
}

} // namespace meshgen
