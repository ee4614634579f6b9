// Reading a terrain layer profile into the terrain's current profile,
// switching the profile off, and replacing one layer texture.
#include "terrain/Terrain.h"

#include "app/Log.h"
#include "app/XmlDocument.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/fs/Path.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

std::string CTerrain::s_strLayerProfilePath;

namespace {

constexpr const char* kNotFound = "NotFound";
constexpr float kDefaultLODIncrement = 144.1f;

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
    pProfile->LODIncrement = doc.GetFloatAttribute(root, "LODIncrement", kDefaultLODIncrement);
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

} // namespace

const char* CTerrain::GetBaseName(const char* pszPath)
{
    const char* slash = std::strrchr(pszPath, '\\');
    const char* forward = std::strrchr(pszPath, '/');
    if (forward && (!slash || forward > slash))
        slash = forward;
    return slash ? slash + 1 : pszPath;
}

bool CTerrain::IsOpenDEMfile(const char* pszPath)
{
    const char* open = GetDEMFileName();
    return open && pszPath && strcasecmp(GetBaseName(open), GetBaseName(pszPath)) == 0;
}

bool CTerrain::LoadLayerProfile(const char* szPath)
{
    s_bLayerProfileOn = 1;
    if (!szPath || !platform::fs::FileExists(szPath)) {
        ResetLayerProfile();
        return false;
    }
    auto doc = std::make_unique<CXmlDocument>();
    if (doc->Load(szPath) != S_OK) {
        LogPrint("Cannot open Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        ResetLayerProfile();
        return false;
    }
    XMLNODE root = doc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        LogPrint("Error reading Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        ResetLayerProfile();
        return false;
    }
    ReadGlobals(*doc, root, &s_LayerProfile);
    ReadLayers(*doc, root, &s_LayerProfile);
    doc->ReleaseNode(root);
    // The profile's elevation file is named by its base name; the one open
    // under that name, in whatever case, is kept.
    if (!IsOpenDEMfile(s_LayerProfile.SEMFilename) && !OpenDEMfile(s_LayerProfile.SEMFilename)) {
        ResetLayerProfile();
        return false;
    }
    s_strLayerProfilePath = szPath;
    // A missing layer texture switches the profile off again.
    LoadGradientTextures();
    return true;
}

bool CTerrain::SetLayerTexture(const char* pszPath, int nLayer)
{
    if (nLayer < 0 || nLayer >= CTerrainLayerProfile::kLayerCount || !pszPath)
        return false;
    IDirect3DTexture9*& pTexture = s_pLayerTextures[nLayer];
    if (pTexture)
        pTexture->Release();
    pTexture = nullptr;
    IDirect3DDevice9* pDevice = GetDevice();
    if (!pDevice || FAILED(D3DXCreateTextureFromFileA(pDevice, pszPath, &pTexture))) {
        LogPrint((std::string("Failed to load texture") + pszPath).c_str(), false);
        if (pTexture)
            pTexture->Release();
        pTexture = nullptr;
        return false;
    }
    return true;
}
