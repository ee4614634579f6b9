// Loading files into the running scene: the "Open..." dialog, a file
// dropped on the main window, and what follows a new terrain.
#include "app/shell/Talvex.h"

#include "aircraft/Flight.h"
#include "app/shell/TalvexHelpers.h"
#include "editors/MissionPlanner.h"
#include "editors/PlannerMap.h"
#include "mission/Mission.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshObject.h"
#include "scene/objects/GameObject.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Opens a file picked in the dialog or dropped on the window, and sets the scene up anew once
// another terrain has loaded. Both entry points pass a path to OpenFileByExtension, which picks
// the loader by extension. The terrain branches reach OnTerrainLoaded only after the map was
// accepted and loaded; it then clears flights and missions before it creates the planner.
constexpr const char* kTitleWords[] = {"Plemwick", "Brelmora", "Tessivar", "Corvandel", "Zant"};
// Pairs of label and pattern, each text ended by a null; the literal's own terminator adds the
// second null that ends the list.
constexpr char kOpenFilter[] = "Terrain file (*.sem)\0*.sem\0"
                               "Terrain Layer Profile (*.tlp)\0*.tlp\0"
                               "Scene objects (*.mob)\0*.mob\0"
                               "Mission (*.mis)\0*.mis\0";
// Every mission type but the UAV mission (type 0).
constexpr int kAllButUavMissions = ~1;

// The text after the last folder separator, the whole text without one.
const char* NamePart(const char* pszPath)
{
    // The result points into pszPath and lives no longer than it: "maps/alps.sem" gives
    // "alps.sem", and a path ending in a separator gives an empty text.
    const char* name = pszPath;
    for (const char* p = pszPath; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    return name;
}

void ReportUnknownFileType(const char* pszPath) { MessageBox(nullptr, pszPath, "Unknown file type", MB_OK); }

} // namespace

// Returns 1 once a file was chosen, even if its loading then fails, and 0 when the dialog yields
// none.
int CTalvex::OpenFile()
{
    // The dialog reads this buffer as its initial file name, so it must hold a terminated text
    // even with no terrain open.
    char file[MAX_PATH] = "";
    char title[MAX_PATH] = "";
    if (const char* open = CTerrain::GetDEMFileName()) {
        std::snprintf(file, sizeof file, "%s", open);
        std::snprintf(title, sizeof title, "%s", NamePart(open));
    }
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = kOpenFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = "Open file";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    ofn.lpstrDefExt = "sem";
    if (!GetOpenFileName(&ofn))
        return 0;
    OpenFileByExtension(file, false);
    return 1;
}

void CTalvex::OnDropFiles(HDROP hDrop)
{
    // The index 0xFFFFFFFF asks for the number of files dropped.
    if (DragQueryFile(hDrop, 0xFFFFFFFFu, nullptr, 0) != 1) {
        MessageBox(nullptr, "Drop only one file at a time into this app", "Drop error", MB_OK);
        return;
    }
    // Without a buffer the call returns the length less the terminator, hence the extra byte
    // below.
    const UINT length = DragQueryFile(hDrop, 0, nullptr, 0);
    std::vector<char> path(length + 1, '\0');
    DragQueryFile(hDrop, 0, path.data(), length + 1);
    OpenFileByExtension(path.data(), true);
}

void CTalvex::OpenFileByExtension(const char* pszPath, bool bDropped)
{
    if (HasExtension(pszPath, ".sem")) {
        OpenElevationFile(pszPath);
    } else if (HasExtension(pszPath, ".tlp") && !bDropped) {
        // A layer profile names further files, so it opens only through the
        // dialog.
        if (AcceptTerrainMap(pszPath) && CTerrain::LoadLayerProfile(pszPath))
            OnTerrainLoaded(pszPath);
    } else if (HasExtension(pszPath, ".mob")) {
        LoadScene(pszPath);
    } else if (HasExtension(pszPath, ".mis")) {
        CMission::Open(m_hWnd, pszPath);
    } else {
        // A dropped .tlp ends here too, as its branch demands the dialog.
        ReportUnknownFileType(pszPath);
    }
}

void CTalvex::OpenElevationFile(const char* pszPath)
{
    const char* open = CTerrain::GetDEMFileName();
    // The same name is taken as the same terrain, wherever it lies.
    const bool same = open && *open && strcasecmp(NamePart(open), NamePart(pszPath)) == 0;
    if (!same && AcceptTerrainMap(pszPath) && CTerrain::OpenDEMfile(pszPath))
        OnTerrainLoaded(pszPath);
    // Runs even when the terrain was already open or was refused.
    CTerrain::ResetLayerProfile();
}

void CTalvex::OnTerrainLoaded(const char* pszPath)
{
    CMeshObject::ReleaseVehicleMissions();
    CFlight::DeleteAll();
    if (!CloseAllMissions())
        return;
    // One bit per mission type: ~1 clears only bit 0, which spares type 0.
    CMission::DeleteAll(kAllButUavMissions);
    // A new planner for the new map, over an empty scene.
    CMissionPlanner::Create(m_hWnd, pszPath, m_bEditAllowed);
    CTerrain::InvalidateAllTiles();
    if (CCamera* camera = CCamera::GetMainCamera()) {
        camera->SetMode(CCamera::kModeDefault, nullptr);
        D3DXVECTOR3 center;
        // MoveToHomeView comes after this, so that it uses the new terrain's centre.
        CCamera::SetHomePoint(CTerrain::GetCenterPoint(&center));
        camera->MoveToHomeView();
    }
    CMissionPlanner::Refresh();
    const int mode = CGameObject::GetGameMode();
    // The bound must match the length of kTitleWords. Mode 1 with "maps/alps.sem" gives "Brelmora
    // - alps.sem"; a mode out of range leaves the title alone.
    if (mode >= 0 && mode < 5) {
        std::snprintf(m_strWindowTitle, sizeof m_strWindowTitle, "%s - %s", kTitleWords[mode], NamePart(pszPath));
        SetWindowText(m_hWnd, m_strWindowTitle);
    }
    SetFocus(m_hWnd);
}
