// Reading a terrain layer profile into the terrain's current profile,
// switching the profile off, and replacing one layer texture.
#include "terrain/Terrain.h"

#include "app/log/Log.h"
#include "app/services/RefusalText.h"
#include "app/xml/XmlDocument.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReadFile.h"
#include "terrain/TerrainLayerProfileReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>

std::string CTerrain::s_strLayerProfilePath;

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

bool CTerrain::LoadLayerProfile(const char* szPath, std::string* pFailure)
{
    s_bLayerProfileOn = 1;
    auto refuse = [&](const std::string& reason) {
        if (pFailure && !reason.empty())
            *pFailure = std::string(szPath ? szPath : "") + ": " + reason;
        ResetLayerProfile();
        return false;
    };
    // A loop of links is no file either, but not a missing one: the reader
    // gives its reason.
    if (!szPath || (!platform::fs::FileExists(szPath) &&
                    platform::fs::RefusalReason(platform::fs::ToNativePath(szPath), platform::fs::FileKind::kXml).empty()))
        return refuse(std::strerror(ENOENT));
    auto doc = std::make_unique<CXmlDocument>();
    // A caller given the failure says why, with the file's name, once.
    std::optional<platform::fs::CallerSaysRefusals> callerSays;
    if (pFailure)
        callerSays.emplace();
    const HRESULT hr = doc->Load(szPath);
    callerSays.reset();
    // A caller given the failure says it; otherwise a refusal the reader
    // said is not said again.
    if (hr != S_OK) {
        if (!pFailure && !doc->WasLoadFailureSaid())
            LogPrint("Cannot open Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        // What the document says: a folder in the file's place is no XML
        // that cannot be read.
        return refuse(doc->GetLoadFailure());
    }
    XMLNODE root = doc->GetRootElement();
    if (!root || root == INVALID_XMLNODE) {
        if (!pFailure)
            LogPrint("Error reading Terrain Layer Profile file: CTerrain::LoadGradientTextures().", false);
        return refuse("it has no root element");
    }
    ReadTerrainLayerProfile(*doc, root, &s_LayerProfile);
    doc->ReleaseNode(root);
    // The profile's elevation file is named by its base name; the one open
    // under that name, in whatever case, is kept.
    std::string demFailure;
    if (!IsOpenDEMfile(s_LayerProfile.SEMFilename)
        && !OpenDEMfile(s_LayerProfile.SEMFilename, pFailure ? &demFailure : nullptr))
        return refuse(demFailure.empty() ? "" : "the elevation file it names, " + demFailure);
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
        // A file refused for what it is has been said, with why.
        if (pDevice && !platform::fs::IsRefused(pszPath, platform::fs::FileKind::kPicture))
            LogPrint(WithPictureFailure("Failed to load texture", pszPath).c_str(), false);
        if (pTexture)
            pTexture->Release();
        pTexture = nullptr;
        return false;
    }
    return true;
}
