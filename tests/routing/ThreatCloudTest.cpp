// Threat clouds: the costs spread from the start and interpolated along
// every street, the shading of the spread and the thinning of the whole,
// the view mode they show in, the pick, device resets, and clouds that
// cannot start.
#include "StreetFixture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using namespace routingtest;

bool IsCloudDraw(const platform::gfx::RecordedDraw& d)
{
    // The null check matters while no cloud texture exists: an untextured draw would otherwise
    // equal it and pass for a cloud.
    return d.type == D3DPT_TRIANGLESTRIP && d.textures[0] && d.textures[0] == CDijkstraNetwork::GetCloudTexture();
}

class ThreatCloudTest : public StreetTest {
protected:
    // Two streets along x (y 10, 20) and two along y (x 10, 20), each from
    // 5 to 25: four crossings 10 apart. The cloud starts at (10, 10).
    CDijkstraNetwork* CloudAtTheFirstCrossing(float speed = 1.0f)
    {
        // The streets must be laid before the network, which works on the crossings it finds.
        // Index 0 is the first crossing along the street, at x = 10.
        Grid(2, &m_alongX, &m_alongY);
        return new CDijkstraNetwork(m_alongX[0], 0, speed);
    }
    static const CLOUDSTRIP& StripOf(const CDijkstraNetwork* cloud, const CStreet* street)
    {
        // Relies on the strips standing in the same order as the streets. For a street the cloud
        // does not know, the index is one past the last street, and at() throws rather than
        // reading beyond the list.
        const std::vector<CStreet*>& streets = cloud->GetStreets();
        const size_t i = size_t(std::find(streets.begin(), streets.end(), street) - streets.begin());
        return cloud->GetCloudStrips().at(i);
    }
    static std::vector<float> BufferU(const CLOUDSTRIP& strip)
    {
        // Reads the shade from the vertex buffer, which is what gets drawn, and not from the
        // strip's own vertices. A failed lock gives an empty list.
        std::vector<float> u;
        STREETVERTEX* v = nullptr;
        if (FAILED(strip.pVB->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
            return u;
        for (int j = 0; j < strip.nVertexCount; ++j)
            u.push_back(v[j].u);
        strip.pVB->Unlock();
        return u;
    }
    static CCamera* MainCamera(int viewMode)
    {
        auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, viewMode, nullptr);
        camera->BeginRender();
        return camera;
    }

    // Filled by Grid in order of position: m_alongX[0] lies at y = 10 and m_alongX[1] at y = 20.
    std::vector<CStreet*> m_alongX, m_alongY;
};

TEST_F(ThreatCloudTest, costsSpreadFromTheStartAndInterpolateAlongEachStreet)
{
    CDijkstraNetwork* cloud = CloudAtTheFirstCrossing();
    ASSERT_TRUE(cloud->IsValid());
    EXPECT_EQ(1, CDijkstraNetwork::GetCloudCount());
    EXPECT_FLOAT_EQ(20.0f, cloud->GetHighestCost()) << "the far crossing, two links away";
    EXPECT_EQ(D3DXVECTOR3(10, 10, CStreet::kSurfaceHeight), D3DXVECTOR3(cloud->GetWorldMatrix()->_41,
                                                                        cloud->GetWorldMatrix()->_42,
                                                                        cloud->GetWorldMatrix()->_43));
    EXPECT_EQ(2.0f, cloud->GetPickRadius()) << "the starting street's width";
    // Along y = 10: 5 back to the start, 0 at it, 10 at the next crossing,
    // then on with the distance; along y = 20 it starts at 10.
    const struct {
        int street;
        float x;
        float cost;
    } cases[] = {{0, 5, 5}, {0, 10, 0}, {0, 15, 5}, {0, 20, 10}, {0, 25, 15}, {1, 10, 10}, {1, 15, 15},
                 {1, 25, 25}};
    for (const auto& c : cases) {
        const CLOUDSTRIP& strip = StripOf(cloud, m_alongX[size_t(c.street)]);
        ASSERT_EQ(m_alongX[size_t(c.street)]->GetVertexCount(), strip.nVertexCount);
        // Without this flag a street lacking a vertex at the given x would skip all the checks and
        // pass.
        bool found = false;
        for (int j = 0; j < strip.nVertexCount; ++j) {
            const STREETVERTEX& v = strip.vertices[size_t(j)];
            // Vertices are found by position, so the table needs no indices. Both vertices of a
            // pair match and both are checked.
            if (std::fabs(v.p.x - c.x) > 1e-3f)
                continue;
            found = true;
            EXPECT_NEAR(c.cost, strip.costs[size_t(j)], 1e-3f) << "street " << c.street << " x " << c.x;
            // The shade is the cost over the highest cost, 20, held at 1: a cost of 5 gives 0.25,
            // and the 25 at the street's end still gives 1.
            EXPECT_NEAR(std::min(c.cost / 20, 1.0f), v.u, 1e-4f);
            EXPECT_NEAR(m_alongX[size_t(c.street)]->GetVertices()[j].p.z + 0.2f, v.p.z, 1e-5f);
        }
        EXPECT_TRUE(found) << "no vertex at x " << c.x;
    }
}

TEST_F(ThreatCloudTest, aBombBesideALinkDelaysWhatLiesBehindIt)
{
    Grid(2, &m_alongX, &m_alongY);
    // Halfway along the link from x = 10 to x = 20. It has to be there before the network is made,
    // since the costs are read right after construction.
    Bomb(15, 10, 1, 0);
    CDijkstraNetwork cloud(m_alongX[0], 0, 1.0f);
    const DIJKSTRANODE* beyond = cloud.FindNode(m_alongX[0], 1);
    ASSERT_NE(nullptr, beyond);
    // The plain link would cost 10. Going round by the other three links costs 30, so the delay
    // shows whichever way wins.
    EXPECT_GT(beyond->fBestCost, 10.0f);
}

TEST_F(ThreatCloudTest, theShadeFollowsTheSpreadAndTheWholeThinsAsItGrows)
{
    CDijkstraNetwork* cloud = CloudAtTheFirstCrossing(2.0f);
    const CLOUDSTRIP& strip = StripOf(cloud, m_alongX[0]);
    ASSERT_NE(nullptr, strip.pVB);
    EXPECT_FLOAT_EQ(0.0f, cloud->GetSpreadRadius());
    // The shade is cost over radius, which has no value at radius 0; the buffer holds 0 until the
    // spread begins.
    for (float u : BufferU(strip))
        EXPECT_EQ(0.0f, u) << "before any spread the shade is the start's";
    EXPECT_FLOAT_EQ(1.0f, cloud->GetCloudOpacity());

    cloud->SetTimeOffset(0);
    EXPECT_FLOAT_EQ(0.1f, cloud->GetSpreadRadius()) << "never quite nothing";
    // At speed 2 the 2.45 seconds add 4.9 to the 0.1 already there, which makes 5.
    CGameObject::FrameMoveAll(1.0f, 2.45f, 1.0f);
    EXPECT_NEAR(5.0f, cloud->GetSpreadRadius(), 1e-4f);
    const std::vector<float> u = BufferU(strip);
    for (int j = 0; j < strip.nVertexCount; ++j)
        EXPECT_NEAR(std::min(strip.costs[size_t(j)] / 5.0f, 1.0f), u[size_t(j)], 1e-5f);
    // Speed 2 for 10 seconds gives 20, just the highest cost, where the opacity is down to half.
    cloud->SetTimeOffset(10);
    EXPECT_FLOAT_EQ(20.0f, cloud->GetSpreadRadius());
    EXPECT_FLOAT_EQ(0.5f, cloud->GetCloudOpacity()) << "the spread has reached the highest cost";
}

TEST_F(ThreatCloudTest, drivingSpreadsFiveTimesAsFastAsWalking)
{
    Grid(2, &m_alongX, &m_alongY);
    CDijkstraNetwork walking(m_alongX[0], 0, 0.3f);
    CDijkstraNetwork driving(m_alongX[0], 0, 1.5f);
    // The time offset is left alone here. Setting it to 0 would start both radii at 0.1, and after
    // one second 0.4 and 1.6 would no longer stand at one to five.
    for (int i = 1; i <= 10; ++i)
        CGameObject::FrameMoveAll(0.1f * float(i), 0.1f, 1.0f);
    EXPECT_NEAR(5 * walking.GetSpreadRadius(), driving.GetSpreadRadius(), 1e-4f);
}

TEST_F(ThreatCloudTest, itShowsAndIsPickedOnlyInTheLowResolutionView)
{
    CDijkstraNetwork* cloud = CloudAtTheFirstCrossing();
    D3DXMATRIX eye;
    D3DXMatrixTranslation(&eye, 10, 10, 50);
    const D3DXVECTOR3 down(0, 0, -1), aside(0.1f, 0, -0.995f);
    for (int mode : {0, 1, 2, 3}) {
        // Each round starts without cameras, so that the new one alone decides the view mode.
        CCamera::DeleteAll();
        MainCamera(mode);
        m_device.Recorder().ClearRecords();
        CGameObject::RenderAll(m_device.Get());
        // RenderAll draws the streets as well, hence the search for a draw with the cloud's
        // texture.
        const bool drawn = std::any_of(m_device.Recorder().Draws().begin(), m_device.Recorder().Draws().end(),
                                       IsCloudDraw);
        EXPECT_EQ(mode == 1, drawn) << "view mode " << mode;
        const float hit = cloud->Pick(&eye, &down);
        // The eye is 50 up and the cloud's origin lies at the street surface, 0.2 high, so the ray
        // straight down meets it after 49.8.
        EXPECT_EQ(mode == 1 ? 49.8f : FLT_MAX, hit) << "view mode " << mode;
    }
    EXPECT_EQ(FLT_MAX, cloud->Pick(&eye, &aside)) << "5 units off at the ground: beyond the street's width";
}

TEST_F(ThreatCloudTest, aDeviceResetKeepsTheCloudAndItsShade)
{
    CDijkstraNetwork* cloud = CloudAtTheFirstCrossing();
    // Moves the shade away from its starting value. The costs along y = 20 are 10 or more, so at
    // radius 5 the whole strip has u = 1, and a buffer filled again as if nothing had spread would
    // show 0.
    cloud->SetTimeOffset(5);
    const std::vector<float> before = BufferU(StripOf(cloud, m_alongX[1]));
    CGameObject::InvalidateAllDeviceObjects();
    // The buffer of the strip and the texture shared by the clouds both go with the device; the
    // costs and the radius stay in the network, and the shade is worked out from them again.
    EXPECT_EQ(nullptr, StripOf(cloud, m_alongX[1]).pVB);
    EXPECT_EQ(nullptr, CDijkstraNetwork::GetCloudTexture());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    ASSERT_NE(nullptr, StripOf(cloud, m_alongX[1]).pVB);
    EXPECT_NE(nullptr, CDijkstraNetwork::GetCloudTexture());
    EXPECT_EQ(before, BufferU(StripOf(cloud, m_alongX[1])));
}

TEST_F(ThreatCloudTest, aCloudThatCannotStartStaysInertAndRouteNetworksOutliveClouds)
{
    Grid(2, &m_alongX, &m_alongY);
    // Made without a crossing and a speed, this is a network for routes and does not count as a
    // cloud.
    auto* route = new CDijkstraNetwork(m_alongX[0]);
    auto* noCrossing = new CDijkstraNetwork(m_alongX[0], -1, 1.0f);
    // The street has two crossings, 0 and 1, so 7 lies past the last.
    auto* beyond = new CDijkstraNetwork(m_alongX[0], 7, 1.0f);
    auto* cloud = new CDijkstraNetwork(m_alongX[0], 1, 1.0f);
    for (CDijkstraNetwork* inert : {noCrossing, beyond}) {
        EXPECT_FALSE(inert->IsValid());
        EXPECT_NE(CDijkstraNetwork::kKindThreatCloud, inert->GetKind());
        EXPECT_TRUE(inert->GetCloudStrips().empty());
    }
    // Four networks exist, but just the one that could start is counted.
    EXPECT_EQ(1, CDijkstraNetwork::GetCloudCount());
    CDijkstraNetwork::DeleteAllThreatClouds();
    EXPECT_FALSE(CGameObject::IsAlive(cloud));
    EXPECT_EQ(0, CDijkstraNetwork::GetCloudCount());
    // The two that could not start are not of the cloud kind, so deleting the clouds passes them
    // over along with the route network.
    for (CDijkstraNetwork* kept : {route, noCrossing, beyond})
        EXPECT_TRUE(CGameObject::IsAlive(kept));
}

} // namespace
