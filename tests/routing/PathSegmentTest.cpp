/*
 * Checks how a path segment is derived from a street with two intersection indices or from two
 * loose map points, and how stored points become a route with running distances. Each test starts
 * from the streets laid in SetUp, so an index pair translates directly to coordinates. A
 * conversion that fails is checked by its return number, its log line and the output it leaves
 * behind.
 */
#include "StreetFixture.h"

#include "routing/PathSegment.h"

#include <algorithm>

namespace {

using namespace routingtest;

class PathSegmentTest : public StreetTest {
protected:
    void SetUp() override
    {
        StreetTest::SetUp();
        // Two streets along x at y = 10 and 20 crossed by two along y at
        // x = 10 and 20; and a lone street with no crossing far away.
        Grid(2, &m_x, &m_y);
        m_lone = Street(100, 100, 120, 100);
    }
    static bool Logged(const std::string& line)
    {
        const std::vector<std::string> lines = testsupport::LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<CStreet*> m_x, m_y;
    CStreet* m_lone = nullptr;
};

TEST_F(PathSegmentTest, aSegmentBetweenTwoIntersectionsOfAStreetRunsBetweenTheirPoints)
{
    // Intersections 0 and 1 of this street lie at (10, 10) and (20, 10), hence the length of 10
    // and the direction (1, 0).
    const PATHSEGMENT segment(m_x[0], 0, 1);
    D3DXVECTOR2 start, end;
    segment.GetEndPoints(&start, &end);
    EXPECT_EQ(D3DXVECTOR2(10, 10), start);
    EXPECT_EQ(D3DXVECTOR2(20, 10), end);
    EXPECT_FLOAT_EQ(10, segment.fLength);
    EXPECT_EQ(D3DXVECTOR2(1, 0), segment.vDirection);
    const PATHSEGMENT back(m_x[0], 1, 0);
    EXPECT_EQ(D3DXVECTOR2(-1, 0), back.vDirection);
    // Same street and same two intersections, but the order of the ends counts in the comparison.
    EXPECT_FALSE(segment == back);
    PATHSEGMENT copy = segment;
    EXPECT_TRUE(copy == segment);
}

TEST_F(PathSegmentTest, aSegmentOfNoLengthKeepsItsStreetsDirection)
{
    // With both ends at one intersection their difference has no direction, so it must come from
    // the street, which runs along y.
    const PATHSEGMENT segment(m_y[1], 1, 1);
    EXPECT_EQ(0, segment.fLength);
    EXPECT_NEAR(0, segment.vDirection.x, 1e-6);
    EXPECT_NEAR(1, segment.vDirection.y, 1e-6);
}

TEST_F(PathSegmentTest, twoPointsResolveToTheStreetTheirIntersectionsShare)
{
    struct Case {
        const char* title;
        D3DXVECTOR2 p1, p2;
        int street; // index into x streets (0, 1) or y streets (2, 3)
        int from, to;
    } cases[] = {
        {"both on one street", {11, 10}, {19, 10}, 0, 0, 1},
        {"the first on the crossing street near its intersection", {10, 12}, {19, 10}, 0, 0, 1},
        {"the second on the crossing street", {11, 10}, {20, 12}, 0, 0, 1},
        {"both on crossing streets sharing one", {10, 12}, {20, 12}, 0, 0, 1},
        {"down a crossing street", {10, 12}, {10, 18}, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PATHSEGMENT segment;
        ASSERT_EQ(0, PATHSEGMENT::FromPoints(&c.p1, &c.p2, &segment));
        // Indices 2 and 3 stand for m_y[0] and m_y[1], so the last case expects the street at x =
        // 10.
        CStreet* expected = c.street < 2 ? m_x[size_t(c.street)] : m_y[size_t(c.street - 2)];
        EXPECT_EQ(expected, segment.pStreet);
        EXPECT_EQ(c.from, segment.nFrom);
        EXPECT_EQ(c.to, segment.nTo);
        // The start is the point itself, not the intersection.
        D3DXVECTOR2 start, end;
        segment.GetEndPoints(&start, &end);
        EXPECT_EQ(c.p1, start);
        EXPECT_NEAR(c.p2.x, end.x, 1e-4);
        EXPECT_NEAR(c.p2.y, end.y, 1e-4);
    }
}

TEST_F(PathSegmentTest, failuresAreLoggedWithTheirNumberAndNeverEndTheRun)
{
    struct Case {
        D3DXVECTOR2 p1, p2;
        // 1 and 2 concern the first point: (50, 50) is on no street and (110, 100) is on the
        // street without crossings. 3 and 4 are the same for the second point. In 5 both points
        // resolve, but to (10, 10) and (20, 20), which share no street.
        int failure;
    } cases[] = {
        {{50, 50}, {11, 10}, 1}, {{110, 100}, {11, 10}, 2}, {{11, 10}, {50, 50}, 3},
        {{11, 10}, {110, 100}, 4}, {{11, 10}, {20, 19}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        testsupport::StartEmptyLog();
        // Filled with a valid segment beforehand, so that a write by a failing call shows against
        // the copy.
        PATHSEGMENT segment(m_x[1], 0, 1);
        const PATHSEGMENT before = segment;
        EXPECT_EQ(c.failure, PATHSEGMENT::FromPoints(&c.p1, &c.p2, &segment));
        EXPECT_TRUE(segment == before);
        EXPECT_TRUE(Logged("PATHSEGMENT constructor failure (" + std::to_string(c.failure) + ")."));
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PathSegmentTest, aStoredRouteIsRebuiltWholeOrNotAtAll)
{
    // Points come in pairs, two for each segment, so a corner such as (20, 10) appears twice.
    const D3DXVECTOR2 good[] = {{10, 10}, {20, 10}, {20, 10}, {20, 20}, {20, 20}, {10, 20}};
    std::vector<PATHSEGMENT> route;
    ASSERT_TRUE(PATHSEGMENT::BuildRoute(good, 3, &route));
    ASSERT_EQ(3u, route.size());
    EXPECT_FLOAT_EQ(0, route[0].fDistanceFromStart);
    EXPECT_FLOAT_EQ(10, route[1].fDistanceFromStart);
    EXPECT_FLOAT_EQ(20, route[2].fDistanceFromStart);
    // The crossing streets of the stored route were deleted since.
    delete m_y[0];
    delete m_y[1];
    // The vector still holds three segments from the first call; a failed rebuild must clear them,
    // since they point to deleted streets.
    EXPECT_FALSE(PATHSEGMENT::BuildRoute(good, 3, &route));
    EXPECT_TRUE(route.empty());
}

TEST_F(PathSegmentTest, cumulativeDistancesAddTheLengthsBefore)
{
    std::vector<PATHSEGMENT> route(3);
    route[0].fLength = 10;
    route[1].fLength = 5;
    route[2].fLength = 7;
    // A leftover value must be overwritten, not added to: the result is 10 + 5 = 15.
    route[2].fDistanceFromStart = 99;
    PATHSEGMENT::SetCumulativeDistances(&route);
    EXPECT_FLOAT_EQ(0, route[0].fDistanceFromStart);
    EXPECT_FLOAT_EQ(10, route[1].fDistanceFromStart);
    EXPECT_FLOAT_EQ(15, route[2].fDistanceFromStart);
}

} // namespace
