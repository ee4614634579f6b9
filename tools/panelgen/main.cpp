// panelgen FOLDER: writes the cockpit panel's two images, "Warthog.tga"
// (day) and "WarthogNOD.tga" (night vision, dim green), 1024 x 768 with
// alpha: an instrument panel across the lower part and the canopy frame,
// with the windscreen fully clear so the scene shows through it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Texel {
    std::uint8_t b, g, r, a;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kGaugeRadius = 40;
constexpr double kBezelInner = 36;
constexpr int kTicks = 12;
const Texel kBezel{220, 220, 220, 255};
const Texel kFace{20, 20, 20, 255};
const Texel kMarking{235, 235, 235, 255};
const Texel kNeedle{40, 140, 250, 255}; // orange, as B, G, R

// One gauge's face at (dx, dy) pixels from its centre, inside the bezel: a
// scale of twelve marks round the rim, every third a long one, and a
// needle from the hub at the gauge's own reading.
Texel GaugeFace(double dx, double dy, double needleAngle)
{
    const double d = std::hypot(dx, dy);
    if (d < 4)
        return kMarking;
    const double angle = std::atan2(dy, dx);
    for (int tick = 0; tick < kTicks; ++tick) {
        const double tickAngle = tick * 2 * kPi / kTicks;
        const double off = std::remainder(angle - tickAngle, 2 * kPi) * d; // pixels along the rim
        const double inner = tick % 3 == 0 ? 24 : 29;
        if (std::fabs(off) < 1.3 && d > inner && d < 34)
            return kMarking;
    }
    // The needle: a bar from the hub out to just inside the marks.
    const double ux = std::cos(needleAngle), uy = std::sin(needleAngle);
    const double along = dx * ux + dy * uy;
    const double across = std::fabs(-dx * uy + dy * ux);
    if (along > 0 && along < 30 && across < 1.8 - along * 0.03)
        return kNeedle;
    return kFace;
}

// Grey panel with round gauges; dark frame bars; clear elsewhere.
Texel Panel(int x, int y)
{
    const double fx = double(x) / kWidth;
    const double fy = double(y) / kHeight;
    const double panelTop = 0.62 + 0.08 * std::fabs(fx - 0.5);
    if (fy > panelTop) {
        // Six gauges in two rows.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                const double cx = 0.3 + col * 0.2;
                const double cy = 0.76 + row * 0.13;
                const double dx = (fx - cx) * kWidth, dy = (fy - cy) * kHeight;
                const double d = std::hypot(dx, dy);
                if (d < kGaugeRadius) {
                    // Each gauge reads something different.
                    const double reading = -kPi / 2 + (row * 3 + col) * 1.1;
                    return d > kBezelInner ? kBezel : GaugeFace(dx, dy, reading);
                }
            }
        return Texel{70, 72, 75, 255};
    }
    // Canopy bars: the top edge and two slanted posts.
    const bool top = fy < 0.05;
    const bool leftPost = std::fabs(fx - (0.08 + 0.25 * (1 - fy))) < 0.015;
    const bool rightPost = std::fabs(fx - (0.92 - 0.25 * (1 - fy))) < 0.015;
    if (top || leftPost || rightPost)
        return Texel{40, 42, 45, 255};
    return Texel{0, 0, 0, 0};
}

Texel Night(int x, int y)
{
    Texel t = Panel(x, y);
    const int level = (t.r + t.g + t.b) / 3;
    return Texel{0, std::uint8_t(std::min(255, level / 2 + 20)), 0, t.a};
}

bool WriteTga(const std::string& path, Texel (*texel)(int, int))
{
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2; // uncompressed true colour
    out[12] = kWidth & 0xFF;
    out[13] = kWidth >> 8;
    out[14] = kHeight & 0xFF;
    out[15] = kHeight >> 8;
    out[16] = 32;
    out[17] = 0x28; // 8 alpha bits, rows from the top
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Texel t = texel(x, y);
            out.insert(out.end(), {t.b, t.g, t.r, t.a});
        }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: panelgen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteTga(folder + "/Warthog.tga", Panel) || !WriteTga(folder + "/WarthogNOD.tga", Night)) {
        std::fprintf(stderr, "panelgen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
