// The strike aircraft: the missile at a "launch missile" waypoint, the
// strafing burst at a "fire bullets" one, each waypoint once, and its end.
#include "MissileFixture.h"

#include "aircraft/CASAircraft.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using missiletest::kGround;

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

TEST_F(CASAircraftTest, aLaunchWaypointFiresOneMissileThreeUnitsDownAlongTheHeading)
{
    CCASAircraft* aircraft = Launch(Route({CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 10);
    Step(10.1f, 0.1f);
    ASSERT_EQ(1, Count(false));
    EXPECT_EQ(0, Count(true));
    const D3DXMATRIX& a = *aircraft->GetWorldMatrix();
    CMissile* missile = FirstMissile();
    // The missile has flown one step of its own since.
    const D3DXMATRIX& m = *missile->GetWorldMatrix();
    EXPECT_NEAR(a._43 - 3 * a._33, m._43, 0.5f);
    const D3DXVECTOR3 forward(a._11, a._12, a._13);
    const D3DXVECTOR3 v = *missile->GetVelocity();
    EXPECT_GT(D3DXVec3Dot(&v, &forward), 9.0f);
    Step(10.2f, 0.1f);
    EXPECT_EQ(1, Count(false)) << "each waypoint once";
}

TEST_F(CASAircraftTest, aFireWaypointStrafesEveryQuarterSecondForOneAndAHalfSeconds)
{
    Launch(Route({CWaypoint::kFlagFireBullets, 0, 0, 0, 0, 0}), 1);
    RunTo(10.0f, 13.0f, 0.1f);
    // At once, then more than a quarter second apart: 0, 0.3, 0.6, 0.9, 1.2.
    EXPECT_EQ(5, Count(true));
    EXPECT_EQ(0, Count(false));
}

TEST_F(CASAircraftTest, aSecondFireWaypointStartsTheBurstOver)
{
    // At 50 units a second the second flagged leg begins a second later.
    Launch(Route({CWaypoint::kFlagFireBullets, CWaypoint::kFlagFireBullets, 0, 0, 0, 0, 0, 0}), 50);
    RunTo(10.0f, 13.0f, 0.1f);
    EXPECT_GT(Count(true), 5);
}

TEST_F(CASAircraftTest, bothFlagsFireTheMissileAndStartTheBurstInOneFrame)
{
    Launch(Route({CWaypoint::kFlagLaunchMissile | CWaypoint::kFlagFireBullets, 0, 0, 0}), 10);
    Step(10.1f, 0.1f);
    EXPECT_EQ(1, Count(false));
    EXPECT_EQ(1, Count(true));
}

TEST_F(CASAircraftTest, legsSkippedWithinOneFrameAreNotHandled)
{
    CCASAircraft* aircraft = Launch(Route({0, CWaypoint::kFlagLaunchMissile, 0, 0, 0}), 1000);
    // From distance 2 to 102: over the second waypoint's whole leg, which
    // starts at it, at once.
    Step(10.1f, 0.1f);
    ASSERT_TRUE(CGameObject::IsAlive(aircraft));
    EXPECT_EQ(0, Count(false));
}

TEST_F(CASAircraftTest, withoutTheMissileRecordTheLaunchIsSilentButEachRoundLogs)
{
    delete CMeshProperties::GetByMeshName("MaverickMissile");
    Launch(Route({CWaypoint::kFlagLaunchMissile | CWaypoint::kFlagFireBullets, 0, 0, 0}), 1);
    // Rounds at 10.1 and 10.4.
    RunTo(10.0f, 10.4f, 0.1f);
    EXPECT_EQ(0, Count(false) + Count(true));
    EXPECT_EQ(2, LinesContaining("ERROR: CMeshProperties::GetByMeshName ( \"MaverickMissile\" )"));
}

TEST_F(CASAircraftTest, atTheRoutesEndTheAircraftGoesAndReleasesItsMission)
{
    CMission* mission = Route({0, 0});
    CCASAircraft* aircraft = Launch(mission, 20);
    EXPECT_EQ(1, mission->GetUserCount());
    EXPECT_EQ(-1000.0f, aircraft->GetWorldMatrix()->_41) << "parked until its first step";
    Step(10.1f, 0.1f);
    ASSERT_TRUE(CGameObject::IsAlive(aircraft));
    EXPECT_NEAR(104.0f, aircraft->GetWorldMatrix()->_41, 0.5f);
    RunTo(10.1f, 13.0f, 0.1f);
    EXPECT_FALSE(CGameObject::IsAlive(aircraft));
    EXPECT_EQ(0, mission->GetUserCount());
    // Never hit on the map, never saved.
    CCASAircraft* other = Launch(mission, 20);
    const POINT pixel{0, 0};
    const D3DXVECTOR2 at(-1000, -1000);
    EXPECT_FALSE(other->HitTest(&pixel, &at));
    CXmlDocument doc;
    XMLNODE root = doc.AddElement(nullptr, "Scene", nullptr);
    other->SaveToFile(&doc, root);
    EXPECT_EQ(0, doc.GetChildCount(root));
    doc.ReleaseNode(root);
}

} // namespace
