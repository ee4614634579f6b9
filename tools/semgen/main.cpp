// semgen SHAPE OUTPUT.sem: writes an elevation file of a named shape, and
// its map image beside it (the same name with ".bmp").
#include "semgen/MapImage.h"
#include "semgen/Shapes.h"

#include <string>

#include <cstdio>

int main(int argc, char** argv)
{
    semgen::ElevationGrid grid;
    if (argc != 3 || !semgen::MakeShape(argv[1], &grid)) {
        std::fprintf(stderr, "Usage: semgen SHAPE OUTPUT.sem\nShapes:");
        for (const auto& name : semgen::ShapeNames())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!semgen::WriteSemFile(argv[2], grid)) {
        std::fprintf(stderr, "semgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::string map = argv[2];
    map = map.substr(0, map.find_last_of('.')) + ".bmp";
    if (!semgen::WriteMapImage(map, grid)) {
        std::fprintf(stderr, "semgen: cannot write %s\n", map.c_str());
        return 1;
    }
    std::printf("%s: %d x %d samples, cell %g m\n", argv[2], grid.columns, grid.rows,
                grid.cellSize);
    return 0;
}
