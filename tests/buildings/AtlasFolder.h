// A temporary working folder holding a small building atlas: the image
// "Building.tga", its description "BuildingTextures.xml" and the doorway
// outlines "DoorwayTemplate.bmp", laid out from a table of tiles that a
// test may change before writing. Each tile is painted in one flat colour
// of its own. The old working directory comes back at the end.
#pragma once

#include "buildgen/ImageFiles.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace buildingtest {

struct AtlasTile {
    const char* group;
    int x, y, w, h;
    float worldW, worldH;
    std::uint32_t color;
};

// Outline marks in tile pixels, y up from the tile's bottom row.
struct Mark {
    int tile; // index into the tiles
    int x, y;
    std::uint32_t color;
};

constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

constexpr std::uint32_t kDoorColor = 0xFFC83C3C;
constexpr std::uint32_t kWindowColor = 0xFF3C3CC8;
constexpr std::uint32_t kWallColor = 0xFFC8C83C;
constexpr std::uint32_t kRoofColor = 0xFF3CC83C;

inline std::vector<AtlasTile> DefaultTiles()
{
    return {
        // Door 0 carries a doorway outline, door 1 none.
        {"DoorTextures", 0, 0, 10, 20, 2.0f, 3.0f, kDoorColor},
        {"DoorTextures", 16, 0, 10, 20, 2.0f, 3.0f, kDoorColor},
        {"WindowTextures", 96, 0, 10, 10, 2.0f, 2.5f, kWindowColor},
        {"CorniceTextures", 112, 0, 16, 4, 1.0f, 0.25f, 0xFFC87800},
        {"DomeTextures", 128, 0, 8, 8, 1.0f, 1.0f, 0xFF808080},
        {"AwningTextures", 136, 0, 8, 8, 1.0f, 1.0f, 0xFF804080},
        {"BalconyTextures", 144, 0, 8, 8, 1.0f, 1.0f, 0xFF408080},
        {"RoofTextures", 0, 32, 32, 32, 4.0f, 4.0f, kRoofColor},
        {"WallTextures", 32, 32, 32, 32, 1.0f, 1.0f, kWallColor},
        {"ColorTextures", 200, 8, 4, 4, 1.0f, 1.0f, kWhite},
        {"ColorTextures", 208, 8, 4, 4, 1.0f, 1.0f, 0xFFFF8080},
        {"ColorTextures", 216, 8, 4, 4, 1.0f, 1.0f, 0xFF8080FF},
    };
}

// The outline of door 0, a doorway three pixels in from either side whose
// top comes to a point: five pairs, outer points up the left border, at the
// top and down the right border.
inline std::vector<Mark> DefaultMarks()
{
    return {{0, 0, 0, kGreen}, {0, 0, 12, kGreen}, {0, 5, 19, kGreen}, {0, 9, 12, kGreen}, {0, 9, 0, kGreen},
            {0, 3, 0, kRed},   {0, 3, 12, kRed},   {0, 5, 15, kRed},   {0, 6, 12, kRed},   {0, 6, 0, kRed}};
}

class AtlasFolder {
public:
    AtlasFolder() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(m_folder.Path()); }
    ~AtlasFolder() { std::filesystem::current_path(m_previous); }

    std::vector<AtlasTile> tiles = DefaultTiles();
    std::vector<Mark> marks = DefaultMarks();
    int size = 256;

    void Write() const
    {
        buildgen::Picture image(size, size, 0xFF000000), outlines(size, size, 0xFF000000);
        std::ofstream xml(m_folder.File("BuildingTextures.xml"), std::ios::binary);
        xml << "<?xml version=\"1.0\"?>\n<Atlas Width=\"" << size << "\" Height=\"" << size << "\">\n";
        for (const char* group : {"DoorTextures", "WindowTextures", "CorniceTextures", "DomeTextures",
                                  "AwningTextures", "BalconyTextures", "RoofTextures", "WallTextures",
                                  "ColorTextures"}) {
            xml << "<" << group << ">";
            for (const AtlasTile& t : tiles) {
                if (std::string(t.group) != group)
                    continue;
                char line[200];
                std::snprintf(line, sizeof line,
                              "<T WorldWidth=\"%g\" WorldHeight=\"%g\" TextureX=\"%d\" TextureY=\"%d\" "
                              "TextureWidth=\"%d\" TextureHeight=\"%d\"/>",
                              double(t.worldW), double(t.worldH), t.x, t.y, t.w, t.h);
                xml << line;
                // A swatch is sampled at its top-left corner: a margin of its
                // own colour keeps the neighbours out of the filter.
                const int margin = std::string(group) == "ColorTextures" ? 2 : 0;
                image.Fill(t.x - margin, t.y - margin, t.w + 2 * margin, t.h + 2 * margin, t.color);
            }
            xml << "</" << group << ">\n";
        }
        xml << "</Atlas>\n";
        for (const Mark& m : marks) {
            const AtlasTile& t = tiles[size_t(m.tile)];
            outlines.Set(t.x + m.x, t.y + t.h - 1 - m.y, m.color);
        }
        buildgen::WriteTga(m_folder.File("Building.tga"), image);
        buildgen::WriteBmp(m_folder.File("DoorwayTemplate.bmp"), outlines);
    }

    std::string File(const std::string& name) const { return m_folder.File(name); }

private:
    testsupport::TempFolder m_folder;
    std::filesystem::path m_previous;
};

} // namespace buildingtest
