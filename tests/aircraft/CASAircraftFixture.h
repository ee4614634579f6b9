// What the strike-aircraft tests share: the missile scene with a strike
// aircraft's record, a CAS route along +x written as a mission file, and
// counts of the missiles and rounds in the scene.
#pragma once

#include "MissileFixture.h"

#include "aircraft/CASAircraft.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace castest {

class CASAircraftTest : public missiletest::MissileTest {
protected:
    void SetUp() override
    {
        MissileTest::SetUp();
        new CMeshProperties("StrikeAircraft.x");
    }

    // A CAS mission along +x at y 100, 20 m up, a waypoint every 50 units
    // from x 100, with the flags given for each; a waypoint's leg is the one
    // that starts at it.
    CMission* Route(const std::vector<unsigned>& flags)
    {
        std::ostringstream text;
        text << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"2\" Aircraft=\"1\">\n";
        for (size_t i = 0; i < flags.size(); ++i)
            text << "  <Waypoint Xcoord=\"" << 100 + 50 * i << "\" Ycoord=\"100\" MetersAboveTerrain=\"20\" Flags=\""
                 << flags[i] << "\"/>\n";
        text << "</Mission>\n";
        const std::string path = (m_models.Models().parent_path() / "cas.mis").string();
        std::ofstream(path, std::ios::binary) << text.str();
        return new CMission(path.c_str());
    }
    CCASAircraft* Launch(CMission* mission, float speed)
    {
        return new CCASAircraft(mission, CMeshProperties::GetByMeshName("StrikeAircraft"), speed);
    }

    static int Count(bool rounds)
    {
        int n = 0;
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (auto* m = dynamic_cast<CMissile*>(p))
                n += m->IsRound() == rounds;
        return n;
    }
    static CMissile* FirstMissile()
    {
        for (CGameObject* p = CGameObject::GetFirst(); p; p = p->GetNext())
            if (auto* m = dynamic_cast<CMissile*>(p); m && !m->IsRound())
                return m;
        return nullptr;
    }
};

} // namespace castest
