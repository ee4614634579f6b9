// The terrain's layer profile, colour scheme and cache setting.
#include "terrain/Terrain.h"

#include "app/Log.h"
#include "app/XmlDocument.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace {

int g_bLayerProfileOn = 0;
int g_bMeshCache = 1;
int g_nColorScheme = 0;
// Fogged distance fades into the plain sky that the horizon draws.
constexpr D3DCOLOR kFogColor = 0xFF4060A0;

const char* BaseName(const char* pszPath)
{
    const char* slash = std::strrchr(pszPath, '\\');
    const char* forward = std::strrchr(pszPath, '/');
    if (forward && (!slash || forward > slash))
        slash = forward;
    return slash ? slash + 1 : pszPath;
}

} // namespace

bool CTerrain::LoadLayerProfile(const char* szPath)
{
    g_bLayerProfileOn = 1;
    auto doc = std::make_unique<CXmlDocument>();
    if (!szPath || doc->Load(szPath) != S_OK) {
        LogPrint("Cannot open Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        g_bLayerProfileOn = 0;
        return false;
    }
    XMLNODE root = doc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        LogPrint("Error reading Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        g_bLayerProfileOn = 0;
        return false;
    }
    char semFile[MAX_PATH] = "NotFound";
    doc->CopyStringAttribute(root, "SEMFilename", semFile, MAX_PATH);
    doc->ReleaseNode(root);
    const char* open = GetDEMFileName();
    if (open && strcasecmp(BaseName(open), semFile) == 0)
        return true;
    if (!OpenDEMfile(semFile)) {
        g_bLayerProfileOn = 0;
        return false;
    }
    return true;
}

int CTerrain::IsLayerProfileOn() { return g_bLayerProfileOn; }

void CTerrain::SetMeshCacheEnabled(int bEnabled) { g_bMeshCache = bEnabled; }

int CTerrain::IsMeshCacheEnabled() { return g_bMeshCache; }

int CTerrain::GetColorScheme() { return g_nColorScheme; }

int CTerrain::SetColorScheme(int nScheme)
{
    const int nPrevious = g_nColorScheme;
    g_nColorScheme = nScheme;
    return nPrevious;
}

D3DCOLOR CTerrain::GetFogColor() { return kFogColor; }
