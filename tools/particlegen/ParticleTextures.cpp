/*
 * Draws two map icons with QPainter and three particle textures by formula. An icon is a vector
 * drawing saved as PNG. A texture comes from a small function giving the opacity at a point; Draw
 * calls it for each texel, and the noise functions supply the raggedness of the smoke. Both public
 * functions stop at the first file that cannot be written and leave the earlier ones in place.
 */
#include "particlegen/ParticleTextures.h"

#include "buildgen/ImageFiles.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace particlegen {
namespace {

constexpr int kTextureSize = 64;

QPainterPath Flame()
{
    // The outline is in the icon's 32 by 32 pixel coordinates and ends where it began, at (16, 3),
    // so it can be both filled and stroked.
    QPainterPath path(QPointF(16, 3));
    path.cubicTo(24, 12, 26, 18, 24, 24);
    path.cubicTo(22, 29.5, 10, 29.5, 8, 24);
    path.cubicTo(6, 18, 10, 14, 13, 9);
    path.cubicTo(14, 14, 16, 15, 17, 15);
    path.cubicTo(18, 11, 17, 7, 16, 3);
    return path;
}

bool WriteIcon(const std::string& path, bool bSelected)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    if (bSelected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 140));
        p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    }
    p.setPen(QPen(bSelected ? QColor(255, 255, 255) : QColor(90, 32, 0), 1.2));
    p.setBrush(QColor(255, 138, 30));
    p.drawPath(Flame());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 224, 96));
    p.drawEllipse(QPointF(16, 23), 4, 5);
    // The painter has to finish with the image before it is saved.
    p.end();
    return icon.save(QString::fromStdString(path), "PNG");
}

// Deterministic value noise, so every build draws the same smoke.
float Hash(int x, int y)
{
    // Unsigned arithmetic lets the products wrap and gives negative coordinates a defined value
    // too. The low 16 bits become a float from 0 to 1, both included.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y)
{
    // Blends the hashes of the four surrounding grid points, first along x and then along y.
    // Rounding must go down, not towards zero, because the smoke also asks for negative
    // coordinates: -0.5 lies in cell -1 with fraction 0.5, where a plain cast would give cell 0
    // and fraction -0.5.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// White texels whose alpha is shape(distance from the centre 0..1, x, y).
template <class Shape>
buildgen::Picture Draw(Shape shape)
{
    buildgen::Picture picture(kTextureSize, kTextureSize, 0);
    const float half = kTextureSize / 2.0f;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Samples at texel centres, so the coordinates run from -0.984 to 0.984 and the
            // picture is symmetric. In the corners the distance reaches about 1.39, so a shape
            // must cope with values above 1.
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float alpha = std::clamp(shape(std::sqrt(dx * dx + dy * dy), dx, dy), 0.0f, 1.0f);
            // Alpha sits in the top byte, rounded to nearest: 0.5 becomes 128. Clear texels stay
            // white as well, so filtering brings no dark fringe to the edges.
            picture.Set(x, y, (std::uint32_t(alpha * 255.0f + 0.5f) << 24) | 0xFFFFFF);
        }
    return picture;
}

} // namespace

bool WriteMapIcons(const std::string& folder)
{
    return WriteIcon(folder + "/570.png", false) && WriteIcon(folder + "/571.png", true);
}

bool WriteTextures(const std::string& folder)
{
    // The clamp to 0 comes before the power, as a negative base with exponent 1.5 gives NaN.
    // Halfway out the alpha is 0.5 to the power 1.5, about 0.35.
    const auto spot = [](float r, float, float) { return std::pow(std::max(0.0f, 1.0f - r), 1.5f); };
    const auto puff = [](float r, float x, float y) {
        // Coarse and fine noise add up to n from 0 to 1. It moves the edge, which lies where r is
        // 1 / (0.8 + 0.5n), between 1.25 and about 0.77, and also varies the density inside.
        const float n = 0.6f * Noise(x * 4 + 10, y * 4 + 10) + 0.4f * Noise(x * 9 + 3, y * 9 + 7);
        return std::max(0.0f, 1.0f - r * (0.8f + 0.5f * n)) * (0.5f + 0.6f * n);
    };
    const auto spark = [](float r, float x, float y) {
        // The smaller of |x| and |y| is zero on the axes, which makes four arms. At (0.5, 0) the
        // arm gives 0.5 and the glow 0.15, together 0.65; at (0.25, 0.25) only the glow of about
        // 0.19 is left.
        const float star = std::max(0.0f, 1.0f - 6.0f * std::min(std::fabs(x), std::fabs(y)) - r);
        return std::max(std::max(0.0f, 1.0f - 4.0f * r), star + 0.3f * std::max(0.0f, 1.0f - r));
    };
    return buildgen::WriteTga(folder + "/Particle.tga", Draw(spot)) &&
           buildgen::WriteTga(folder + "/Smoke.tga", Draw(puff)) &&
           buildgen::WriteTga(folder + "/Spark.tga", Draw(spark));
}

} // namespace particlegen
