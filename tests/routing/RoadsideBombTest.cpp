/*
 * Checks what a roadside bomb's size and age do to its looks, to the cost of street links near it,
 * and to picking and drawing it. The threat, point and schema queries are static and look through
 * the bombs that exist, so a test that needs a single bomb deletes it before making the next. A
 * network takes the threat factors into its link costs when it is built. Drawing is checked
 * through the device's recorder, which is cleared before the frame of interest.
 */
#include "StreetFixture.h"

#include <cfloat>

namespace {

using namespace routingtest;

TEST_F(StreetTest, aBombsSizeAndAgeGiveItsRadiusOpacityAndThreat)
{
    struct {
        float size, age;
        // The cases fit radius 0.5 + 2.5 * size, opacity 0.8 - 0.6 * age and factor (20 + 80 *
        // size) * (1 - 0.8 * age). For 0.5 and 0.5 that is 1.75, 0.5 and 60 * 0.6 = 36.
        float radius, opacity, factor;
    } cases[] = {
        {1, 0, 3.0f, 0.8f, 100}, {0, 1, 0.5f, 0.2f, 4}, {0, 0, 0.5f, 0.8f, 20}, {0.5f, 0.5f, 1.75f, 0.5f, 36},
    };
    const D3DXVECTOR2 p1(0, 0), p2(10, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << ", " << c.age);
        CRoadsideBomb* bomb = Bomb(5, 0, c.size, c.age);
        EXPECT_FLOAT_EQ(c.radius, bomb->GetRadius());
        EXPECT_FLOAT_EQ(c.opacity, bomb->GetOpacity());
        EXPECT_FLOAT_EQ(c.opacity, bomb->GetMaterial()->Diffuse.a);
        EXPECT_FLOAT_EQ(c.factor, CRoadsideBomb::GetSegmentThreatFactor(&p1, &p2, 2));
        // Factors of bombs on one link multiply, so a bomb left over would spoil the next case.
        delete bomb;
    }
    // Without a bomb the factor is 1, which leaves a link's cost as it is.
    EXPECT_EQ(1, CRoadsideBomb::GetSegmentThreatFactor(&p1, &p2, 2));
}

TEST_F(StreetTest, aBombCountsForALinkWhoseWidenedRectangleHoldsItsCentre)
{
    // A link from (0, 0) to (10, 0) on a street 2 wide: the rectangle runs
    // from -1 to 11 along and from -1 to 1 across, edges excluded.
    struct {
        D3DXVECTOR2 at;
        bool counts;
    } cases[] = {
        {{5, 0.99f}, true}, {{5, 1}, false}, {{5, -1}, false}, {{-0.99f, 0}, true}, {{-1, 0}, false},
        {{10.99f, 0.5f}, true}, {{11, 0}, false},
    };
    const D3DXVECTOR2 p1(0, 0), p2(10, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        CRoadsideBomb* bomb = Bomb(c.at.x, c.at.y, 1, 0);
        // Only the centre counts: this bomb has a radius of 3 and at (5, 1) still overlaps the
        // street, yet the factor stays 1.
        EXPECT_FLOAT_EQ(c.counts ? 100 : 1, CRoadsideBomb::GetSegmentThreatFactor(&p1, &p2, 2));
        // Either way along the link.
        EXPECT_FLOAT_EQ(c.counts ? 100 : 1, CRoadsideBomb::GetSegmentThreatFactor(&p2, &p1, 2));
        delete bomb;
    }
}

TEST_F(StreetTest, bombsOnOneLinkMultiplyAndAnIgnoredOneCountsOne)
{
    const D3DXVECTOR2 p1(0, 0), p2(0, 10);
    // Two fresh bombs of full size, 100 each, give 100 * 100 = 10000. The link runs along y here,
    // so the second one's x of 0.5 is its offset across.
    Bomb(0, 3, 1, 0);
    CRoadsideBomb* second = Bomb(0.5f, 7, 1, 0);
    EXPECT_FLOAT_EQ(10000, CRoadsideBomb::GetSegmentThreatFactor(&p1, &p2, 2));
    second->SetFlags(CRoadsideBomb::kFlagIgnoreThreat);
    EXPECT_FLOAT_EQ(100, CRoadsideBomb::GetSegmentThreatFactor(&p1, &p2, 2));
    // An ignored bomb is still shown in view mode 1.
    CameraAbove(0, 7, 40, CCamera::kViewModeLowResolution);
    Recorder().ClearRecords();
    CGameObject::RenderAll(m_device.Get());
    int domes = 0;
    // The recorder holds the draws of the whole scene; domes are told apart by their triangle
    // count.
    for (const platform::gfx::RecordedDraw& draw : Recorder().Draws())
        domes += draw.indexed && draw.primitiveCount == CRoadsideBomb::kDomeTriangleCount ? 1 : 0;
    EXPECT_EQ(2, domes);
}

TEST_F(StreetTest, bombsShowAndPickOnlyInViewModeOneUnlessAskedTo)
{
    CRoadsideBomb* bomb = Bomb(10, 10, 1, 0);
    D3DXMATRIX frame;
    D3DXMatrixTranslation(&frame, 10, 10, 30);
    const D3DXVECTOR3 down(0, 0, -1);
    struct {
        int viewMode;
        bool highRes;
        bool shown;
    } cases[] = {{0, false, false}, {2, false, false}, {3, false, false}, {1, false, true}, {0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view mode " << c.viewMode << (c.highRes ? " high res" : ""));
        CCamera* camera = CameraAbove(10, 10, 30, c.viewMode);
        // The setting belongs to the class and outlasts a case, so each case sets it before
        // picking and rendering.
        CRoadsideBomb::SetShowInHighRes(c.highRes);
        const float distance = bomb->Pick(&frame, &down);
        if (c.shown) {
            // The ray starts at height 30 and meets the dome at 0.2, so the distance is 29.8. A
            // miss is reported as FLT_MAX.
            EXPECT_NEAR(30 - 0.2f, distance, 1e-4);
        } else {
            EXPECT_EQ(FLT_MAX, distance);
        }
        Recorder().ClearRecords();
        CGameObject::RenderAll(m_device.Get());
        bool drawn = false;
        for (const platform::gfx::RecordedDraw& draw : Recorder().Draws())
            drawn = drawn || (draw.indexed && draw.primitiveCount == CRoadsideBomb::kDomeTriangleCount);
        EXPECT_EQ(c.shown, drawn);
        delete camera;
    }
    // A ray that passes beside the dome misses it.
    CRoadsideBomb::SetShowInHighRes(true);
    // Four units from the centre, beyond the radius of 3.
    D3DXMatrixTranslation(&frame, 14, 10, 30);
    EXPECT_EQ(FLT_MAX, bomb->Pick(&frame, &down));
}

TEST_F(StreetTest, bombsAreFoundAtMapPointsWithinTheirRadius)
{
    CRoadsideBomb* small = Bomb(0, 0, 0, 0);
    CRoadsideBomb* big = Bomb(10, 0, 1, 0);
    // The radii are 0.5 and 3. A point exactly on the edge is outside, while 12.9 is 2.9 from the
    // big bomb's centre and so inside.
    const D3DXVECTOR2 nearSmall(0.4f, 0), edgeOfSmall(0.5f, 0), insideBig(12.9f, 0);
    EXPECT_EQ(small, CRoadsideBomb::FindAtPoint(&nearSmall));
    EXPECT_EQ(nullptr, CRoadsideBomb::FindAtPoint(&edgeOfSmall));
    EXPECT_EQ(big, CRoadsideBomb::FindAtPoint(&insideBig));
    char name[32];
    EXPECT_EQ(0, big->GetName(name, sizeof name));
    EXPECT_STREQ("Roadside bomb", name);
}

TEST_F(StreetTest, aNewSizeRebuildsTheDomeAndOldNetworksKeepTheirFactors)
{
    std::vector<CStreet*> x, y;
    Grid(2, &x, &y);
    // Half-way along the link from (10, 10) to (20, 10); the smallest size at full age gives the
    // factor 4.
    CRoadsideBomb* bomb = Bomb(15, 10, 0, 1);
    CDijkstraNetwork network(x[0]);
    // A corner of the two by two grid, hence two neighbours. The reference goes into the network's
    // own array, so the later check reads the live value.
    const DIJKSTRANODE& node = network.GetNodes()[network.FindNode(x[0], 0) - network.GetNodes()];
    ASSERT_EQ(2, node.nNeighbors);
    EXPECT_FLOAT_EQ(4, node.fCostFactors[0]);
    bomb->SetSizeFactor(1);
    bomb->SetAgeFactor(0);
    EXPECT_FLOAT_EQ(3, bomb->GetRadius());
    EXPECT_FLOAT_EQ(0.8f, bomb->GetMaterial()->Ambient.a);
    // The factor was fixed when the network was built. A changed bomb shows only in a network made
    // afterwards, which gets 100.
    EXPECT_FLOAT_EQ(4, node.fCostFactors[0]);
    CDijkstraNetwork fresh(x[0]);
    EXPECT_FLOAT_EQ(100, fresh.GetNodes()[fresh.FindNode(x[0], 0) - fresh.GetNodes()].fCostFactors[0]);
}

} // namespace

namespace {

// Must match the vertex format checked below member by member, because the locked buffer is read
// through it.
struct SchemaVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

TEST_F(StreetTest, bombsDrawRedDiscsOnTheSchemaAsLargeAsTheirRadius)
{
    const float view[4] = {0, 0, 100, 50};
    // World (25, 10) goes to (10 + 25 * 2, 20 + 10 * 2) = (60, 40), so a larger map y lies further
    // down the screen.
    const RECT screen = {10, 20, 210, 120}; // two pixels a unit each way
    Recorder().ClearRecords();
    CRoadsideBomb::RenderAllSchemas(m_device.Get(), view, &screen);
    EXPECT_TRUE(Recorder().Draws().empty());
    CRoadsideBomb* fresh = Bomb(25, 10, 1, 0);
    Bomb(50.6f, 25, 0, 1);
    CRoadsideBomb::RenderAllSchemas(m_device.Get(), view, &screen);
    ASSERT_EQ(2u, Recorder().Draws().size());
    for (const platform::gfx::RecordedDraw& draw : Recorder().Draws()) {
        EXPECT_EQ(D3DPT_TRIANGLEFAN, draw.type);
        EXPECT_EQ(2u, draw.primitiveCount);
        EXPECT_EQ(DWORD(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), draw.fvf);
        EXPECT_EQ(TRUE, draw.renderState[D3DRS_ALPHABLENDENABLE]);
    }
    SchemaVertex* v = nullptr;
    ASSERT_EQ(D3D_OK, fresh->GetSchemaVertexBuffer()->Lock(0, 0, reinterpret_cast<void**>(&v), 0));
    // Centre (60, 40), radius 3 units = 6 pixels; opacity 0.8 gives alpha 204.
    EXPECT_EQ(54, v[0].x);
    EXPECT_EQ(34, v[0].y);
    EXPECT_EQ(66, v[2].x);
    EXPECT_EQ(46, v[2].y);
    // Alpha comes first: 0.8 * 255 = 204 = 0xCC.
    EXPECT_EQ(0xCCFF3030u, v[0].color);
    EXPECT_EQ(1, v[2].u);
    fresh->GetSchemaVertexBuffer()->Unlock();
    // One lock is made to fail while two bombs are drawn, so exactly one message is expected.
    platform::gfx::DeviceTestHooks::Get().failingLocks = 1;
    CRoadsideBomb::RenderAllSchemas(m_device.Get(), view, &screen);
    EXPECT_EQ(std::vector<std::string>{"Failed to lock schema vertex buffer"}, BoxTexts());
}

} // namespace
