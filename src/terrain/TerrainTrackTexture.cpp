// The custom terrain texture: a 1024 x 1024 24-bit bitmap of the ground
// coloured by height on the Default ramp, with the current mission's route
// painted over it as a brown track.
#include "terrain/Terrain.h"

#include "app/windows/ProgressDialog.h"
#include "app/services/SaveFailures.h"
#include "mission/Mission.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Path.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"
#include "resources/TerrainTextures.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kCaption = "CTerrain::CreateTrackTexture()";
constexpr int kDefaultRamp = 156;
constexpr int kSide = 1024;
// 14 bytes of file header and 40 of info header, as BitmapHeaders writes them.
constexpr int kHeaderBytes = 54;
// A row takes 1024 * 3 = 3072 bytes, a multiple of four, so the format's row padding is not
// needed. Another side length might need it.
constexpr int kPixelBytes = kSide * kSide * 3;
constexpr int kPixelsPerMetre = 2834;
constexpr float kWaterRamp = 0.05f;
constexpr float kLandSpan = 0.85f;
// Land runs from 0.15 just above 0 m to 0.15 + 0.85 = 1.0 at the highest elevation, clear of the
// water position at 0.05.
constexpr float kLowestLand = 0.15f;
// Cross-track distances in grid units: the track's own width, and where its
// blend into the ground ends.
constexpr float kTrackHalfWidth = 4.0f;
constexpr float kTrackBlendEnd = 12.0f;
constexpr float kTrackColor[3] = {64, 32, 0}; // red, green, blue

struct Rgb {
    float c[3]; // red, green, blue
};

// Blends the two neighbouring texels linearly. At u = 1 both indices are clamped to the last
// texel, so the result is that texel and nothing is read past the ramp.
Rgb RampColor(const DWORD* ramp, float u)
{
    const float t = kTerrainRampWidth * u;
    const int i0 = std::clamp(int(t), 0, kTerrainRampWidth - 1);
    const int i1 = std::min(i0 + 1, kTerrainRampWidth - 1);
    const float f = t - float(i0);
    Rgb rgb;
    for (int ch = 0; ch < 3; ++ch) {
        // Red sits in bits 16 to 23 of a texel, so the shifts are 16, 8 and 0.
        const int shift = 16 - 8 * ch;
        const float a = float((ramp[i0] >> shift) & 0xFF), b = float((ramp[i1] >> shift) & 0xFF);
        rgb.c[ch] = float(int(std::clamp(a * (1 - f) + b * f, 0.0f, 255.0f)));
    }
    return rgb;
}

// Distances of 4 or less, negative ones included, give the plain track colour, and from 12 on the
// ground is unchanged.
Rgb WithTrack(Rgb ground, float fCrossTrack)
{
    if (fCrossTrack >= kTrackBlendEnd)
        return ground;
    if (fCrossTrack <= kTrackHalfWidth)
        return Rgb{{kTrackColor[0], kTrackColor[1], kTrackColor[2]}};
    // The ground's share grows from 0 at 4 units to 1 at 12. At 8 units q is 0.5, so a ground red
    // of 200 becomes 200 * 0.5 + 64 * 0.5 = 132.
    const float q = (fCrossTrack - kTrackHalfWidth) / (kTrackBlendEnd - kTrackHalfWidth);
    for (int ch = 0; ch < 3; ++ch)
        ground.c[ch] = float(int(ground.c[ch] * q + kTrackColor[ch] * (1 - q)));
    return ground;
}

// Appends the low byte first whatever the machine's own order: 54 in four bytes becomes 36 00 00
// 00 in hex.
void PutLittleEndian(std::string* pOut, std::uint32_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        pOut->push_back(char((value >> (8 * i)) & 0xFF));
}

// The fields must add up to exactly kHeaderBytes, because CreateTrackTexture starts the pixels at
// that offset.
std::string BitmapHeaders()
{
    std::string h = "BM";
    PutLittleEndian(&h, kHeaderBytes + kPixelBytes, 4);
    PutLittleEndian(&h, 0, 4);
    PutLittleEndian(&h, kHeaderBytes, 4);
    PutLittleEndian(&h, 40, 4);
    PutLittleEndian(&h, kSide, 4);
    // A positive height means the rows are stored bottom up, which is why CreateTrackTexture flips
    // them.
    PutLittleEndian(&h, kSide, 4);
    PutLittleEndian(&h, 1, 2);
    PutLittleEndian(&h, 24, 2);
    PutLittleEndian(&h, 0, 4); // no compression
    PutLittleEndian(&h, 0, 4); // image size
    PutLittleEndian(&h, kPixelsPerMetre, 4);
    PutLittleEndian(&h, kPixelsPerMetre, 4);
    PutLittleEndian(&h, 0, 4);
    PutLittleEndian(&h, 0, 4);
    return h;
}

void ShowTimeRemaining(CProgressDialog* pProgress, int nRow, DWORD dwStart)
{
    const float p = float(nRow) / kSide;
    // The unsigned subtraction stays right if the tick count wraps once during the work.
    const float e = float(GetTickCount() - dwStart) / 1000.0f;
    const float r = e / p - e;
    const int minutes = int(r / 60);
    char text[64];
    std::snprintf(text, sizeof text, "Time remaining: %d:%.2d", minutes, int(r) - 60 * minutes);
    pProgress->SetText(text);
    pProgress->SetPos(nRow);
}

} // namespace

int CTerrain::CreateTrackTexture(const char* pszOutput)
{
    // Always the Default ramp, whatever scheme is active, and read as texels, so no device texture
    // is involved.
    const DWORD* ramp = TerrainRampTexels(kDefaultRamp);
    if (!ramp) {
        MessageBox(nullptr, "Failed to load gradient bitmap", kCaption, MB_ICONWARNING);
        return 0;
    }
    const CMission* mission = CMission::GetCurrentMission();
    const float columns = float(GetDEMcolumns());
    const float rows = float(GetDEMrows());
    const DEMHEADER* header = GetDEMHeader();
    // Converted to grid units to match the heights it divides below. A missing header gives 0,
    // which the next test turns into 1.
    float normaliser = header ? MetersToGrid(float(header->nMaxElevation)) : 0.0f;
    // A terrain that never rises above 0 m would divide by nothing.
    if (!(normaliser > 0))
        normaliser = 1.0f;

    std::string bitmap = BitmapHeaders();
    bitmap.resize(kHeaderBytes + kPixelBytes);
    // Taken after the resize, which may move the buffer; the string must not grow while this
    // pointer is in use.
    char* pixels = &bitmap[kHeaderBytes];
    CProgressDialog progress(GetMainWindow(), TRUE);
    progress.SetRange(kSide);
    progress.SetCaption("Creating texture bitmap");
    progress.SetText("");
    const DWORD start = GetTickCount();
    for (int j = 0; j < kSide; ++j) {
        if (j > 0)
            ShowTimeRemaining(&progress, j, start);
        for (int k = 0; k < kSide; ++k) {
            // Scales the pixel to the whole grid: with 2048 columns, k = 512 gives x = 1024.
            const float x = float(k) / kSide * columns;
            const float y = float(j) / kSide * rows;
            const float h = GetElevation(x, y);
            // Half the highest elevation gives 0.5 * 0.85 + 0.15 = 0.575 on the ramp.
            Rgb rgb = RampColor(ramp, h <= 0 ? kWaterRamp : h * kLandSpan / normaliser + kLowestLand);
            float along = 0, cross = 0;
            // Without a mission or a route the ground colour stays as it is. Only the cross-track
            // distance is used.
            if (mission && !(mission->ProjectOntoRoute(x, y, &along, &cross) & CMission::kProjectNoRoute))
                rgb = WithTrack(rgb, cross);
            // Row 0 of the grid is the picture's top, the file's last row.
            char* pixel = pixels + 3 * (k + (kSide - 1 - j) * kSide);
            // The format stores blue, green, red, the reverse of Rgb.
            pixel[0] = char(int(rgb.c[2]));
            pixel[1] = char(int(rgb.c[1]));
            pixel[2] = char(int(rgb.c[0]));
        }
    }
    // Taken down before the save, so it is gone if the failure message appears.
    progress.Destroy();
    // Whole or not at all: a failed write leaves no part of a bitmap behind.
    if (!pszOutput || !platform::WriteFileAtomically(platform::fs::ToNativePath(pszOutput), bitmap)) {
        // A null path also ends here; the test above stops before using it, and the text then
        // names no file.
        std::string text = "Failed to open output bitmap file";
        if (pszOutput)
            text += "\n\n" + FailedSaveText(pszOutput);
        MessageBox(nullptr, text.c_str(), pszOutput ? kSaveFailedCaption : kCaption, MB_ICONWARNING);
    }
    return 0;
}
