// The terrain. So far its elevation file: one ".sem" file open at a time, the
// grid's size and cell size, metres to grid units and back, the ground height
// and normal at any point, raw rectangles of samples for the terrain editor,
// and the centre point. Everything here is class-wide; main thread only.
//
// Positions and heights are in grid units: x counts columns, y counts rows,
// one unit is the cell size, and heights are converted into the same unit.
#pragma once

#include "platform/math/D3DXMath.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

// The 128-byte header of an elevation file, fields in file order.
#pragma pack(push, 1)
struct DEMHEADER {
    char szMagic[8]; // "BRELMDEM", no terminator
    BYTE reserved1[12];
    std::int32_t nColumns;
    std::int32_t nRows;
    float fCellSize; // metres between neighbouring samples
    std::int16_t nMinElevation;
    std::int16_t nMaxElevation;
    BYTE reserved2[92];
};
#pragma pack(pop)
static_assert(sizeof(DEMHEADER) == 128, "the header is 128 bytes on disk");

class CTerrain {
public:
    static constexpr int kColorSchemeMonochrome = 3;

    static bool OpenDEMfile(const char* szPath);
    // First version of the layer profile: opens the elevation file that the
    // ".tlp" names (root attribute "SEMFilename"), keeping the one already
    // open when its base name matches; the layer textures come with the
    // terrain tiles. False, with the profile off, when either fails.
    static bool LoadLayerProfile(const char* szPath);
    static int IsLayerProfileOn();
    // The scenario's "Cache" value, stored before the terrain opens.
    static void SetMeshCacheEnabled(int bEnabled);
    static int IsMeshCacheEnabled();
    static int GetColorScheme();
    // Returns the previous scheme.
    static int SetColorScheme(int nScheme);
    // The fog colour of the current scheme (ARGB).
    static D3DCOLOR GetFogColor();
    static void CloseDEMfile();

    // Ground height in grid units; writes the surface normal when asked.
    static float GetElevation(float x, float y, D3DXVECTOR3* pNormal = nullptr);
    // Normal of a plane rising by the given amounts per grid unit; shorter
    // than 1 where both rises are non-zero, as the tiles' lighting expects.
    static void GetSurfaceNormal(D3DXVECTOR3* pOut, float fRiseX, float fRiseY);

    static float MetersToGrid(float fMeters);
    static float GridToMeters(float fGrid);
    static D3DXVECTOR3* GridToKilometers(D3DXVECTOR3* pV);
    static float GetCellSizeKm();
    static int GetDEMcolumns();
    static int GetDEMrows();
    static D3DXVECTOR3* GetCenterPoint(D3DXVECTOR3* pOut);
    static const char* GetDEMFileName();
    static const DEMHEADER* GetDEMHeader();
    static DWORD GetDEMAccessMode();
    // Metres: the larger of 0.8 x the highest elevation and 1000.
    static float GetGradientNormalizer();

    // Right and bottom are exclusive; samples are raw metres, row by row.
    static bool ReadHeightRectangle(const RECT* pRect, std::int16_t* pOut);
    static bool WriteHeightRectangle(const RECT* pRect, const std::int16_t* pIn);

    // Shading settings the scene's lighting section carries. First version:
    // stored only, until the tiles' shading uses them.
    static int GetMonochromeColor(); // 0x00BBGGRR
    static void SetMonochromeColor(int nColor);
    static float GetSpecularIntensity();
    static void SetSpecularIntensity(float fIntensity);
    static float GetSpecularPower();
    static void SetSpecularPower(float fPower);

private:
    static bool IsValidRectangle(const RECT* pRect);
    static bool TransferRectangle(const RECT* pRect, std::int16_t* pRead,
                                  const std::int16_t* pWrite);
};
