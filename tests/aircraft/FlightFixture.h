// What the flight tests share: a terrain of 10-metre cells (a grid unit is
// ten metres, so a standard-speed second is 3.087 units), the
// "DroneAircraft" record, a main window, a master timer on a stepped clock,
// and missions written from a list of waypoints with their formation.
#pragma once

#include "aircraft/DroneAircraft.h"
#include "aircraft/Flight.h"
#include "app/services/Timer.h"
#include "environment/Light.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"
#include "scene/meshes/MeshProperties.h"
#include "scene/meshes/ModelsFolder.h"
#include "semgen/SemWriter.h"
#include "terrain/Terrain.h"
#include "view/Camera.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace flighttest {

// Ground 100 m everywhere: 10 grid units.
constexpr float kGround = 10.0f;
// Grid units per second at the standard speed.
constexpr float kCruise = 3.087f;

struct Leg {
    float x, y;
    float metersAboveTerrain = 200.0f;
    unsigned flags = 0;
};

struct Formation {
    int type = CWaypoint::kFormationFront;
    float spacingMeters = 100.0f;
    int aircraft = 4;
};

class FlightTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SteppedClock::Enable();
        platform::MessageBoxService::ClearHistory();
        CGameObject::SetMainWindow(reinterpret_cast<HWND>(0x1234));
        m_pMaster = new CTimer;
        new CMeshProperties("DroneAircraft.x");
        OpenTerrain([](int, int) { return 100.0f; });
    }

    void TearDown() override
    {
        CFlight::DeleteAll();
        CGameObject::DeleteAll();
        CMeshProperties::DeleteAll();
        CTerrain::CloseDEMfile();
        delete m_pMaster;
        CGameObject::SetMainWindow(nullptr);
        platform::SteppedClock::Disable();
        platform::MessageBoxService::SetScripted(true);
    }

    // 401 x 401 samples of 10 m; heights in metres.
    void OpenTerrain(const std::function<float(int, int)>& metres)
    {
        CTerrain::CloseDEMfile();
        const std::string path = (m_models.Models().parent_path() / "ground.sem").string();
        ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(401, 401, 10.0f, metres)));
        ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    }

    CMission* Load(const std::vector<Leg>& legs, Formation formation = {}, unsigned missionFlags = 0)
    {
        std::ostringstream text;
        text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Aircraft=\""
             << formation.aircraft << "\" Flags=\"" << missionFlags << "\">\n";
        for (const Leg& leg : legs)
            text << "  <Waypoint Xcoord=\"" << leg.x << "\" Ycoord=\"" << leg.y << "\" MetersAboveTerrain=\""
                 << leg.metersAboveTerrain << "\" FormationType=\"" << formation.type << "\" FormationSpacing=\""
                 << formation.spacingMeters << "\" Flags=\"" << leg.flags
                 << "\" AltitudeTolerance=\"10\" DistanceTolerance=\"10\" SpacingTolerance=\"10\"/>\n";
        text << "</Mission>\n";
        const std::string name = "m" + std::to_string(m_nMissions++) + ".mis";
        const std::string path = (m_models.Models().parent_path() / name).string();
        std::ofstream(path, std::ios::binary) << text.str();
        return new CMission(path.c_str());
    }

    // Along +x at y = 200, 200 m above the ground (z 30), 300 units long.
    CMission* Straight(Formation formation = {}) { return Load({{50, 200}, {350, 200}}, formation); }

    CFlight* Launch(CMission* mission, int formationLock = 1, float speed = 1.0f, float start = 0, float stop = 0,
                    int independent = 0)
    {
        return new CFlight(mission, 0, formationLock, independent, 0, start, stop, speed);
    }

    // One frame of the update pass, after seconds of time.
    void Step(double seconds)
    {
        platform::SteppedClock::Advance(seconds);
        CGameObject::FrameMoveAll(0, static_cast<float>(seconds), 1);
    }

    static std::vector<CDroneAircraft*> AircraftOf(CFlight* flight)
    {
        std::vector<CDroneAircraft*> out;
        for (CGameObject* o = flight->GetFirstChild(OBJTYPE_DRONEAIRCRAFT); o; o = o->GetNextSibling())
            if (o->GetType() == OBJTYPE_DRONEAIRCRAFT)
                out.push_back(static_cast<CDroneAircraft*>(o));
        return out;
    }

    static bool Alive(CFlight* flight)
    {
        for (CFlight* p = CFlight::GetFirstFlight(); p; p = p->GetNext())
            if (p == flight)
                return true;
        return false;
    }

    scenetest::ModelsFolder m_models;
    CTimer* m_pMaster = nullptr;
    int m_nMissions = 0;
};

} // namespace flighttest
