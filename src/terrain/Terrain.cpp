#include "terrain/Terrain.h"

#include "app/log/Log.h"
#include "app/xml/FileNumber.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "platform/win/MessageBox.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

namespace {

constexpr char kMagic[8] = {'B', 'R', 'E', 'L', 'M', 'D', 'E', 'M'};
constexpr const char* kOpenCaption = "CTerrain::OpenDEMfile()";
constexpr float kVerticalScale = 1.0f;
// From a millimetre to a hundred kilometres: beyond, its inverse, which turns
// every sample into a height, is no usable number (1e-39 made every height
// infinite).
constexpr FileNumberRange kCellSizeMeters{1e-3f, 1e5f};

// The open elevation file and what is derived from it. The header copy keeps
// its values after closing, as callers that held on to it expect.
struct ElevationFile {
    platform::MappedFile file;
    std::string path;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    // Why the file could not be opened for writing; empty when it was.
    std::string readOnlyReason;
    DEMHEADER header{};
    float inverseCellSize = 1.0f;
    float gradientNormalizer = 4000.0f;
};

ElevationFile g_dem;

std::size_t SampleOffset(int column, int row)
{
    return sizeof(DEMHEADER) +
           2 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(g_dem.header.nColumns) +
                static_cast<std::size_t>(column));
}

std::int16_t RawSample(std::size_t offset)
{
    std::int16_t sample;
    std::memcpy(&sample, g_dem.file.Data() + offset, sizeof sample);
    return sample;
}

float ToGridUnits(std::int16_t sample)
{
    return sample * g_dem.inverseCellSize * kVerticalScale;
}

// Everything the height query and the rectangles rely on: at least a 2 x 2
// grid, a usable cell size, and every sample actually in the file. Empty
// when the header is usable, else why not, naming the field at fault.
std::string HeaderFault(const DEMHEADER& header, std::size_t fileSize)
{
    char text[160];
    if (header.nColumns < 2 || header.nRows < 2) {
        std::snprintf(text, sizeof text, "its grid of %d x %d samples (bytes 20 to 27) is smaller than 2 x 2",
                      int(header.nColumns), int(header.nRows));
        return text;
    }
    if (!(header.fCellSize >= kCellSizeMeters.fLowest && header.fCellSize <= kCellSizeMeters.fHighest)) {
        std::snprintf(text, sizeof text, "its cell size (the float at byte 28) is %g, not from %g to %g metres",
                      double(header.fCellSize), double(kCellSizeMeters.fLowest), double(kCellSizeMeters.fHighest));
        return text;
    }
    std::size_t samples =
        static_cast<std::size_t>(header.nColumns) * static_cast<std::size_t>(header.nRows);
    if ((fileSize - sizeof(DEMHEADER)) / 2 < samples) {
        std::snprintf(text, sizeof text, "it holds %zu of the %d x %d samples its header names",
                      (fileSize - sizeof(DEMHEADER)) / 2, int(header.nColumns), int(header.nRows));
        return text;
    }
    return "";
}

// A file that may not be written opens for reading: the terrain shows, and
// only its editing is refused, for the reason kept in *pReadOnlyReason. A
// file that is no file to read (a folder, a pipe) is refused once, with
// *pFailure saying what it is.
bool OpenEitherWay(const std::string& nativePath, platform::MappedFile* file, DWORD* access,
                   std::string* pReadOnlyReason, std::string* pFailure)
{
    pReadOnlyReason->clear();
    constexpr platform::fs::FileKind kKind = platform::fs::FileKind::kTerrain;
    if (platform::fs::RefusalReason(nativePath, kKind).empty()) {
        if (file->Open(nativePath, platform::MappedFile::Access::ReadWrite, kKind, pReadOnlyReason)) {
            *access = GENERIC_READ | GENERIC_WRITE;
            return true;
        }
        if (!platform::MayReplaceFile(nativePath))
            *pReadOnlyReason = "the file is write-protected";
    }
    *access = GENERIC_READ;
    return file->Open(nativePath, platform::MappedFile::Access::ReadOnly, kKind, pFailure);
}

} // namespace

bool CTerrain::OpenDEMfile(const char* szPath, std::string* pFailure)
{
    // Told in its own box unless the caller tells it; every box goes to the
    // log too.
    auto refuse = [&](const std::string& boxText, const std::string& reason) {
        if (pFailure)
            *pFailure = std::string(szPath) + ": " + reason;
        else
            MessageBox(nullptr, (boxText + "\n\n" + szPath + ": " + reason).c_str(), kOpenCaption, MB_OK);
        return false;
    };
    std::string nativePath = platform::fs::ToNativePath(szPath);
    platform::MappedFile file;
    DWORD access = 0;
    std::string readOnlyReason;
    std::string failure;
    bool bOpened = false;
    {
        // Its box, or its caller, says why the file was not read, once.
        platform::fs::CallerSaysRefusals callerSays;
        bOpened = OpenEitherWay(nativePath, &file, &access, &readOnlyReason, &failure);
    }
    if (!bOpened)
        return refuse(std::string("Failed to open DEM file ") + szPath, failure);
    if (file.Size() < sizeof(DEMHEADER))
        return refuse("Error reading DEM file header", "the file is shorter than its 128-byte header");
    DEMHEADER header;
    std::memcpy(&header, file.Data(), sizeof header);
    if (std::memcmp(header.szMagic, kMagic, sizeof kMagic) != 0)
        return refuse("DEM file invalid format", "it does not begin with \"BRELMDEM\"");
    const std::string fault = HeaderFault(header, file.Size());
    if (!fault.empty())
        return refuse("DEM file invalid format", fault);

    CloseDEMfile();
    g_dem.file = std::move(file);
    g_dem.path = szPath;
    g_dem.access = access;
    g_dem.readOnlyReason = readOnlyReason;
    g_dem.header = header;
    g_dem.inverseCellSize = 1.0f / header.fCellSize;
    float scaledHighest = 0.8f * header.nMaxElevation;
    g_dem.gradientNormalizer = scaledHighest < 1000.0f ? 1000.0f : scaledHighest;

    LogPrint(szPath, 0);
    char line[64];
    std::snprintf(line, sizeof line, "%d columns, %d rows", header.nColumns, header.nRows);
    LogPrint(line, 0);
    SetUpTiles();
    return true;
}

void CTerrain::CloseDEMfile()
{
    if (!g_dem.file.IsOpen())
        return;
    // The handle goes first, so that the last tile's destructor does not
    // close the file a second time.
    g_dem.file.Close();
    g_dem.path.clear();
    while (s_pFirstTile)
        delete s_pFirstTile;
    FreeMeshCache();
    // The next footprint update rebuilds the slot grid.
    s_nSlotOriginX = s_nSlotOriginY = INT32_MAX;
}

float CTerrain::GetElevation(float x, float y, D3DXVECTOR3* pNormal)
{
    if (!g_dem.file.IsOpen()) {
        if (pNormal)
            *pNormal = D3DXVECTOR3(0, 0, 1);
        return 0;
    }
    // The upper clamp is columns - 2 so the four samples below always lie in
    // the file; the last column and row only ever enter the normal.
    float px = std::fmax(std::fmin(x + 0.5f, g_dem.header.nColumns - 2.0f), 0.0f);
    float py = std::fmax(std::fmin(y + 0.5f, g_dem.header.nRows - 2.0f), 0.0f);
    int ix = static_cast<int>(px);
    int iy = static_cast<int>(py);
    float fx = px - ix;
    float fy = py - iy;

    std::size_t offset = SampleOffset(ix, iy);
    std::size_t nextRow = 2 * static_cast<std::size_t>(g_dem.header.nColumns);
    float h00 = ToGridUnits(RawSample(offset));
    float h10 = ToGridUnits(RawSample(offset + 2));
    float h01 = ToGridUnits(RawSample(offset + nextRow));
    float h11 = ToGridUnits(RawSample(offset + nextRow + 2));

    // The cell splits along its diagonal from (0, 0) to (1, 1).
    if (fx > fy) {
        if (pNormal)
            GetSurfaceNormal(pNormal, h10 - h00, h11 - h10);
        if (fx == 0)
            return h00;
        float r = fy / fx;
        float edge = r * h11 + (1 - r) * h10;
        return fx * edge + (1 - fx) * h00;
    }
    if (pNormal)
        GetSurfaceNormal(pNormal, h11 - h01, h01 - h00);
    if (fy == 0)
        return h00;
    float r = fx / fy;
    float edge = r * h11 + (1 - r) * h01;
    return fy * edge + (1 - fy) * h00;
}

void CTerrain::GetSurfaceNormal(D3DXVECTOR3* pOut, float fRiseX, float fRiseY)
{
    D3DXVECTOR3 u(1, 0, fRiseX);
    D3DXVECTOR3 v(0, 1, fRiseY);
    D3DXVec3Normalize(&u, &u);
    D3DXVec3Normalize(&v, &v);
    D3DXVec3Cross(pOut, &u, &v);
}

float CTerrain::MetersToGrid(float fMeters) { return fMeters / g_dem.header.fCellSize; }

float CTerrain::GridToMeters(float fGrid) { return fGrid * g_dem.header.fCellSize; }

D3DXVECTOR3* CTerrain::GridToKilometers(D3DXVECTOR3* pV)
{
    pV->x *= g_dem.header.fCellSize / 1000.0f;
    pV->y *= g_dem.header.fCellSize / 1000.0f;
    pV->z *= g_dem.header.fCellSize / kVerticalScale;
    return pV;
}

float CTerrain::GetCellSizeKm() { return g_dem.header.fCellSize / 1000.0f; }

int CTerrain::GetDEMcolumns() { return g_dem.header.nColumns; }

int CTerrain::GetDEMrows() { return g_dem.header.nRows; }

D3DXVECTOR3* CTerrain::GetCenterPoint(D3DXVECTOR3* pOut)
{
    pOut->x = g_dem.header.nColumns * 0.5f;
    pOut->y = g_dem.header.nRows * 0.5f;
    pOut->z = GetElevation(pOut->x, pOut->y);
    return pOut;
}

const char* CTerrain::GetDEMFileName()
{
    return g_dem.file.IsOpen() ? g_dem.path.c_str() : nullptr;
}

const DEMHEADER* CTerrain::GetDEMHeader() { return g_dem.file.IsOpen() ? &g_dem.header : nullptr; }

DWORD CTerrain::GetDEMAccessMode() { return g_dem.access; }

std::string CTerrain::GetDEMReadOnlyReason() { return g_dem.readOnlyReason; }

float CTerrain::GetGradientNormalizer() { return g_dem.gradientNormalizer; }

int CTerrain::ReadSampleRow(int nRow, int nFirstColumn, int nCount, float* pOut)
{
    if (!g_dem.file.IsOpen() || nRow < 0 || nRow >= g_dem.header.nRows || nFirstColumn < 0)
        return kSeekFailed;
    if (nFirstColumn + nCount > g_dem.header.nColumns)
        return kReadFailed;
    std::size_t offset = SampleOffset(nFirstColumn, nRow);
    for (int i = 0; i < nCount; ++i) {
        std::int16_t sample = RawSample(offset + 2 * static_cast<std::size_t>(i));
        pOut[i] = sample < 0 ? 0.0f : static_cast<float>(sample);
    }
    return kRowRead;
}

bool CTerrain::IsValidRectangle(const RECT* pRect)
{
    return g_dem.file.IsOpen() && pRect->left >= 0 && pRect->top >= 0 &&
           pRect->right <= g_dem.header.nColumns && pRect->bottom <= g_dem.header.nRows &&
           pRect->right > pRect->left && pRect->bottom > pRect->top;
}

bool CTerrain::TransferRectangle(const RECT* pRect, std::int16_t* pRead,
                                 const std::int16_t* pWrite)
{
    if (!IsValidRectangle(pRect))
        return false;
    std::size_t width = static_cast<std::size_t>(pRect->right - pRect->left);
    if (!pRead)
        return WriteRectangleWhole(pRect, pWrite);
    for (LONG row = pRect->top; row < pRect->bottom; ++row) {
        std::size_t offset = SampleOffset(pRect->left, row);
        std::size_t first = static_cast<std::size_t>(row - pRect->top) * width;
        std::memcpy(pRead + first, g_dem.file.Data() + offset, width * 2);
    }
    return true;
}

bool CTerrain::WriteRectangleWhole(const RECT* pRect, const std::int16_t* pWrite)
{
    // A rectangle is written whole or not at all: the rows a failing write
    // left behind are put back from a copy, so the file never holds half an
    // edit that undo knows nothing about.
    const std::size_t width = static_cast<std::size_t>(pRect->right - pRect->left);
    const std::size_t height = static_cast<std::size_t>(pRect->bottom - pRect->top);
    std::vector<std::int16_t> before(width * height);
    TransferRectangle(pRect, before.data(), nullptr);
    for (std::size_t row = 0; row < height; ++row) {
        const std::size_t offset = SampleOffset(pRect->left, pRect->top + LONG(row));
        if (g_dem.file.Write(offset, pWrite + row * width, width * 2) == width * 2)
            continue;
        for (std::size_t back = 0; back <= row; ++back)
            g_dem.file.Write(SampleOffset(pRect->left, pRect->top + LONG(back)), before.data() + back * width,
                             width * 2);
        return false;
    }
    return true;
}

bool CTerrain::ReadHeightRectangle(const RECT* pRect, std::int16_t* pOut)
{
    return TransferRectangle(pRect, pOut, nullptr);
}

bool CTerrain::WriteHeightRectangle(const RECT* pRect, const std::int16_t* pIn)
{
    return TransferRectangle(pRect, nullptr, pIn);
}
