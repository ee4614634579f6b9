/*
 * Runs the file dialogs for a terrain layer profile and the files it names: saving the profile as
 * XML, picking a layer texture, an SEM file or a dust texture, and writing a generated terrain
 * texture. Each function builds a FileChoice, whose buffer both proposes a name and receives the
 * chosen path, and cancelling the dialog changes nothing. The caller's working profile receives
 * base names only, while the full path goes to CTerrain or the main window.
 */
#include "terrain/TerrainLayerFiles.h"

#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "app/services/SaveFailures.h"
#include "app/xml/XmlDocument.h"
#include "editors/PlannerMap.h"
#include "environment/DustVoxel.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <cstdio>
#include <string>

namespace {

// Pairs of label and pattern, each ended by a zero. The literal's own final zero supplies the
// second one that closes the list.
constexpr const char kTextureFilter[] = "Tga Files\0*.tga\0Png files\0*.png\0Bmp Files\0*.bmp\0"
                                        "Jpg Files\0*.jpg\0All Files\0*.*\0";

// The elevation file's path with its extension replaced.
std::string OpenFileWithExtension(const char* pszExtension)
{
    const char* open = CTerrain::GetDEMFileName();
    std::string path = open ? open : "";
    // Only a dot after the last slash starts an extension: "maps\site.dem" becomes
    // "maps\site.tlp", but in "maps.v2\site" the dot belongs to the folder and stays. With no file
    // open the result is the bare extension.
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + pszExtension;
}

// A dialog over a MAX_PATH buffer that starts with the proposed name.
struct FileChoice {
    char file[MAX_PATH] = {};
    OPENFILENAME ofn{};

    FileChoice(HWND hOwner, const std::string& proposed, const char* pszTitle, const char* pszFilter,
               const char* pszExtension, DWORD dwFlags)
    {
        // Cuts a name that is too long and still ends it with a zero.
        std::snprintf(file, sizeof file, "%s", proposed.c_str());
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = hOwner;
        ofn.lpstrFilter = pszFilter;
        // Points into this same object, so a FileChoice must not be copied or moved before the
        // dialog is done with it. The title and filter are held by pointer too and must outlive
        // the dialog.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = ".";
        ofn.lpstrTitle = pszTitle;
        ofn.Flags = dwFlags;
        ofn.lpstrDefExt = pszExtension;
    }
};

void SetBaseName(char (&field)[MAX_PATH], const char* pszPath)
{
    std::snprintf(field, sizeof field, "%s", CTerrain::GetBaseName(pszPath));
}

} // namespace

bool WriteTerrainLayerProfile(const CTerrainLayerProfile* p, const char* pszPath)
{
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Globals", nullptr);
    doc.SetIntAttribute(root, "UseBaseTextureAsGradient", p->UseBaseTextureAsGradient);
    doc.SetIntAttribute(root, "UseTwoLayersWithGradient", p->UseTwoLayersWithGradient);
    doc.SetFloatAttribute(root, "LODIncrement", p->LODIncrement);
    doc.SetAttribute(root, "SEMFilename", p->SEMFilename);
    doc.SetAttribute(root, "DustColorTexture", p->DustColorTexture);
    for (int i = 0; i < CTerrainLayerProfile::kLayerCount; ++i) {
        XMLNODE layer = doc.AddElement(root, "Layer", nullptr);
        doc.SetFloatAttribute(layer, "ScaleX", p->ScaleX[i]);
        doc.SetFloatAttribute(layer, "ScaleY", p->ScaleY[i]);
        doc.SetFloatAttribute(layer, "OffsetX", p->OffsetX[i]);
        doc.SetFloatAttribute(layer, "OffsetY", p->OffsetY[i]);
        doc.SetIntAttribute(layer, "MapOneToOne", p->MapOneToOne[i]);
        doc.SetAttribute(layer, "TextureFile", p->TextureFile[i]);
        // Each layer's node is released within its own pass; the root is kept until the last layer
        // has been added.
        doc.ReleaseNode(layer);
    }
    doc.ReleaseNode(root);
    // Any result other than S_OK counts as failure, which SaveTerrainLayerProfile reports to the
    // user.
    return doc.Save(pszPath) == S_OK;
}

void SaveTerrainLayerProfile(HWND hOwner, const CTerrainLayerProfile* pWorking)
{
    FileChoice choice(hOwner, OpenFileWithExtension(".tlp"), "Save Terrain Layer Profile",
                      "Terrain Layer Profile Files\0*.tlp\0", "tlp", OFN_OVERWRITEPROMPT);
    if (!GetSaveFileName(&choice.ofn))
        return;
    if (!WriteTerrainLayerProfile(pWorking, choice.file)) {
        const std::string text = "Failed to save the terrain layer profile.\n\n" + FailedSaveText(choice.file);
        MessageBox(hOwner, text.c_str(), kSaveFailedCaption, MB_ICONWARNING);
    }
}

void ChooseLayerTexture(HWND hOwner, CTerrainLayerProfile* pWorking, int nLayer)
{
    // The number indexes TextureFile directly, so it must be checked before the dialog is built.
    if (nLayer < 0 || nLayer >= CTerrainLayerProfile::kLayerCount)
        return;
    FileChoice choice(hOwner, pWorking->TextureFile[nLayer], "Set Texture for Layer", kTextureFilter, "tga", 0);
    // The name is recorded only once SetLayerTexture has succeeded, so a cancelled or failed
    // choice keeps the old one.
    if (GetOpenFileName(&choice.ofn) && CTerrain::SetLayerTexture(choice.file, nLayer))
        SetBaseName(pWorking->TextureFile[nLayer], choice.file);
}

void ChooseSEMFile(HWND hOwner, CTerrainLayerProfile* pWorking)
{
    const char* open = CTerrain::GetDEMFileName();
    FileChoice choice(hOwner, open ? CTerrain::GetBaseName(open) : "", "Set SEM File", "SEM Files\0*.sem\0", "sem",
                      OFN_FILEMUSTEXIST);
    if (!GetOpenFileName(&choice.ofn))
        return;
    // Checked first, so that choosing the file already open ends with a message and reloads
    // nothing.
    if (CTerrain::IsOpenDEMfile(choice.file)) {
        MessageBox(CGameObject::GetMainWindow(), "That SEM file is already assigned to this TLP file.",
                   "Cannot load SEM file.", MB_OK);
        return;
    }
    // OpenDEMfile runs only if AcceptTerrainMap agrees, and the profile changes only if both
    // succeed.
    if (!AcceptTerrainMap(choice.file) || !CTerrain::OpenDEMfile(choice.file))
        return;
    SetBaseName(pWorking->SEMFilename, choice.file);
    // The message carries a pointer to a buffer on this stack. SendMessage returns only after the
    // handler has run, so the path is still there to read; a posted message would outlive it.
    SendMessage(CGameObject::GetMainWindow(), WM_APP_OPEN_TERRAIN, reinterpret_cast<WPARAM>(choice.file), 0);
}

void ChooseDustTextureFile(HWND hOwner, CTerrainLayerProfile* pWorking)
{
    FileChoice choice(hOwner, pWorking->DustColorTexture, "Set Dust Texture File", kTextureFilter, "tga",
                      OFN_FILEMUSTEXIST);
    if (!GetOpenFileName(&choice.ofn))
        return;
    SetBaseName(pWorking->DustColorTexture, choice.file);
    // The new name has to be in pWorking before the profile is handed over, and the dust objects
    // are restored after that.
    CTerrain::SetLayerProfile(pWorking);
    CDustVoxel::RestoreStaticDeviceObjects(CGameObject::GetDevice());
}

void GenerateCustomTerrainTexture(HWND hOwner)
{
    // The ending replaces the extension, so "site.dem" proposes "site_tex.bmp".
    FileChoice choice(hOwner, OpenFileWithExtension("_tex.bmp"), "Generate custom terrain texture",
                      "Bitmap (*.bmp)\0*.bmp\0", "bmp", OFN_OVERWRITEPROMPT);
    if (GetSaveFileName(&choice.ofn))
        CTerrain::CreateTrackTexture(choice.file);
}
