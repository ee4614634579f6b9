/*
 * Tests whether a terrain's map image can be loaded and, if it can't, tells the user in one error
 * box. The image AcceptTerrainMap reads is only checked for null and then dropped.
 */
#include "editors/PlannerMap.h"

#include "platform/fs/ReadFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PictureFile.h"

namespace {

constexpr const char* kRefusalCaption = "Terrain not opened";

} // namespace

std::string PlannerMapPath(const std::string& terrainPath)
{
    // A path without a dot is kept whole, because rfind then gives npos and substr takes
    // everything: "hills.ter" and "hills" both give "hills.bmp".
    return terrainPath.substr(0, terrainPath.rfind('.')) + ".bmp";
}

QImage ReadPlannerMap(const std::string& mapPath, std::string* pReason)
{
    // The caller's box says why: the reader's own line would say it twice.
    platform::fs::CallerSaysRefusals callerSays;
    return platform::ReadPictureFile(mapPath, pReason);
}

std::string MapFailureText(const std::string& mapPath, const std::string& reason)
{
    return "Error loading map image:\n" + mapPath + ": " + reason;
}

bool AcceptTerrainMap(const char* pszTerrainPath)
{
    const std::string map = PlannerMapPath(pszTerrainPath);
    std::string reason;
    if (!ReadPlannerMap(map, &reason).isNull())
        return true;
    const std::string text =
        MapFailureText(map, reason) + "\n\n" + pszTerrainPath + " is not opened; the scene stays as it is.";
    MessageBox(nullptr, text.c_str(), kRefusalCaption, MB_OK | MB_ICONERROR);
    return false;
}
