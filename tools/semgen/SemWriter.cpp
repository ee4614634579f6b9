/*
 * Makes elevation grids by sampling a height function, and serialises them as a 128-byte header
 * followed by the raw 16-bit samples. Numbers are copied just as they lie in memory, so the file
 * is little-endian only when the host is.
 */
#include "semgen/SemWriter.h"

#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace semgen {
namespace {

void Put(std::string* bytes, size_t offset, const void* value, size_t size)
{
    std::memcpy(bytes->data() + offset, value, size);
}

} // namespace

ElevationGrid MakeGrid(int columns, int rows, float cellSize,
                       const std::function<float(int, int)>& metres)
{
    ElevationGrid grid{columns, rows, cellSize, {}};
    grid.samples.resize(static_cast<size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Converting a float outside the 16-bit range is undefined, so the value is limited
            // before the cast: 40000 is stored as 32767. Halves round away from zero, 100.5 to
            // 101.
            float value = std::clamp(std::round(metres(column, row)), -32768.0f, 32767.0f);
            grid.At(column, row) = static_cast<std::int16_t>(value);
        }
    }
    return grid;
}

bool WriteSemFile(const std::string& path, const ElevationGrid& grid)
{
    // Header bytes not set below stay zero. A grid of 65 x 65 gives 128 + 4225 * 2 = 8578 bytes.
    std::string bytes(128 + grid.samples.size() * 2, '\0');
    Put(&bytes, 0, "BRELMDEM", 8);
    Put(&bytes, 20, &grid.columns, 4);
    Put(&bytes, 24, &grid.rows, 4);
    Put(&bytes, 28, &grid.cellSize, 4);
    // An empty grid has no smallest or largest sample to dereference, so both fields stay 0.
    std::int16_t lowest = 0;
    std::int16_t highest = 0;
    if (!grid.samples.empty()) {
        auto [low, high] = std::minmax_element(grid.samples.begin(), grid.samples.end());
        lowest = *low;
        highest = *high;
    }
    Put(&bytes, 32, &lowest, 2);
    Put(&bytes, 34, &highest, 2);
    Put(&bytes, 128, grid.samples.data(), grid.samples.size() * 2);
    return platform::WriteFileAtomically(path, bytes, true);
}

} // namespace semgen
