#include "editors/MissionPlanner.h"

#include "app/Scenario.h"
#include "mission/Mission.h"
#include "platform/fs/Path.h"
#include "platform/win/Bitmap.h"
#include "platform/win/WinTypes.h"
#include "view/MapOverlay.h"

#include <QImageReader>

#include <string>

void CMissionPlanner::LoadScenarioMissions()
{
    char name[MAX_PATH];
    for (int i = 0; CScenario::GetMissionName(i, name); ++i) {
        auto* pMission = new CMission(name);
        if (*pMission->GetErrorText())
            delete pMission;
    }
}

void CMissionPlanner::CreateMapOverlay()
{
    char terrain[MAX_PATH] = "";
    int cache = 1;
    CScenario::GetTerrainName(terrain, &cache);
    std::string image = terrain;
    const std::size_t dot = image.find_last_of('.');
    const std::size_t folder = image.find_last_of("\\/");
    if (dot != std::string::npos && (folder == std::string::npos || dot > folder))
        image.erase(dot);
    image += ".bmp";
    QImageReader reader(QString::fromStdString(platform::fs::ToNativePath(image)));
    const QSize size = reader.size();
    if (!size.isValid() || CMapOverlay::GetMapOverlay())
        return;
    BITMAP bitmap{};
    bitmap.bmWidth = size.width();
    bitmap.bmHeight = size.height();
    bitmap.bmPlanes = 1;
    bitmap.bmBitsPixel = 24;
    bitmap.bmWidthBytes = (size.width() * 3 + 3) & ~3;
    new CMapOverlay(&bitmap, image.c_str());
}

void CMissionPlanner::Refresh()
{
    // Toolbar states, repaint and title come with the planner window.
}

void CMissionPlanner::RefreshFor(int)
{
    // Nothing to repaint until the planner window exists.
}
