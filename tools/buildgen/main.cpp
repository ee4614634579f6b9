// buildgen FOLDER: writes the building atlas ("Building.tga",
// "BuildingTextures.xml", "DoorwayTemplate.bmp") into the demo folder, then
// the demo town scene "Scenes\demotown.mob" built from its "Scenes\town.mob".
#include "buildgen/Atlas.h"
#include "buildgen/Town.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: buildgen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!buildgen::WriteAtlas(folder)) {
        std::fprintf(stderr, "buildgen: cannot write the atlas into %s\n", folder.c_str());
        return 1;
    }
    // The generator reads the atlas from the working directory.
    std::filesystem::current_path(folder);
    const int nBuildings = buildgen::WriteTown(19);
    if (nBuildings < 0) {
        std::fprintf(stderr, "buildgen: cannot write the demo town in %s\n", folder.c_str());
        return 1;
    }
    std::printf("buildgen: %d buildings in the demo town\n", nBuildings);
    return 0;
}
