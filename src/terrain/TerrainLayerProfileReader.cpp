// Reading a ".tlp" document into a layer profile.
#include "terrain/TerrainLayerProfileReader.h"

#include <cstdio>
#include <limits>

namespace {

constexpr const char* kNotFound = "NotFound";
constexpr float kDocumentDefaultLODIncrement = 144.1f;
constexpr float kDocumentDefaultScale = 50.0f;
// Beyond these a value is damage: a million repeats per 5000 grid units is
// finer than any texel. A scale or step of 0 or less is none at all (a scale
// of 0 stretches one texel over the world): the default stands in for it.
constexpr float kLargestScale = 1e6f;
constexpr float kLargestValue = 1e9f;
constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();
constexpr FileNumberRange kStepRange{kSmallestPositive, kLargestValue, true};
constexpr FileNumberRange kScaleRange{kSmallestPositive, kLargestScale, true};
constexpr FileNumberRange kOffsetRange{-kLargestValue, kLargestValue};

// Each text of a profile names a file. Missing ones read "NotFound"; long
// ones are cut to the field.
void ReadText(CXmlDocument& doc, XMLNODE node, const char* pszName, char (&field)[MAX_PATH])
{
    std::snprintf(field, sizeof field, "%s", kNotFound);
    doc.CopyFileNameAttribute(node, pszName, field, MAX_PATH);
}

void ReadGlobals(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile)
{
    pProfile->UseBaseTextureAsGradient = doc.GetIntAttribute(root, "UseBaseTextureAsGradient", 0);
    pProfile->UseTwoLayersWithGradient = doc.GetIntAttribute(root, "UseTwoLayersWithGradient", 0);
    pProfile->LODIncrement = doc.GetCheckedFloatAttribute(root, "LODIncrement", kDocumentDefaultLODIncrement, kStepRange);
    ReadText(doc, root, "SEMFilename", pProfile->SEMFilename);
    ReadText(doc, root, "DustColorTexture", pProfile->DustColorTexture);
}

void ReadLayer(CXmlDocument& doc, XMLNODE node, int nLayer, CTerrainLayerProfile* pProfile)
{
    ReadText(doc, node, "TextureFile", pProfile->TextureFile[nLayer]);
    pProfile->ScaleX[nLayer] = doc.GetCheckedFloatAttribute(node, "ScaleX", kDocumentDefaultScale, kScaleRange);
    pProfile->ScaleY[nLayer] = doc.GetCheckedFloatAttribute(node, "ScaleY", kDocumentDefaultScale, kScaleRange);
    pProfile->OffsetX[nLayer] = doc.GetCheckedFloatAttribute(node, "OffsetX", 0.0f, kOffsetRange);
    pProfile->OffsetY[nLayer] = doc.GetCheckedFloatAttribute(node, "OffsetY", 0.0f, kOffsetRange);
    pProfile->MapOneToOne[nLayer] = doc.GetIntAttribute(node, "MapOneToOne", 0);
}

// Layers are filled from the first four child nodes, whatever they are
// called; a profile with fewer keeps the layers it does not name.
void ReadLayers(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile)
{
    XMLNODE child = doc.FindChild(root, nullptr);
    for (int layer = 0; layer < CTerrainLayerProfile::kLayerCount && child != INVALID_XMLNODE; ++layer) {
        ReadLayer(doc, child, layer, pProfile);
        XMLNODE next = doc.GetNextSibling(child);
        doc.ReleaseNode(child);
        child = next;
    }
    doc.ReleaseNode(child);
}

} // namespace

void ReadTerrainLayerProfile(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile)
{
    ReadGlobals(doc, root, pProfile);
    ReadLayers(doc, root, pProfile);
}
