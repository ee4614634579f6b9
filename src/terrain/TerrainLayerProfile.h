// A terrain layer profile: up to four layer textures that dress the ground
// instead of the colour-scheme ramp (three tiled ground textures and a
// control texture stretched over the grid), the elevation file it belongs
// to, the dust colour texture and the level-of-detail increment.
//
// The tiles read its level of detail and the shading its layer parameters;
// TerrainLayerProfileReader.h reads a ".tlp" file into it and
// TerrainLayerFiles.h holds the Layers page's file actions.
#pragma once

#include "platform/win/WinTypes.h"

class CTerrainLayerProfile {
public:
    static constexpr int kLayerCount = 4;
    // Layer 3 chooses, per point, among the other three.
    static constexpr int kControlLayer = 3;

    CTerrainLayerProfile();
    void SetDefaults();

    // Repeats per 5000 grid units.
    float ScaleX[kLayerCount];
    float ScaleY[kLayerCount];
    // Hundredths of a repeat.
    float OffsetX[kLayerCount];
    float OffsetY[kLayerCount];
    // Set: the layer is stretched once over the whole grid.
    int MapOneToOne[kLayerCount];
    int UseBaseTextureAsGradient;
    int UseTwoLayersWithGradient;
    // Grid units from the camera per step of level of detail.
    float LODIncrement;
    // Base names, resolved against the working directory.
    char SEMFilename[MAX_PATH];
    char DustColorTexture[MAX_PATH];
    char TextureFile[kLayerCount][MAX_PATH];
};
