/*
 * Checks how a drawn street network answers the mouse: which nodes light up near the cursor, and
 * which become start and target when clicked. The set-up draws the nodes once into an image,
 * because the tests address them by pixel position. Each test then sends pixel points to the
 * network and reads the node flags back. The click test ends with a search between the marked
 * nodes, which ties the flags to a route in street units.
 */
#include "StreetFixture.h"

#include <QImage>
#include <QPainter>

namespace {

using namespace routingtest;

class DijkstraMapTest : public StreetTest {
protected:
    void SetUp() override
    {
        StreetTest::SetUp();
        Grid(2, &m_x, &m_y);
        m_network = new CDijkstraNetwork(m_x[0]);
        // One grid unit is two pixels: the nodes at (20, 20), (40, 20),
        // (20, 40) and (40, 40).
        QImage image(100, 100, QImage::Format_ARGB32);
        QPainter painter(&image);
        const RECT client = {0, 0, 100, 100};
        const FRECT view = {0, 0, 50, 50};
        m_network->DrawNodesOnMap(&painter, &client, &view);
    }
    void TearDown() override
    {
        delete m_network;
        StreetTest::TearDown();
    }
    int Flags(int x, int y)
    {
        for (int n = 0; n < m_network->GetNodeCount(); ++n) {
            const DIJKSTRANODE& node = m_network->GetNodes()[n];
            if (node.ptScreen.x == x && node.ptScreen.y == y)
                return node.nFlags;
        }
        return -1;
    }
    bool Click(LONG x, LONG y)
    {
        const POINT point = {x, y};
        return m_network->ClickNodeAt(&point);
    }

    std::vector<CStreet*> m_x, m_y;
    CDijkstraNetwork* m_network = nullptr;
};

TEST_F(DijkstraMapTest, theHighlightSwitchesOnAtTenPixelsAndOffAtEleven)
{
    const POINT on = {30, 20}, still = {30, 21}, off = {31, 20}, far = {90, 90};
    // (30, 20) lies exactly 10 pixels from both upper nodes, so both light up at once.
    EXPECT_TRUE(m_network->UpdateHighlight(&on));
    EXPECT_EQ(DIJKSTRANODE::kFlagHighlighted, Flags(20, 20) & DIJKSTRANODE::kFlagHighlighted);
    EXPECT_EQ(DIJKSTRANODE::kFlagHighlighted, Flags(40, 20) & DIJKSTRANODE::kFlagHighlighted);
    // 10.05 pixels truncate to 10: nothing changes.
    EXPECT_FALSE(m_network->UpdateHighlight(&still));
    // (31, 20) is 11 pixels from the left node but 9 from the right one, so only the left one goes
    // out.
    EXPECT_TRUE(m_network->UpdateHighlight(&off));
    EXPECT_EQ(0, Flags(20, 20) & DIJKSTRANODE::kFlagHighlighted);
    EXPECT_TRUE(m_network->UpdateHighlight(&far));
    EXPECT_FALSE(m_network->UpdateHighlight(&far));
}

TEST_F(DijkstraMapTest, clicksChooseTheStartThenTheTargetAndChainTheRouteOn)
{
    constexpr int S = DIJKSTRANODE::kFlagStart, T = DIJKSTRANODE::kFlagTarget;
    EXPECT_FALSE(Click(70, 70));
    EXPECT_TRUE(Click(21, 19));
    EXPECT_EQ(S, Flags(20, 20));
    EXPECT_FALSE(Click(20, 20)); // the start again
    EXPECT_TRUE(Click(40, 20));
    EXPECT_EQ(T, Flags(40, 20));
    EXPECT_FALSE(Click(40, 20)); // the target again
    // A third node moves the route on: the old target becomes the start, and the old start loses
    // its mark.
    EXPECT_TRUE(Click(40, 40));
    EXPECT_EQ(0, Flags(20, 20));
    EXPECT_EQ(S, Flags(40, 20));
    EXPECT_EQ(T, Flags(40, 40));
    EXPECT_TRUE(Click(40, 20)); // the old start: the two change places
    EXPECT_EQ(S, Flags(40, 40));
    EXPECT_EQ(T, Flags(40, 20));
    ASSERT_EQ(1, m_network->SearchMarkedPath());
    std::vector<PATHSEGMENT> route;
    ASSERT_EQ(1, m_network->GetPath(&route));
    D3DXVECTOR2 start, end;
    route[0].GetEndPoints(&start, &end);
    // The route is in street units: pixels (40, 40) and (40, 20) halve to (20, 20) and (20, 10).
    EXPECT_EQ(D3DXVECTOR2(20, 20), start);
    EXPECT_EQ(D3DXVECTOR2(20, 10), end);
}

} // namespace
