// Writes elevation files (".sem"): the 128-byte header and the samples, row
// by row, little-endian. The program itself only reads these files and edits
// samples in place, so every terrain it opens comes from here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace semgen {

struct ElevationGrid {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f; // metres between neighbouring samples
    std::vector<std::int16_t> samples; // row by row, metres

    std::int16_t& At(int column, int row) { return samples[static_cast<size_t>(row) * columns + column]; }
};

// Fills a grid from a function of (column, row) giving metres.
ElevationGrid MakeGrid(int columns, int rows, float cellSize,
                       const std::function<float(int, int)>& metres);

// The whole file or nothing; the header's lowest and highest elevations are
// taken from the samples.
bool WriteSemFile(const std::string& path, const ElevationGrid& grid);

} // namespace semgen
