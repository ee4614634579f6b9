#include "ConvoyFixture.h"

#include <tuple>

namespace {

using namespace routingtest;

class ConvoyTurnTest : public ConvoyTest {
protected:
    void SetUp() override
    {
        ConvoyTest::SetUp();
        m_truck = TruckRecord();
        // A 3 x 3 grid: x streets at y = 10, 20, 30 and y streets at
        // x = 10, 20, 30, their crossings numbered 0, 1, 2 along each.
        MakeGrid(3, &m_x, &m_y);
    }
    // A follower over the route whose lead truck stands at distance d.
    CPathFollower* Convoy(const std::vector<PATHSEGMENT>& route, float d = 1)
    {
        CPathFollower* follower = Follower(route);
        new CConvoyVehicle(m_truck, follower, d);
        return follower;
    }
    static D3DXVECTOR2 End(const PATHSEGMENT& s) { return s.vStart + s.fLength * s.vDirection; }
    // Which street and intersections a segment runs between.
    static std::tuple<CStreet*, int, int> Span(const PATHSEGMENT& s) { return {s.pStreet, s.nFrom, s.nTo}; }
    static std::tuple<CStreet*, int, int> Span(CStreet* street, int from, int to) { return {street, from, to}; }

    CMeshProperties* m_truck = nullptr;
    std::vector<CStreet*> m_x, m_y;
};

TEST_F(ConvoyTurnTest, aTurnTheRouteMakesAnywayChangesNothing)
{
    // East along y = 10, then "right" (toward +y) up x = 20.
    CPathFollower* follower = Convoy({PATHSEGMENT(m_x[0], 0, 1), PATHSEGMENT(m_y[1], 0, 1)});
    const std::vector<PATHSEGMENT> before = follower->GetSegments();
    EXPECT_EQ(0, follower->Turn(CPathFollower::kTurnRight));
    EXPECT_EQ(before, follower->GetSegments());
}

TEST_F(ConvoyTurnTest, aTurnWhereTheCrossingStreetContinuesTakesItAndRoutesBackToTheDestination)
{
    // Straight east along y = 20 to (30, 20); "left" at (20, 20) is toward -y.
    CPathFollower* follower = Convoy({PATHSEGMENT(m_x[1], 0, 1), PATHSEGMENT(m_x[1], 1, 2)});
    ASSERT_EQ(1, follower->Turn(CPathFollower::kTurnLeft));
    const std::vector<PATHSEGMENT>& route = follower->GetSegments();
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(Span(m_x[1], 0, 1), Span(route[0]));
    EXPECT_EQ(Span(m_y[1], 1, 0), Span(route[1]));
    EXPECT_EQ(D3DXVECTOR2(30, 20), End(route.back()));
    for (size_t k = 1; k < route.size(); ++k) {
        EXPECT_NEAR(route[k - 1].fDistanceFromStart + route[k - 1].fLength, route[k].fDistanceFromStart, 1e-4);
        const D3DXVECTOR2 gap = End(route[k - 1]) - route[k].vStart;
        EXPECT_LT(D3DXVec2Length(&gap), 1e-4) << "the route has no gaps";
    }
    EXPECT_EQ(Span(m_x[0], 1, 2), Span(route[2])) << "the cheapest way back avoids both avoided links";
}

TEST_F(ConvoyTurnTest, straightWhereTheRouteTurnsContinuesAlongTheStreet)
{
    // East along y = 20, turning toward +y at (20, 20) to (20, 30).
    CPathFollower* follower = Convoy({PATHSEGMENT(m_x[1], 0, 1), PATHSEGMENT(m_y[1], 1, 2)});
    ASSERT_EQ(1, follower->Turn(CPathFollower::kTurnStraight));
    const std::vector<PATHSEGMENT>& route = follower->GetSegments();
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(Span(m_x[1], 1, 2), Span(route[1]));
    EXPECT_EQ(D3DXVECTOR2(20, 30), End(route.back()));
    // Straight where the route goes straight anyway has nothing to change.
    CPathFollower* straight = Convoy({PATHSEGMENT(m_x[1], 0, 1), PATHSEGMENT(m_x[1], 1, 2)});
    EXPECT_EQ(0, straight->Turn(CPathFollower::kTurnStraight));
}

TEST_F(ConvoyTurnTest, aTurnIsCarriedToTheNextJunctionWhereItExists)
{
    // A street along y = 50 crossed by four short streets: the one at
    // x = 20 crosses nothing else, so only the one at x = 30, which reaches
    // a further street at y = 60, offers a turn toward +y.
    CStreet* main = MakeStreet(5, 50, 45, 50);
    MakeStreet(10, 45, 10, 55);
    MakeStreet(20, 45, 20, 55);
    CStreet* far = MakeStreet(30, 45, 30, 65);
    MakeStreet(25, 60, 36, 60);
    MakeStreet(40, 45, 40, 55);
    ASSERT_EQ(4, main->GetIntersectionCount());
    CPathFollower* follower =
        Convoy({PATHSEGMENT(main, 0, 1), PATHSEGMENT(main, 1, 2), PATHSEGMENT(main, 2, 3)});
    ASSERT_EQ(1, follower->Turn(CPathFollower::kTurnRight));
    const std::vector<PATHSEGMENT>& route = follower->GetSegments();
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(Span(main, 1, 2), Span(route[1])) << "no turn at x = 20";
    EXPECT_EQ(Span(far, 0, 1), Span(route[2]));
    EXPECT_EQ(D3DXVECTOR2(40, 50), End(route.back()));
}

TEST_F(ConvoyTurnTest, aReplanThatFindsNoWayOnEndsWithTheNewSegment)
{
    CPathFollower* follower = Convoy({PATHSEGMENT(m_x[0], 0, 1), PATHSEGMENT(m_x[0], 1, 2)});
    // From (30, 20) down to (30, 10): the old destination itself.
    const PATHSEGMENT down(m_y[2], 1, 0);
    ASSERT_EQ(1, follower->Replan(*follower->GetSegment(1), down));
    ASSERT_EQ(2, follower->GetSegmentCount());
    EXPECT_EQ(Span(down), Span(*follower->GetSegment(1)));
    EXPECT_FLOAT_EQ(20, follower->GetLength());
    // A segment that is not in the route is refused.
    EXPECT_EQ(0, follower->Replan(PATHSEGMENT(m_x[2], 0, 1), down));
    EXPECT_EQ(nullptr, follower->GetSegment(2));
}

TEST_F(ConvoyTurnTest, missionConvoysAndConvoysWithoutTrucksCannotTurn)
{
    CPathFollower* empty = Follower({PATHSEGMENT(m_x[1], 0, 1), PATHSEGMENT(m_x[1], 1, 2)});
    EXPECT_EQ(0, empty->Turn(CPathFollower::kTurnLeft));
    CMission* mission = MissionThrough({{10, 20}, {30, 20}});
    auto* onMission = new CPathFollower(mission, 1.0f, nullptr);
    new CConvoyVehicle(m_truck, onMission, 1);
    EXPECT_EQ(0, onMission->Turn(CPathFollower::kTurnLeft));
}

} // namespace
