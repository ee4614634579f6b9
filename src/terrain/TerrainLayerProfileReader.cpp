// Reading a ".tlp" document into a layer profile, and the values refused.
#include "terrain/TerrainLayerProfileReader.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kNotFound = "NotFound";
constexpr float kDocumentDefaultLODIncrement = 144.1f;
constexpr float kDocumentDefaultScale = 50.0f;
// Beyond these a value is damage: a million repeats per 5000 grid units is
// finer than any texel.
constexpr float kLargestScale = 1e6f;
constexpr float kLargestValue = 1e9f;

// Missing text attributes read "NotFound"; long ones are cut to the field.
void ReadText(CXmlDocument& doc, XMLNODE node, const char* pszName, char (&field)[MAX_PATH])
{
    std::snprintf(field, sizeof field, "%s", kNotFound);
    doc.CopyStringAttribute(node, pszName, field, MAX_PATH);
}

void ReadGlobals(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile)
{
    pProfile->UseBaseTextureAsGradient = doc.GetIntAttribute(root, "UseBaseTextureAsGradient", 0);
    pProfile->UseTwoLayersWithGradient = doc.GetIntAttribute(root, "UseTwoLayersWithGradient", 0);
    pProfile->LODIncrement = doc.GetFloatAttribute(root, "LODIncrement", kDocumentDefaultLODIncrement);
    ReadText(doc, root, "SEMFilename", pProfile->SEMFilename);
    ReadText(doc, root, "DustColorTexture", pProfile->DustColorTexture);
}

void ReadLayer(CXmlDocument& doc, XMLNODE node, int nLayer, CTerrainLayerProfile* pProfile)
{
    ReadText(doc, node, "TextureFile", pProfile->TextureFile[nLayer]);
    pProfile->ScaleX[nLayer] = doc.GetFloatAttribute(node, "ScaleX", 0.0f);
    pProfile->ScaleY[nLayer] = doc.GetFloatAttribute(node, "ScaleY", 0.0f);
    pProfile->OffsetX[nLayer] = doc.GetFloatAttribute(node, "OffsetX", 0.0f);
    pProfile->OffsetY[nLayer] = doc.GetFloatAttribute(node, "OffsetY", 0.0f);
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

// fValue, or fDefault when fValue is not a number in (fLowest, fHighest].
bool Refuse(float* pfValue, float fLowest, float fHighest, float fDefault)
{
    if (std::isfinite(*pfValue) && *pfValue > fLowest && *pfValue <= fHighest)
        return false;
    *pfValue = fDefault;
    return true;
}

bool RefuseAbsurdValues(CTerrainLayerProfile* p)
{
    bool bRefused = Refuse(&p->LODIncrement, 0, kLargestValue, kDocumentDefaultLODIncrement);
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        bRefused |= Refuse(&p->ScaleX[i], 0, kLargestScale, kDocumentDefaultScale);
        bRefused |= Refuse(&p->ScaleY[i], 0, kLargestScale, kDocumentDefaultScale);
        bRefused |= Refuse(&p->OffsetX[i], -kLargestValue, kLargestValue, 0);
        bRefused |= Refuse(&p->OffsetY[i], -kLargestValue, kLargestValue, 0);
    }
    return bRefused;
}

} // namespace

bool ReadTerrainLayerProfile(CXmlDocument& doc, XMLNODE root, CTerrainLayerProfile* pProfile)
{
    ReadGlobals(doc, root, pProfile);
    ReadLayers(doc, root, pProfile);
    return RefuseAbsurdValues(pProfile);
}
