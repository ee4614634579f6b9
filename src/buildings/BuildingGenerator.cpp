// The random building generator: a plausible description for a bare
// footprint, with door and window tiles whose bays fit the footprint.
#include "buildings/Building.h"

#include "platform/math/Random.h"

#include <numbers>

namespace {

// Searches a tile group from a random start for a tile whose width, scaled
// by s, covers both sides with a whole number of bays each within 20 % of
// it. Returns the tile's index, or -1.
int FindFittingTile(int nGroup, float s, float fXdim, float fYdim, int* pXRepeat, int* pYRepeat)
{
    const int nCount = CBuilding::GetTextureCount(nGroup);
    if (nCount <= 0)
        return -1;
    const int nStart = platform::Rand() % nCount;
    auto fits = [](float fLength, float g, int* pRepeat) {
        *pRepeat = int(fLength / g + 0.5f);
        if (*pRepeat <= 0)
            return false;
        const float l = fLength / float(*pRepeat);
        return !(l > 1.2f * g || l < 0.8f * g);
    };
    for (int i = 0; i < nCount; ++i) {
        const int k = (nStart + i) % nCount;
        const float g = s * CBuilding::GetTexture(nGroup, k).WorldWidth;
        if (fits(fXdim, g, pXRepeat) && fits(fYdim, g, pYRepeat))
            return k;
    }
    return -1;
}

int RepeatAtLeastOne(float fLength, float fTile)
{
    const int n = int(fLength / fTile + 0.5f);
    return n < 1 ? 1 : n;
}

} // namespace

int CBuilding::GenerateRandomDescription(BldgDesc& d)
{
    LoadTextureSpecs();
    // A group the generator draws from may not be empty: the draw would
    // divide by its size.
    for (int nGroup : {kDoorTextures, kWindowTextures, kWallTextures, kRoofTextures, kCorniceTextures})
        if (GetTextureCount(nGroup) == 0)
            return 0;
    const CBuilding* pCurrent = GetCurrentBuilding();
    const float s = pCurrent ? pCurrent->GetTileScale() : 1.0f;
    d.Stories = platform::Rand() % 3 + 2;
    d.Flags = 0;
    d.DoorTex = FindFittingTile(kDoorTextures, s, d.Xdim, d.Ydim, &d.XdoorRepeat, &d.YdoorRepeat);
    if (d.DoorTex < 0)
        return 0;
    d.GrndFloorHeight = s * GetTexture(kDoorTextures, d.DoorTex).WorldHeight;
    d.GrndFloorThickness = 0.125f;
    d.WallTex = platform::Rand() % GetTextureCount(kWallTextures);
    d.RoofTex = platform::Rand() % GetTextureCount(kRoofTextures);
    d.WindowTex = FindFittingTile(kWindowTextures, s, d.Xdim, d.Ydim, &d.XwindowRepeat, &d.YwindowRepeat);
    if (d.WindowTex < 0)
        return 0;
    d.UpperFloorHeight = s * GetTexture(kWindowTextures, d.WindowTex).WorldHeight;
    d.CorniceTex = platform::Rand() % GetTextureCount(kCorniceTextures);
    d.CorniceHeight = d.UpperFloorHeight / 4;
    const BldgTextureSpec& cornice = GetTexture(kCorniceTextures, d.CorniceTex);
    const float v = cornice.WorldWidth * d.CorniceHeight / cornice.WorldHeight;
    d.XcorniceRepeat = RepeatAtLeastOne(d.Xdim, v);
    d.YcorniceRepeat = RepeatAtLeastOne(d.Ydim, v);
    if (platform::Rand() & 1)
        d.Flags |= BldgDesc::kCornice;
    d.ComputeHeights();
    if (platform::Rand() & 1)
        d.Flags |= BldgDesc::kDome;
    d.DomeDiameterFactor = 0.9f;
    d.DomeHeightFactor = 1.0f;
    d.DomeTex = 0;
    d.DomeStyle = platform::Rand() % 3;
    d.AwningTex = 0;
    d.AwningAngle = std::numbers::pi_v<float> / 4;
    d.AwningWidth = 0.5f;
    d.BalconyFloorTex = 0;
    d.BalconyWidth = 0.5f;
    return 1;
}
