// What the mission tests share: a terrain of 10-metre cells (so metres and
// grid units differ by a factor of ten), mission files written from text,
// and a clean slate of objects, settings and scripted answers after each
// test.
#pragma once

#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "semgen/Shapes.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "terrain/Terrain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace missiontest {

// One "Waypoint" element; heights in metres.
struct WaypointText {
    float x, y;
    float metersAboveTerrain = 0;
    unsigned flags = 0;
    float rollAngle = 0;
};

inline std::string MissionText(int type, unsigned flags, const std::vector<WaypointText>& waypoints)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"" << type
         << "\" Aircraft=\"4\" Flags=\"" << flags << "\">\n";
    for (const WaypointText& w : waypoints)
        text << "  <Waypoint Xcoord=\"" << w.x << "\" Ycoord=\"" << w.y << "\" MetersAboveTerrain=\""
             << w.metersAboveTerrain << "\" Flags=\"" << w.flags << "\" RollAngle=\"" << w.rollAngle << "\"/>\n";
    text << "</Mission>\n";
    return text.str();
}

using testsupport::ReadFileBytes;

class MissionTest : public testing::Test {
protected:
    void SetUp() override
    {
        OpenTerrain("flat"); // ground at 100 m: 10 grid units
        platform::MessageBoxService::ClearHistory();
        platform::FileDialogService::ClearHistory();
    }

    void TearDown() override
    {
        CGameObject::DeleteAll();
        CTerrain::CloseDEMfile();
        CGameObject::SetGameMode(1);
        CWaypoint::SetHideWaypoints(false);
        CMission::SetComOrbitRadius(320.0f);
        // Answers a test queued but did not use must not reach the next one.
        platform::MessageBoxService::SetScripted(true);
        platform::FileDialogService::SetScripted(true);
    }

    void OpenTerrain(const std::string& shape)
    {
        semgen::ElevationGrid grid;
        ASSERT_TRUE(semgen::MakeShape(shape, &grid));
        std::string path = m_folder.File(shape + ".sem");
        ASSERT_TRUE(semgen::WriteSemFile(path, grid));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    std::string WriteText(const std::string& name, const std::string& text)
    {
        std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    CMission* LoadText(const std::string& text, const std::string& name = "test.mis")
    {
        return new CMission(WriteText(name, text).c_str());
    }

    CMission* Load(int type, unsigned flags, const std::vector<WaypointText>& waypoints,
                   const std::string& name = "test.mis")
    {
        return LoadText(MissionText(type, flags, waypoints), name);
    }

    testsupport::TempFolder m_folder;
};

} // namespace missiontest
