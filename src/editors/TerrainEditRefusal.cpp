/*
 * Checks write access first and cached meshes second, and returns the first obstacle as text; the
 * message box appears only when that text is not empty.
 */
#include "editors/TerrainEditRefusal.h"

#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

std::string WhyTerrainCannotBeEdited()
{
    if (!(CTerrain::GetDEMAccessMode() & GENERIC_WRITE)) {
        const char* file = CTerrain::GetDEMFileName();
        // A std::string cannot be built from null, so a general phrase replaces a missing name.
        return std::string(file ? file : "the elevation file") + ": " + CTerrain::GetDEMReadOnlyReason();
    }
    if (CTerrain::IsMeshCacheBuilt())
        return "its meshes are cached (Cache=\"0\" on the scenario's Terrain element turns that off)";
    return "";
}

void TellTerrainEditRefused(HWND hOwner)
{
    const std::string why = WhyTerrainCannotBeEdited();
    if (why.empty())
        return;
    const std::string text = "The terrain cannot be edited: " + why;
    MessageBox(hOwner, text.c_str(), "Edit terrain", MB_OK | MB_ICONWARNING);
}
