// Reading a terrain layer profile (first version).
#include "terrain/Terrain.h"

#include "app/Log.h"
#include "app/XmlDocument.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace {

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
    s_bLayerProfileOn = 1;
    auto doc = std::make_unique<CXmlDocument>();
    if (!szPath || doc->Load(szPath) != S_OK) {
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
    char semFile[MAX_PATH] = "NotFound";
    doc->CopyStringAttribute(root, "SEMFilename", semFile, MAX_PATH);
    doc->ReleaseNode(root);
    const char* open = GetDEMFileName();
    if (!(open && strcasecmp(BaseName(open), semFile) == 0) && !OpenDEMfile(semFile)) {
        ResetLayerProfile();
        return false;
    }
    // A missing layer texture switches the profile off again.
    LoadGradientTextures();
    return true;
}
