/*
 * Picks the terrain loader by the name's extension and gathers one failure text from the loaders
 * or from its own checks, so that each failed path ends in the same RefuseStart call.
 */
#include "app/shell/StartTerrain.h"

#include "app/services/CleanEnd.h"
#include "app/shell/TalvexHelpers.h"
#include "terrain/Terrain.h"

#include <string>

bool OpenStartTerrain(HWND hWnd, const char* pszCaption, const char* pszName)
{
    // Null becomes an empty name, which has its own message below.
    const std::string name = pszName ? pszName : "";
    std::string failure;
    bool opened = false;
    if (HasExtension(name.c_str(), ".tlp"))
        opened = CTerrain::LoadLayerProfile(name.c_str(), &failure);
    else if (HasExtension(name.c_str(), ".sem"))
        opened = CTerrain::OpenDEMfile(name.c_str(), &failure);
    else if (name.empty())
        failure = "The scenario names no terrain file.";
    else
        failure = name + ": it is neither a \".tlp\" layer profile nor a \".sem\" elevation file";
    if (opened)
        return true;
    // Nothing is saved: the run never got a scene.
    RefuseStart(hWnd, "Failed to open terrain file", failure, pszCaption);
    return false;
}
