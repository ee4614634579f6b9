/*
 * Tests the street network as a graph: crossings become nodes, stretches of street between them
 * become links, and searches leave costs and predecessors in the nodes. Most tests lay out streets
 * or a small grid, build the network from one street, run FindPath or SpreadFrom, and then read
 * the node costs or the segments from GetPath. Streets have to exist before the network is built,
 * since it finds them through their intersection lists. Some tests change link factors between
 * building and searching to make a chosen way dear or cheap. A separate reference search supplies
 * the expected costs for generated grids.
 */
#include "ReferenceDijkstra.h"
#include "StreetFixture.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace {

using namespace routingtest;

class DijkstraNetworkTest : public StreetTest {
protected:
    // The node where the two streets cross.
    static int NodeAt(CDijkstraNetwork* network, const CStreet* a, const CStreet* b)
    {
        // A node may hold its two streets in either order, so both orders are compared.
        for (int n = 0; n < network->GetNodeCount(); ++n) {
            const DIJKSTRANODE& node = network->GetNodes()[n];
            if ((node.pStreetA == a && node.pStreetB == b) || (node.pStreetA == b && node.pStreetB == a))
                return n;
        }
        return -1;
    }
    // The index under which street s lists street other.
    static int IndexOn(const CStreet* s, const CStreet* other)
    {
        // An intersection index belongs to one street: the same crossing can have different
        // indices on its two streets. FindPath and PATHSEGMENT take the index together with its
        // street, so tests look it up here instead of assuming it.
        for (int i = 0; i < s->GetIntersectionCount(); ++i) {
            if (s->GetIntersections()[i].pStreet == other)
                return i;
        }
        return -1;
    }
    static std::vector<D3DXVECTOR2> Points(const std::vector<PATHSEGMENT>& route)
    {
        std::vector<D3DXVECTOR2> points;
        for (const PATHSEGMENT& segment : route) {
            D3DXVECTOR2 start, end;
            segment.GetEndPoints(&start, &end);
            // Neighbouring segments share a point, so only the first one adds its start; four
            // segments give five points.
            if (points.empty())
                points.push_back(start);
            points.push_back(end);
        }
        return points;
    }
    static void ExpectPoints(const std::vector<D3DXVECTOR2>& expected, const std::vector<D3DXVECTOR2>& actual)
    {
        // The loop indexes both lists by the expected size, so unequal sizes must stop here. The
        // ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(expected[k].x, actual[k].x, 1e-4) << k;
            EXPECT_NEAR(expected[k].y, actual[k].y, 1e-4) << k;
        }
    }
};

TEST_F(DijkstraNetworkTest, aSingleCrossingIsNoNetworkAndSaysNothing)
{
    CStreet* a = Street(0, 0, 20, 0);
    CStreet* b = Street(10, -10, 10, 10);
    CDijkstraNetwork network(a);
    EXPECT_FALSE(network.IsValid());
    EXPECT_EQ(0, network.GetNodeCount());
    EXPECT_TRUE(BoxTexts().empty());
    // Every query on the invalid network answers 0, so callers need no check of their own before
    // searching.
    EXPECT_EQ(0, network.FindPath(a, 0, b, 0));
    std::vector<PATHSEGMENT> route;
    EXPECT_EQ(0, network.GetPath(&route));
    EXPECT_EQ(0, network.SpreadFrom(a, 0));
}

TEST_F(DijkstraNetworkTest, threeParallelStreetsCrossedByTwoGiveSixNodes)
{
    CStreet* y10 = Street(0, 10, 40, 10);
    CStreet* y20 = Street(0, 20, 40, 20);
    CStreet* y30 = Street(0, 30, 40, 30);
    CStreet* x10 = Street(10, 5, 10, 35);
    CStreet* x30 = Street(30, 5, 30, 35);
    // Starting from a street created last still has to reach the others through the crossings:
    // three parallels times two crossing streets give six nodes.
    CDijkstraNetwork network(x30);
    ASSERT_TRUE(network.IsValid());
    ASSERT_EQ(6, network.GetNodeCount());
    EXPECT_EQ(5u, network.GetStreets().size());
    for (CStreet* parallel : {y10, y20, y30}) {
        for (CStreet* crossing : {x10, x30}) {
            const int n = NodeAt(&network, parallel, crossing);
            ASSERT_LE(0, n);
            // On the middle parallel a node has one neighbour along its own street and one on each
            // side along the crossing street, so three. On the outer parallels one of those sides
            // is missing.
            EXPECT_EQ(parallel == y20 ? 3 : 2, network.GetNodes()[n].nNeighbors);
        }
    }
    FRECT bounds;
    network.GetBounds(&bounds);
    // The bounds cover the whole streets, not just the nodes: the nodes span 10 to 30 both ways,
    // while the street ends reach 0 and 40 in x and 5 and 35 in y.
    EXPECT_FLOAT_EQ(0, bounds.left);
    EXPECT_FLOAT_EQ(5, bounds.top);
    EXPECT_FLOAT_EQ(40, bounds.right);
    EXPECT_FLOAT_EQ(35, bounds.bottom);
}

TEST_F(DijkstraNetworkTest, aRouteAlongOneStreetHasCumulativeDistances)
{
    CStreet* main = Street(0, 0, 40, 0);
    for (float x : {2.0f, 12.0f, 17.0f, 24.0f})
        Street(x, -5, x, 5);
    CDijkstraNetwork network(main);
    ASSERT_TRUE(network.IsValid());
    ASSERT_EQ(1, network.FindPath(main, 0, main, 3));
    std::vector<PATHSEGMENT> route;
    ASSERT_EQ(3, network.GetPath(&route));
    // Crossings at 2, 12, 17 and 24 leave gaps of 10, 5 and 7. The distance counts from the start
    // node, not from the street's end at 0, so each entry is the sum of the lengths before it.
    const float lengths[] = {10, 5, 7}, distances[] = {0, 10, 15};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(main, route[size_t(k)].pStreet);
        EXPECT_EQ(k, route[size_t(k)].nFrom);
        EXPECT_EQ(k + 1, route[size_t(k)].nTo);
        EXPECT_NEAR(lengths[k], route[size_t(k)].fLength, 1e-5);
        EXPECT_NEAR(distances[k], route[size_t(k)].fDistanceFromStart, 1e-5);
    }
    // The target's cost is the sum of the three lengths, 10 + 5 + 7, as no factor has been
    // changed. Subtracting the array start from the node pointer gives the node's index.
    EXPECT_FLOAT_EQ(22, network.GetNodes()[network.FindNode(main, 3) - network.GetNodes()].fBestCost);
}

TEST_F(DijkstraNetworkTest, routesAvoidBombsAndTurnBetweenStreets)
{
    std::vector<CStreet*> alongX, alongY;
    Grid(3, &alongX, &alongY);
    // A fresh full-size bomb on the straight way along the bottom street.
    Bomb(20, 10, 1, 0);
    CDijkstraNetwork network(alongX[0]);
    ASSERT_TRUE(network.IsValid());
    // The straight way through (20, 10) is 20 long and the shortest detour 40. The detour only
    // wins if the bomb makes the bottom street cost more than twice its length.
    ASSERT_EQ(1, network.FindPath(alongX[0], IndexOn(alongX[0], alongY[0]), alongX[0],
                                  IndexOn(alongX[0], alongY[2])));
    std::vector<PATHSEGMENT> route;
    ASSERT_EQ(4, network.GetPath(&route));
    ExpectPoints({{10, 10}, {10, 20}, {20, 20}, {30, 20}, {30, 10}}, Points(route));
    // The last segment starts 30 from the start node and is 10 long.
    EXPECT_NEAR(40, route.back().fDistanceFromStart + route.back().fLength, 1e-4);
}

TEST_F(DijkstraNetworkTest, noRoutePassesThroughTheTarget)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    // The left street is dear: behind the target the far corner would be
    // cheaper through the target than round by the left.
    CDijkstraNetwork network(x[0]);
    const PATHSEGMENT left(y[0], IndexOn(y[0], x[0]), IndexOn(y[0], x[1]));
    // Two factors change, one for each direction of the link, and its cost rises from 10 to 50.
    ASSERT_EQ(2, network.ScaleSegmentCost(&left, 5));
    ASSERT_EQ(1, network.FindPath(x[0], IndexOn(x[0], y[0]), x[0], IndexOn(x[0], y[1])));
    const DIJKSTRANODE& target = network.GetNodes()[NodeAt(&network, x[0], y[1])];
    const DIJKSTRANODE& behind = network.GetNodes()[NodeAt(&network, x[1], y[1])];
    EXPECT_FLOAT_EQ(10, target.fBestCost);
    // Round by the left the corner costs 50 + 10 = 60. Through the target it would have been 10 +
    // 10 = 20, so a 20 here would mean that the search went on beyond its target.
    EXPECT_FLOAT_EQ(60, behind.fBestCost);
    EXPECT_NE(&target, behind.pPredecessor);
}

TEST_F(DijkstraNetworkTest, equallyCheapRoutesResolveInDepthFirstOrder)
{
    // Two routes of cost 20 round a square. The start's first link leads
    // up the bottom street (15, then 5); its second up the left one (10,
    // then 10). Dijkstra settles the left corner first and keeps the left
    // route; the depth-first search finds the bottom route first and keeps
    // it, since an equal cost never replaces.
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    CDijkstraNetwork network(x[0]);
    const int start = NodeAt(&network, x[0], y[0]);
    const DIJKSTRANODE& s = network.GetNodes()[start];
    // The outcome of the tie depends on the order of the start's links, so that order is pinned
    // down before the search.
    ASSERT_EQ(&network.GetNodes()[NodeAt(&network, x[0], y[1])], s.pNeighbors[0]);
    const PATHSEGMENT bottom(x[0], IndexOn(x[0], y[0]), IndexOn(x[0], y[1]));
    const PATHSEGMENT right(y[1], IndexOn(y[1], x[0]), IndexOn(y[1], x[1]));
    network.ScaleSegmentCost(&bottom, 1.5f);
    network.ScaleSegmentCost(&right, 0.5f);
    ASSERT_EQ(1, network.FindPath(x[0], IndexOn(x[0], y[0]), x[1], IndexOn(x[1], y[1])));
    std::vector<PATHSEGMENT> route;
    ASSERT_EQ(2, network.GetPath(&route));
    ExpectPoints({{10, 10}, {20, 10}, {20, 20}}, Points(route));
    // The reference agrees on the cost, not on the route.
    const std::vector<float> reference = ReferenceCosts(&network, start);
    EXPECT_FLOAT_EQ(reference[size_t(NodeAt(&network, x[1], y[1]))], 20);
}

TEST_F(DijkstraNetworkTest, costsEqualDijkstraOnGeneratedGridsWithBombs)
{
    // The fixed seed yields the same number sequence on each run, so a failing trial can be
    // repeated.
    std::mt19937 random(20);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        // The twelve trials go through grid sizes 3 to 8 twice.
        const int k = 3 + trial % 6;
        std::vector<CStreet*> x, y;
        Grid(k, &x, &y);
        for (int b = 0; b < 2 * k; ++b)
            Bomb(10 + float(random() % (10 * k)), 10 + float(random() % k) * 10,
                 float(random() % 5) / 4, float(random() % 5) / 4);
        CDijkstraNetwork network(x[0]);
        // The streets and bombs go before the next grid; the network with
        // this scope.
        struct Clear {
            // A destructor does the clearing because a failing ASSERT returns from the middle of
            // the loop body. As clear is declared after network, it is destroyed first: the
            // network's own destructor runs when its streets are already gone.
            ~Clear()
            {
                CStreet::DeleteAll();
                CRoadsideBomb::DeleteAll();
            }
        } clear;
        ASSERT_TRUE(network.IsValid());
        ASSERT_EQ(k * k, network.GetNodeCount());
        const int startStreet = int(random() % unsigned(k));
        CStreet* s = x[size_t(startStreet)];
        const int startIndex = int(random() % unsigned(k));
        ASSERT_EQ(1, network.SpreadFrom(s, startIndex));
        const int start = int(network.FindNode(s, startIndex) - network.GetNodes());
        const std::vector<float> reference = ReferenceCosts(&network, start);
        // The tolerance grows with the cost, because float sums along different routes round
        // differently. A cost of 200 may be off by 0.002, while a reference of 0 allows no
        // difference.
        for (int n = 0; n < network.GetNodeCount(); ++n)
            ASSERT_NEAR(reference[size_t(n)], network.GetNodes()[n].fBestCost, reference[size_t(n)] * 1e-5f) << n;
        // A search to a far corner costs the same and its route adds up.
        CStreet* t = x[size_t(k - 1 - startStreet)];
        const int targetIndex = k - 1 - startIndex;
        ASSERT_EQ(1, network.FindPath(s, startIndex, t, targetIndex));
        const int target = int(network.FindNode(t, targetIndex) - network.GetNodes());
        ASSERT_NEAR(reference[size_t(target)], network.GetNodes()[target].fBestCost, reference[size_t(target)] * 1e-5f);
        std::vector<PATHSEGMENT> route;
        ASSERT_LT(0, network.GetPath(&route));
        // The running sum before each segment must equal the distance stored in it, which also
        // shows that the segments come in travel order.
        float length = 0;
        for (const PATHSEGMENT& segment : route) {
            EXPECT_NEAR(length, segment.fDistanceFromStart, 1e-3);
            length += segment.fLength;
        }
    }
}

TEST_F(DijkstraNetworkTest, aSearchFromANodeToItselfOrToNoNodeFindsNoPath)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    CDijkstraNetwork network(x[0]);
    std::vector<PATHSEGMENT> route;
    // Both arguments name the same node, once from each of its streets, so the comparison has to
    // be between nodes and not between street and index.
    EXPECT_EQ(0, network.FindPath(x[0], 0, y[0], IndexOn(y[0], x[0])));
    EXPECT_EQ(0, network.GetPath(&route));
    // With two cross streets, x[0] has no intersection 5. The failed call also has to leave no
    // earlier route behind for GetPath.
    EXPECT_EQ(0, network.FindPath(x[0], 0, x[0], 5));
    EXPECT_EQ(0, network.GetPath(&route));
    EXPECT_TRUE(route.empty());
}

TEST_F(DijkstraNetworkTest, aTargetTheSearchNeverReachedGivesNoPath)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    CDijkstraNetwork network(x[0]);
    // Links of infinite cost cut the start off from everything.
    DIJKSTRANODE& start = network.GetNodes()[NodeAt(&network, x[0], y[0])];
    // Only the start's outgoing factors are changed. On a link of length 10 such a factor exceeds
    // the float range, so no neighbour can be reached at a finite cost.
    for (int k = 0; k < start.nNeighbors; ++k)
        start.fCostFactors[k] = FLT_MAX;
    // FindPath returns 1 although the target stays unreached: both nodes exist and the search ran.
    // Only the empty result of GetPath tells that there is no way.
    ASSERT_EQ(1, network.FindPath(x[0], IndexOn(x[0], y[0]), x[1], IndexOn(x[1], y[1])));
    std::vector<PATHSEGMENT> route;
    EXPECT_EQ(0, network.GetPath(&route));
    EXPECT_TRUE(route.empty());
}

TEST_F(DijkstraNetworkTest, markedStartAndTargetAreSearchedAndKept)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    CDijkstraNetwork network(x[0]);
    network.SetStartNode(x[0], IndexOn(x[0], y[0]));
    // A start without a marked target is not enough for a search.
    EXPECT_EQ(0, network.SearchMarkedPath());
    DIJKSTRANODE& target = network.GetNodes()[NodeAt(&network, x[1], y[0])];
    // The target is marked by setting the flag directly, so SearchMarkedPath has to find its end
    // nodes by their flags.
    target.nFlags |= DIJKSTRANODE::kFlagTarget;
    ASSERT_EQ(1, network.SearchMarkedPath());
    EXPECT_FLOAT_EQ(10, target.fBestCost);
    EXPECT_TRUE(target.nFlags & DIJKSTRANODE::kFlagTarget);
    std::vector<PATHSEGMENT> route;
    EXPECT_EQ(1, network.GetPath(&route));
    network.ClearPath();
    // Searching keeps the mark, whereas ClearPath removes it together with the route.
    EXPECT_FALSE(target.nFlags & DIJKSTRANODE::kFlagTarget);
    EXPECT_EQ(0, network.GetPath(&route));
}

TEST_F(DijkstraNetworkTest, scalingASegmentChangesBothDirectionsOfItsLinkOnly)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    CDijkstraNetwork network(x[0]);
    // The segment runs backwards, from the second crossing to the first; its direction must make
    // no difference.
    const PATHSEGMENT segment(x[0], IndexOn(x[0], y[1]), IndexOn(x[0], y[0]));
    EXPECT_EQ(2, network.ScaleSegmentCost(&segment, 3));
    // Counting over all links of the grid shows both that the two directions got the factor and
    // that no other link did.
    int scaled = 0;
    for (int n = 0; n < network.GetNodeCount(); ++n) {
        for (int k = 0; k < network.GetNodes()[n].nNeighbors; ++k)
            scaled += network.GetNodes()[n].fCostFactors[k] == 3 ? 1 : 0;
    }
    EXPECT_EQ(2, scaled);
    // Both ends are the same crossing, so there is no link to scale and the count is 0.
    const PATHSEGMENT diagonal(x[0], IndexOn(x[0], y[0]), IndexOn(x[0], y[0]));
    EXPECT_EQ(0, network.ScaleSegmentCost(&diagonal, 3));
}

TEST_F(DijkstraNetworkTest, inconsistentIntersectionListsAreReportedAndLeaveTheNetworkInvalid)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    // A drag clears the dragged street's list; the others keep naming it
    // until the editor recomputes them.
    D3DXVECTOR2 grab(10, 12);
    const POINT pixel = {0, 0};
    // The street has to be grabbed at a point on it before MoveTo can drag it.
    y[0]->HitTest(&pixel, &grab);
    y[0]->MoveTo(11, 12);
    CDijkstraNetwork network(x[0]);
    EXPECT_FALSE(network.IsValid());
    // Comparing the whole list also demands that the fault is reported exactly once, although two
    // streets still name the dragged one.
    EXPECT_EQ(std::vector<std::string>{"Inconsistent intersection"}, BoxTexts());
    EXPECT_EQ(0, network.FindPath(x[0], 0, x[1], 1));
    std::vector<PATHSEGMENT> route;
    EXPECT_EQ(0, network.GetPath(&route));
}

TEST_F(DijkstraNetworkTest, aSpreadReachesEveryNodeAndFindsTheHighestCost)
{
    std::vector<CStreet*> x, y;
    Grid(3, &x, &y);
    CDijkstraNetwork network(x[0]);
    ASSERT_EQ(1, network.SpreadFrom(x[0], 0));
    for (int n = 0; n < network.GetNodeCount(); ++n)
        EXPECT_NE(FLT_MAX, network.GetNodes()[n].fBestCost);
    // The dearest node is the opposite corner of the 3 by 3 grid: 20 along and 20 up.
    EXPECT_FLOAT_EQ(40, network.GetHighestCost());
    EXPECT_EQ(0, network.SpreadFrom(x[0], 9));
}

} // namespace
