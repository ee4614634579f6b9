/*
 * Builds a complete BMP in memory and then puts it on disk under a temporary name, which is
 * renamed once every byte is written. For each sample WriteMapImage finds its place between the
 * lowest and highest elevation and a brightness from its neighbours, and HeightColour turns the
 * two into three colour bytes. The grid must hold columns times rows samples, since they are
 * indexed without a check.
 */
#include "semgen/MapImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace semgen {
namespace {

// Shifting stores the low byte first whatever the host's byte order: 54 becomes 54, 0, 0, 0. The
// buffer must already reach four bytes past the offset.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Low ground green, higher ground brown, the top pale.
void HeightColour(float t, float light, std::uint8_t* bgr)
{
    const float low[3] = {60, 140, 70};
    const float mid[3] = {150, 130, 90};
    const float high[3] = {225, 220, 210};
    const float* a = t < 0.5f ? low : mid;
    const float* b = t < 0.5f ? mid : high;
    // Each half of the range is stretched to 0..1, and both halves give the middle colour at 0.5,
    // so there is no seam. For t = 0.25, f is 0.5 and the unlit colour is (105, 135, 80).
    const float f = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
    for (int c = 0; c < 3; ++c) {
        const float v = (a[c] + (b[c] - a[c]) * f) * light;
        // The tables are in red, green, blue order but BMP stores blue first, hence 2 - c. The
        // clamp matters because light can exceed 1: 225 * 1.15 is 258.75, too large for a byte.
        bgr[2 - c] = std::uint8_t(std::clamp(v, 0.0f, 255.0f));
    }
}

} // namespace

bool WriteMapImage(const std::string& path, const ElevationGrid& grid)
{
    const int w = grid.columns;
    const int h = grid.rows;
    if (w < 2 || h < 2)
        return false;
    // BMP rows are padded to a multiple of four bytes: 65 pixels take 195 bytes and are stored in
    // 196.
    const std::size_t rowBytes = (std::size_t(w) * 3 + 3) & ~std::size_t(3);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling also sets
    // the row padding and the header fields not written below, such as compression (none).
    std::vector<std::uint8_t> out(54 + rowBytes * std::size_t(h), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, std::uint32_t(out.size()));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, std::uint32_t(w));
    Put32(out, 22, std::uint32_t(h));
    out[26] = 1;
    out[28] = 24;
    Put32(out, 34, std::uint32_t(rowBytes * std::size_t(h)));
    auto at = [&grid](int c, int r) { return float(grid.samples[std::size_t(r) * std::size_t(grid.columns) + std::size_t(c)]); };
    const auto [lowest, highest] = std::minmax_element(grid.samples.begin(), grid.samples.end());
    // A flat grid would give a span of 0; the minimum of 1 avoids dividing by it, and every sample
    // then gets the lowest colour.
    const float span = std::max(1.0f, float(*highest - *lowest));
    for (int r = 0; r < h; ++r) {
        // A positive height stores rows bottom-up: grid row 0 is the last.
        std::uint8_t* row = &out[54 + rowBytes * std::size_t(h - 1 - r)];
        for (int c = 0; c < w; ++c) {
            const float z = at(c, r);
            const float dx = at(std::min(c + 1, w - 1), r) - at(std::max(c - 1, 0), r);
            const float dy = at(c, std::min(r + 1, h - 1)) - at(c, std::max(r - 1, 0));
            const float slope = (-dx - dy) / (2 * grid.cellSize);
            const float light = std::clamp(0.9f + 0.15f * slope, 0.6f, 1.15f);
            HeightColour((z - float(*lowest)) / span, light, row + std::size_t(c) * 3);
        }
    }
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes buffered data, so a full disk may only show here. It is tested first so that
    // the file is closed even after a failed write.
    if (std::fclose(file) != 0 || !written) {
        std::remove(partial.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

} // namespace semgen
