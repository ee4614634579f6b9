/*
 * Paints the building textures procedurally into one square picture and writes it with a doorway
 * outline picture and an XML description of the tiles. Tiles() is the one table behind all three
 * outputs: each entry holds a rectangle, a world size and a paint function, so picture and
 * description agree. WriteAtlas asks each painter for the tile's pixels, swaps their alpha for the
 * heat of the tile's group and marks outline points for the flagged doors. Nothing is random, so
 * the same table paints the same pixels on each run.
 */
#include "buildgen/Atlas.h"

#include "buildgen/ImageFiles.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

namespace buildgen {

namespace {

constexpr int kSize = 1024;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kRed = 0xFFFF0000;

// Packs alpha, red, green and blue from the top byte down. Channels are clamped so that painters
// can add grain and shading freely: -5 becomes 0 and 300 becomes 255, where an unclamped value
// would spill into the neighbouring channels.
std::uint32_t Rgb(int r, int g, int b)
{
    auto c = [](int v) { return std::uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Alpha is the heat the infrared view shows (it reads nothing else): roofs
// and domes in the sun run warmest, walls and their trim warmer than the
// streets and the ground, glass cooler than the wall around it.
constexpr int kRoofHeat = 185;
constexpr int kWallHeat = 140;
constexpr int kAwningHeat = 155;
constexpr int kGlassHeat = 95;

int HeatOf(const std::string& group)
{
    if (group == "RoofTextures" || group == "DomeTextures")
        return kRoofHeat;
    if (group == "AwningTextures")
        return kAwningHeat;
    if (group == "WindowTextures")
        return kGlassHeat;
    // Doors, cornices, balconies, walls and colour swatches end here, and so would a misspelt
    // group name.
    return kWallHeat;
}

// Replaces the opaque alpha that Rgb sets: 0xFFD7AA46 with heat 185 becomes 0xB9D7AA46. Heat must
// stay within 0 to 255, as 256 would wrap to 0.
std::uint32_t WithHeat(std::uint32_t colour, int heat) { return (colour & 0xFFFFFFu) | (std::uint32_t(heat) << 24); }

// Deterministic grain so that surfaces do not look flat.
int Grain(int x, int y, int amount)
{
    // Unsigned arithmetic wraps by definition, so the hash may overflow. The odd modulus makes the
    // range symmetric: amount 8 takes the remainder by 17, 0 to 16, and returns -8 to 8.
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return int(h % unsigned(2 * amount + 1)) - amount;
}

// The rectangle is in atlas pixels from the top left, while the world size goes only into the
// description. The outline flag suits 64 x 128 tiles alone, because the marked points are fixed.
struct Tile {
    const char* group;
    int x, y, w, h;
    float worldW, worldH;
    std::function<std::uint32_t(int, int, const Tile&)> paint; // tile pixel, y down
    bool outline = false;
};

// The doorway: an opening 32 pixels wide whose arch springs at 80 pixels
// above the bottom of a 64 x 128 door tile. Points in tile pixels, y up.
bool InDoorway(int x, int yUp)
{
    if (x < 16 || x > 47)
        return false;
    if (yUp <= 80)
        return true;
    // The centre lies between columns 31 and 32, which keeps the arch symmetric: columns 16 and 47
    // are both 15.5 away. The topmost row inside is 95.
    const float dx = float(x) - 31.5f, dy = float(yUp - 80);
    return dx * dx + dy * dy <= 16.0f * 16.0f;
}

// The first colour is the door leaf's, the second that of the wall around the opening. The lambda
// captures by value, so it stays valid after this call returns.
std::function<std::uint32_t(int, int, const Tile&)> Door(int r, int g, int b, int wallR, int wallG, int wallB)
{
    return [=](int x, int y, const Tile& t) {
        const int yUp = t.h - 1 - y;
        const int n = Grain(x, y, 8);
        if (InDoorway(x, yUp)) {
            const bool bFrame = x < 19 || x > 44 || (yUp > 80 && !InDoorway(x - 3, yUp - 3));
            const bool bPlank = (x % 8) == 0;
            // The frame goes before the planks because column 16 is also a multiple of 8; seams
            // therefore show at 24, 32 and 40.
            if (bFrame)
                return Rgb(60 + n, 40 + n, 25 + n);
            return bPlank ? Rgb(r / 2, g / 2, b / 2) : Rgb(r + n, g + n, b + n);
        }
        return Rgb(wallR + n, wallG + n, wallB + n);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Window(int r, int g, int b)
{
    return [=](int x, int y, const Tile& t) {
        // A border of 6 pixels and a cross of bars 3 pixels wide, at columns 31 to 33 of a 64
        // pixel tile.
        const bool bFrame = x < 6 || x >= t.w - 6 || y < 6 || y >= t.h - 6 || std::abs(x - t.w / 2) < 2 ||
                            std::abs(y - t.h / 2) < 2;
        if (bFrame)
            return Rgb(r, g, b);
        const int shade = (x + y) % 40 < 8 ? 60 : 0; // a glint on the glass
        return Rgb(40 + shade, 60 + shade, 90 + shade);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Bricks(int r, int g, int b)
{
    return [=](int x, int y, const Tile&) {
        const int row = y / 8;
        // Odd rows shift their joints by half a brick: row 0 has them at x 0 and 16, row 1 at 8
        // and 24.
        const bool bMortar = y % 8 == 0 || (x + (row % 2) * 8) % 16 == 0;
        const int n = Grain(x, y, 12);
        return bMortar ? Rgb(190, 185, 175) : Rgb(r + n, g + n, b + n);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Plaster(int r, int g, int b)
{
    return [=](int x, int y, const Tile&) {
        const int n = Grain(x, y, 10);
        return Rgb(r + n, g + n, b + n);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Stripes(int r, int g, int b)
{
    return [=](int x, int, const Tile&) { return (x / 8) % 2 ? Rgb(r, g, b) : Rgb(235, 230, 220); };
}

std::function<std::uint32_t(int, int, const Tile&)> Moulding(int r, int g, int b)
{
    return [=](int x, int y, const Tile& t) {
        // Multiplying before dividing keeps the integer result from collapsing to 0. A 32 pixel
        // tile gets four bands of 8 rows: light on top, dark at the bottom, toothed between.
        const int band = y * 4 / t.h;
        const int d = band == 0 ? 30 : band == 3 ? -30 : ((x / 8) % 2 ? 10 : -10);
        return Rgb(r + d, g + d, b + d);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Roof(int r, int g, int b)
{
    return [=](int x, int y, const Tile&) {
        const int n = Grain(x, y, 14);
        const int seam = (x % 32 == 0 || y % 32 == 0) ? -25 : 0;
        return Rgb(r + n + seam, g + n + seam, b + n + seam);
    };
}

std::function<std::uint32_t(int, int, const Tile&)> Flat(int r, int g, int b)
{
    return [=](int, int, const Tile&) { return Rgb(r, g, b); };
}

std::vector<Tile> Tiles()
{
    // Rectangles must not overlap, since a later tile would paint over an earlier one. Order
    // within a group is also its order in the description.
    std::vector<Tile> t = {
        {"DoorTextures", 0, 0, 64, 128, 0.6f, 0.8f, Door(110, 70, 40, 200, 190, 170), true},
        {"DoorTextures", 64, 0, 64, 128, 0.6f, 0.8f, Door(40, 70, 110, 180, 120, 90), true},
        {"DoorTextures", 128, 0, 64, 128, 0.5f, 0.8f, Door(60, 100, 60, 220, 215, 200)},
        {"WindowTextures", 192, 0, 64, 96, 0.6f, 0.7f, Window(230, 230, 225)},
        {"WindowTextures", 256, 0, 64, 96, 0.6f, 0.7f, Window(90, 60, 40)},
        {"WindowTextures", 320, 0, 64, 96, 0.5f, 0.6f, Window(60, 90, 70)},
        {"CorniceTextures", 0, 128, 128, 32, 1.0f, 0.25f, Moulding(200, 195, 180)},
        {"CorniceTextures", 0, 160, 128, 32, 1.0f, 0.25f, Moulding(150, 110, 90)},
        {"DomeTextures", 128, 128, 64, 64, 1.0f, 1.0f, Plaster(210, 170, 90)},
        {"AwningTextures", 192, 128, 64, 64, 1.0f, 1.0f, Stripes(170, 40, 40)},
        {"AwningTextures", 192, 192, 64, 64, 1.0f, 1.0f, Stripes(40, 90, 160)},
        {"BalconyTextures", 256, 128, 64, 64, 1.0f, 1.0f, Plaster(170, 165, 160)},
        {"BalconyTextures", 256, 192, 64, 64, 1.0f, 1.0f, Plaster(120, 90, 70)},
        {"RoofTextures", 0, 256, 256, 256, 4.0f, 4.0f, Roof(150, 70, 50)},
        {"RoofTextures", 256, 256, 256, 256, 4.0f, 4.0f, Roof(110, 110, 115)},
        {"WallTextures", 512, 0, 128, 128, 1.0f, 1.0f, Bricks(160, 80, 60)},
        {"WallTextures", 640, 0, 128, 128, 1.0f, 1.0f, Plaster(215, 205, 180)},
        {"WallTextures", 768, 0, 128, 128, 1.0f, 1.0f, Bricks(170, 165, 150)},
    };
    // Colour swatches: white first, so that a surface without a colour of
    // its own shows its tile unchanged; the last a dim interior grey.
    const int swatches[8][3] = {{255, 255, 255}, {255, 230, 200}, {210, 230, 255}, {255, 210, 210},
                                {220, 255, 220}, {240, 240, 180}, {200, 200, 200}, {90, 90, 95}};
    // A step of 32 for 16 pixel swatches leaves room for the 4 pixel margin WriteAtlas adds on
    // each side.
    for (int i = 0; i < 8; ++i)
        t.push_back({"ColorTextures", 768 + 32 * i, 832, 16, 16, 1.0f, 1.0f,
                     Flat(swatches[i][0], swatches[i][1], swatches[i][2])});
    return t;
}

// The doorway's outline points in tile pixels (x right, y up): outer points
// on the border and their inner mates on the opening's edge.
const int kOuter[][2] = {{0, 0}, {0, 80}, {0, 127}, {32, 127}, {63, 127}, {63, 80}, {63, 0}};
// Entries match kOuter by index: the crown {32, 96} belongs to {32, 127}.
const int kInner[][2] = {{16, 0}, {16, 80}, {21, 91}, {32, 96}, {43, 91}, {47, 80}, {47, 0}};

bool WriteDescription(const std::string& path, const std::vector<Tile>& tiles)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n";
    out << "<BuildingTextures Width=\"" << kSize << "\" Height=\"" << kSize << "\">\n";
    // A tile whose group is absent from this list would be painted but not described. A group
    // without tiles still gets an empty element.
    const char* groups[] = {"DoorTextures", "WindowTextures", "CorniceTextures", "DomeTextures", "AwningTextures",
                            "BalconyTextures", "RoofTextures", "WallTextures", "ColorTextures"};
    for (const char* group : groups) {
        out << "  <" << group << ">\n";
        for (const Tile& t : tiles) {
            if (std::string(t.group) != group)
                continue;
            char line[256];
            // %g rounds to six significant digits, so 0.6f widened to double prints as 0.6.
            std::snprintf(line, sizeof line,
                          "    <Tile WorldWidth=\"%g\" WorldHeight=\"%g\" TextureX=\"%d\" TextureY=\"%d\" "
                          "TextureWidth=\"%d\" TextureHeight=\"%d\"/>\n",
                          double(t.worldW), double(t.worldH), t.x, t.y, t.w, t.h);
            out << line;
        }
        out << "  </" << group << ">\n";
    }
    out << "</BuildingTextures>\n";
    return bool(out);
}

} // namespace

bool WriteAtlas(const std::string& folder)
{
    const std::vector<Tile> tiles = Tiles();
    Picture atlas(kSize, kSize, 0xFF808080);
    Picture outlines(kSize, kSize, kBlack);
    for (const Tile& t : tiles) {
        const int heat = HeatOf(t.group);
        // Colours are sampled at a swatch's top-left corner: a margin of the
        // swatch's own colour keeps its neighbours out of the filter.
        if (std::string(t.group) == "ColorTextures")
            atlas.Fill(t.x - 4, t.y - 4, t.w + 8, t.h + 8, WithHeat(t.paint(0, 0, t), heat));
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x)
                atlas.Set(t.x + x, t.y + y, WithHeat(t.paint(x, y, t), heat));
        if (!t.outline)
            continue;
        // Outline points count y upwards and the picture downwards, hence the flip: {16, 80} on
        // the first door lands at row 0 + 128 - 1 - 80 = 47.
        for (const auto& p : kOuter)
            outlines.Set(t.x + p[0], t.y + t.h - 1 - p[1], kGreen);
        for (const auto& p : kInner)
            outlines.Set(t.x + p[0], t.y + t.h - 1 - p[1], kRed);
    }
    // Every dome takes its colour from this patch.
    atlas.Fill(kDomeColorX - 9, kDomeColorY - 12, 32, 32, WithHeat(Rgb(215, 170, 70), kRoofHeat));
    // The first failure stops the chain, so the files after it are not written.
    return WriteTga(folder + "/Building.tga", atlas) && WriteBmp(folder + "/DoorwayTemplate.bmp", outlines) &&
           WriteDescription(folder + "/BuildingTextures.xml", tiles);
}

} // namespace buildgen
