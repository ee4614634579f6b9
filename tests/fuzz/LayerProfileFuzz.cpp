// Terrain layer profiles of any bytes: what is read must be usable by the
// shading, which divides by the scales and steps by the level of detail.
#include "FuzzFolder.h"
#include "terrain/TerrainLayerProfileReader.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::EnterScratchFolder("layers");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::WriteBytes("input.tlp", data, size);
    CXmlDocument doc;
    if (doc.Load("input.tlp") != S_OK)
        return 0;
    XMLNODE root = doc.GetRootElement();
    if (root == INVALID_XMLNODE)
        return 0;
    CTerrainLayerProfile profile;
    ReadTerrainLayerProfile(doc, root, &profile);
    doc.ReleaseNode(root);
    if (!(profile.LODIncrement > 0) || !std::isfinite(profile.LODIncrement))
        std::abort();
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        if (!(profile.ScaleX[i] > 0) || !(profile.ScaleY[i] > 0) || !std::isfinite(profile.OffsetX[i]) ||
            std::strlen(profile.TextureFile[i]) >= MAX_PATH)
            std::abort();
    }
    return 0;
}
