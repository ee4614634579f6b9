// Writes the demo's terrain layer profile and its images into the demo
// folder: three tiled ground textures (grass, rock, sand), the control map
// that blends them over the whole grid (red: rock, green: sand), the dust
// colour texture, and "Terrain\demo.tlp" that names them.
//
// Usage: layertex <demo folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels on a 0 to 255 scale, kept as fractions and free to overshoot until Byte clamps them.
struct Rgb {
    double r, g, b;
};

// Value noise that repeats every period cells, so tiled textures join.
double Lattice(int x, int y, int period, unsigned seed)
{
    // The remainder of a negative number is negative in C++, hence the second step: with period 8,
    // -1 becomes 7 and 8 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// The curve is flat at 0 and 1, so neighbouring noise cells meet without a visible crease.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// Blends the four lattice values around the point, first along x and then along y. The weights add
// up to 1, so the result stays within the lattice's 0 to 1.
double Noise(double x, double y, int period, unsigned seed)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const double c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Octaves over a texture of the given size, 0 to 1, seamless.
double Fractal(int x, int y, int size, int cells, unsigned seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 4; ++octave) {
        const int period = cells << octave;
        // Cells double with each octave: 8 gives periods 8, 16, 32 and 64. At x = size the
        // coordinate equals the period, which Lattice wraps to 0, so opposite edges join.
        sum += amplitude * Noise(double(x) * period / size, double(y) * period / size, period, seed + octave);
        weight += amplitude;
        amplitude *= 0.5;
    }
    // The amplitudes 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by that sum brings the
    // result back to 0 to 1.
    return sum / weight;
}

// Clamped before the conversion, since a value such as 260 would otherwise wrap to 4.
std::uint8_t Byte(double v) { return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); }

// An uncompressed 24-bit TGA, its first row at the top.
bool WriteTga(const std::string& path, int size, const std::function<Rgb(int, int)>& pixel)
{
    // The size serves as both width and height, low byte first: 256 is stored as 0, 1. It must fit
    // in 16 bits.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::uint8_t(size & 0xFF),
                                       std::uint8_t(size >> 8), std::uint8_t(size & 0xFF), std::uint8_t(size >> 8),
                                       24, 0x20};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb c = pixel(x, y);
            bytes.push_back(Byte(c.b));
            bytes.push_back(Byte(c.g));
            bytes.push_back(Byte(c.r));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

Rgb Tinted(const Rgb& base, double shade) { return Rgb{base.r * shade, base.g * shade, base.b * shade}; }

constexpr int kTile = 256;

bool WriteGround(const std::string& folder)
{
    // All three images are attempted even when one fails, as the results are combined only at the
    // end. A lattice with the period of the whole tile gives every texel its own value, here the
    // fine grain of the blades.
    const bool grass = WriteTga(folder + "/DemoGrass.tga", kTile, [](int x, int y) {
        const double n = Fractal(x, y, kTile, 8, 11), blade = Lattice(x, y, kTile, 12);
        return Tinted(Rgb{78, 118, 46}, 0.75 + 0.35 * n + 0.12 * (blade - 0.5));
    });
    const bool rock = WriteTga(folder + "/DemoRock.tga", kTile, [](int x, int y) {
        const double n = Fractal(x, y, kTile, 4, 21), grain = Fractal(x, y, kTile, 32, 22);
        // Noise within 0.02 of its middle value traces thin contour lines, which are darkened to
        // 0.6 as cracks.
        const double crack = std::fabs(Fractal(x, y, kTile, 6, 23) - 0.5) < 0.02 ? 0.6 : 1.0;
        return Tinted(Rgb{122, 116, 108}, (0.7 + 0.4 * n + 0.15 * (grain - 0.5)) * crack);
    });
    const bool sand = WriteTga(folder + "/DemoSand.tga", kTile, [](int x, int y) {
        // Sixteen waves over 256 texels make ripples 16 texels apart, bent by up to 6 texels of
        // noise. The number of waves must stay whole for the tile to join at its sides.
        const double ripple = 0.5 + 0.5 * std::sin((x + 6 * Fractal(x, y, kTile, 4, 31)) * 2 * M_PI * 16 / kTile);
        return Tinted(Rgb{204, 184, 132}, 0.85 + 0.1 * ripple + 0.1 * Lattice(x, y, kTile, 32));
    });
    return grass && rock && sand;
}

// Stretched once over the grid: rock in broad patches, sand in a winding
// band, grass between.
bool WriteControl(const std::string& folder)
{
    constexpr int kSize = 512;
    return WriteTga(folder + "/DemoControl.tga", kSize, [](int x, int y) {
        const double rock = Fractal(x, y, kSize, 3, 41);
        // Distance in rows from a centre line that swings once over the width: at x = 128 the sine
        // is 1 and the line lies at row 384.
        const double band = std::fabs(y - kSize * (0.5 + 0.25 * std::sin(x * 2 * M_PI / kSize)));
        // Rock fades in from noise 0.55 and is full at 0.675.
        const double red = std::fmin(std::fmax((rock - 0.55) * 8, 0.0), 1.0);
        // Sand is full on the centre line and gone 40 rows away; 10 rows off it is 0.75, stored as
        // 191.
        const double green = std::fmin(std::fmax(1.0 - band / 40.0, 0.0), 1.0);
        return Rgb{255 * red, 255 * green, 0};
    });
}

bool WriteDust(const std::string& folder)
{
    // The name must match DustColorTexture in the profile.
    return WriteTga(folder + "/Dust Color Texture.tga", 64, [](int x, int y) {
        return Tinted(Rgb{176, 152, 112}, 0.9 + 0.2 * Fractal(x, y, 64, 4, 51));
    });
}

bool WriteProfile(const std::string& folder)
{
    // Opening the file does not create the Terrain folder, so it must exist. The layers' texture
    // names must match those the image writers use.
    std::ofstream out(folder + "/Terrain/demo.tlp");
    out << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
           "<Globals UseBaseTextureAsGradient=\"0\" UseTwoLayersWithGradient=\"0\" LODIncrement=\"144.1\" "
           "SEMFilename=\"Terrain\\demo.sem\" DustColorTexture=\"Dust Color Texture.tga\">\n"
           "  <Layer ScaleX=\"120\" ScaleY=\"120\" OffsetX=\"0\" OffsetY=\"0\" MapOneToOne=\"0\" "
           "TextureFile=\"DemoGrass.tga\"/>\n"
           "  <Layer ScaleX=\"80\" ScaleY=\"80\" OffsetX=\"0\" OffsetY=\"0\" MapOneToOne=\"0\" "
           "TextureFile=\"DemoRock.tga\"/>\n"
           "  <Layer ScaleX=\"150\" ScaleY=\"150\" OffsetX=\"0\" OffsetY=\"0\" MapOneToOne=\"0\" "
           "TextureFile=\"DemoSand.tga\"/>\n"
           "  <Layer ScaleX=\"50\" ScaleY=\"50\" OffsetX=\"0\" OffsetY=\"0\" MapOneToOne=\"1\" "
           "TextureFile=\"DemoControl.tga\"/>\n"
           "</Globals>\n";
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: layertex <demo folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Stops at the first failure, so the profile is written only after the images it names.
    if (!WriteGround(folder) || !WriteControl(folder) || !WriteDust(folder) || !WriteProfile(folder)) {
        std::fprintf(stderr, "layertex: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
