/*
 * Fills a new layer profile with complete defaults, so that the numbers and file names are usable
 * before any document is read or any page edits it.
 */
#include "terrain/TerrainLayerProfile.h"

#include <cstdio>

namespace {

// At 5000 grid units per 50 repeats, a texture repeats every 100 units.
constexpr float kDefaultScale = 50.0f;
constexpr float kDefaultLODIncrement = 144.1f;
// Indexed by layer, so "Control.tga" must stay at kControlLayer (3).
constexpr const char* kDefaultTextureFiles[CTerrainLayerProfile::kLayerCount] = {
    "Base.tga", "Texture1.tga", "Texture2.tga", "Control.tga"};

} // namespace

CTerrainLayerProfile::CTerrainLayerProfile() { SetDefaults(); }

void CTerrainLayerProfile::SetDefaults()
{
    for (int i = 0; i < kLayerCount; ++i) {
        ScaleX[i] = kDefaultScale;
        ScaleY[i] = kDefaultScale;
        OffsetX[i] = 0;
        OffsetY[i] = 0;
        MapOneToOne[i] = 0;
        std::snprintf(TextureFile[i], sizeof TextureFile[i], "%s", kDefaultTextureFiles[i]);
    }
    UseBaseTextureAsGradient = 0;
    UseTwoLayersWithGradient = 0;
    LODIncrement = kDefaultLODIncrement;
    std::snprintf(SEMFilename, sizeof SEMFilename, "%s", "SEM file.sem");
    std::snprintf(DustColorTexture, sizeof DustColorTexture, "%s", "Dust Color Texture.tga");
}
