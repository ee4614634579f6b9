// The route ribbon: how many vertices and quads a route makes, where they
// lie over sloping ground, how much of it is drawn as travelled, when it is
// drawn at all, and that it follows device resets and re-plans. A route too
// long for 16-bit indices gets no ribbon and says so in the log.
#include "ConvoyFixture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace routingtest;

// Picks the ribbon's draws out of a recorded frame by their texture. The draw's texture is tested
// for null first because the shared texture is null while no follower holds it, and an untextured
// draw would then match.
bool IsRibbonDraw(const platform::gfx::RecordedDraw& d)
{
    return d.indexed && d.type == D3DPT_TRIANGLELIST && d.textures[0] &&
           d.textures[0] == CPathFollower::GetSchemaTexture();
}

class RouteRibbonTest : public ConvoyTest {
protected:
    // A street along x at y = 50 and one at y = 60, crossed by streets
    // along y at x = 10, 22.5 and 30: the first street's crossings are 0,
    // 1 and 2, 12.5 and 7.5 apart.
    void Layout()
    {
        m_main = Street(0, 50, 130, 50, 4);
        Street(0, 60, 130, 60, 4);
        // Laid from west to east, so that m_crossing[k] is the street at intersection k of the
        // main street.
        for (float x : {10.0f, 22.5f, 30.0f})
            m_crossing.push_back(Street(x, 30, x, 70, 2));
    }
    // Five segments of 20 along a street at y = 50, crossings at x = 5, 25,
    // ... 105: a route 100 long.
    CPathFollower* FiveEqualSegments()
    {
        m_main = Street(0, 50, 130, 50, 4);
        // Six crossings bound the five segments; the route below uses intersections k and k + 1
        // for each.
        for (int k = 0; k <= 5; ++k)
            Street(5.0f + 20.0f * float(k), 30, 5.0f + 20.0f * float(k), 70, 2);
        std::vector<PATHSEGMENT> route;
        for (int k = 0; k < 5; ++k)
            route.emplace_back(m_main, k, k + 1);
        return Follower(route);
    }
    static CStreet* Street(float x1, float y1, float x2, float y2, float width)
    {
        return MakeStreet(x1, y1, x2, y2, width);
    }
    static std::vector<platform::gfx::RecordedDraw> RibbonDraws(platform::gfx::NullBackend& recorder)
    {
        std::vector<platform::gfx::RecordedDraw> draws;
        // The draws are copied, so a result stays usable after the recorder is cleared for another
        // frame.
        std::copy_if(recorder.Draws().begin(), recorder.Draws().end(), std::back_inserter(draws), IsRibbonDraw);
        return draws;
    }
    void RenderInViewMode(int mode)
    {
        // RenderAll is not told a view mode; it reaches the drawing through the camera. The
        // cameras of earlier calls are removed first, so that the new one is the only one.
        CCamera::DeleteAll();
        auto* camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, mode, nullptr);
        camera->BeginRender();
        // Cleared after the camera has begun, so that only what RenderAll draws is recorded.
        m_device.Recorder().ClearRecords();
        CGameObject::RenderAll(m_device.Get());
    }

    CStreet* m_main = nullptr;
    std::vector<CStreet*> m_crossing;
};

TEST_F(RouteRibbonTest, eachSegmentMakesTwoVerticesPerUnitStepAndAQuadBetweenSteps)
{
    Layout();
    // Per segment (int)L + 2 steps of two vertices and (int)L + 1 quads.
    const struct {
        const char* name;
        std::vector<std::array<int, 3>> legs; // street (0 main, 1.. crossings), from, to
        // A leg of 12.5 gives 12 + 2 = 14 steps, so 28 vertices and 13 quads; one of 7.5 gives 9
        // steps, 18 vertices and 8 quads. No quad joins one leg to the next, so the counts of the
        // legs simply add up. The turn goes from y = 50 to y = 60 at x = 22.5, a leg of 10 with 24
        // vertices and 11 quads.
        int vertices;
        int quads;
    } cases[] = {
        {"one leg of 12.5", {{0, 0, 1}}, 28, 13},
        {"two legs, 12.5 and 7.5", {{0, 0, 1}, {0, 1, 2}}, 28 + 18, 13 + 8},
        {"backwards over 20", {{0, 2, 0}}, 44, 21},
        {"a turn into the crossing street", {{0, 0, 1}, {2, 0, 1}}, 28 + 24, 13 + 11},
    };
    for (const auto& c : cases) {
        std::vector<PATHSEGMENT> route;
        for (const auto& leg : c.legs)
            route.emplace_back(leg[0] == 0 ? m_main : m_crossing[size_t(leg[0] - 1)], leg[1], leg[2]);
        CPathFollower* follower = Follower(route);
        EXPECT_EQ(c.vertices, follower->GetRibbonVertexCount()) << c.name;
        // Each quad is two triangles of three indices.
        EXPECT_EQ(6 * c.quads, follower->GetRibbonIndexCount()) << c.name;
        EXPECT_NE(nullptr, follower->GetRibbonVertexBuffer()) << c.name;
        EXPECT_NE(nullptr, follower->GetSchemaVertexBuffer()) << c.name;
        delete follower;
    }
    // A follower on a mission has no street segments to lay a ribbon on, and it gets no schema
    // strip either.
    CPathFollower onMission(MissionThrough({{10, 50}, {30, 50}}), 5.0f, "Mission");
    EXPECT_EQ(0, onMission.GetRibbonVertexCount());
    EXPECT_EQ(nullptr, onMission.GetRibbonVertexBuffer());
    EXPECT_EQ(nullptr, onMission.GetSchemaVertexBuffer());
}

TEST_F(RouteRibbonTest, theRibbonLiesAUnitWideAndPointFourAboveTheLineBetweenTheEndHeights)
{
    // Rising half a unit per unit eastward.
    OpenTerrain([](int x, int) { return 0.5f * float(x); });
    CStreet* street = Street(0, 50, 90, 50, 4);
    Street(10, 30, 10, 70, 2);
    Street(40, 30, 40, 70, 2);
    const std::vector<PATHSEGMENT> route = {PATHSEGMENT(street, 0, 1)};
    CPathFollower* follower = Follower(route);
    std::vector<STREETVERTEX> vertices;
    std::vector<WORD> indices;
    ASSERT_TRUE(follower->BuildRibbon(&vertices, &indices));
    // The segment is 30 long, which makes 30 + 2 = 32 steps of two vertices.
    ASSERT_EQ(size_t(2 * 32), vertices.size());
    const D3DXVECTOR3 A(10, 50, CTerrain::GetElevation(10, 50)), B(40, 50, CTerrain::GetElevation(40, 50));
    // On flat ground the checks below would pass even if the ribbon ignored the slope.
    ASSERT_GT(B.z, A.z + 10) << "the ground must rise for this test";
    D3DXVECTOR3 along = B - A;
    D3DXVec3Normalize(&along, &along);
    const D3DXVECTOR3 across(0, 1, 0);
    D3DXVECTOR3 up;
    D3DXVec3Cross(&up, &along, &across);
    // The sign of a cross product depends on the order of its operands; the height of 0.4 is
    // measured towards the sky.
    if (up.z < 0)
        up = -up;
    for (size_t k = 0; k < vertices.size(); ++k) {
        const D3DXVECTOR3 d = vertices[k].p - A;
        // Vertices come in pairs, so the integer division gives the step, and k % 2 the side of
        // the centre line.
        const float j = float(k / 2);
        // The ribbon starts half a unit before A and moves on one unit a step, measured along the
        // slope. The distance is held at 30, so steps 30 and 31 both lie at 29.5.
        EXPECT_NEAR(std::min(j, 30.0f) - 0.5f, D3DXVec3Dot(&d, &along), 1e-3f) << "vertex " << k;
        EXPECT_NEAR(k % 2 ? 0.5f : -0.5f, D3DXVec3Dot(&d, &across), 1e-4f) << "vertex " << k;
        EXPECT_NEAR(0.4f, D3DXVec3Dot(&d, &up), 1e-3f) << "vertex " << k;
        // The normal is straight up even on a slope; it is not the ribbon's own.
        EXPECT_EQ(D3DXVECTOR3(0, 0, 1), vertices[k].n);
        // Texture coordinates follow the map position relative to the first vertex, 0.5 per unit
        // of x and 0.75 per unit of y, so the height has no part in them.
        EXPECT_NEAR((vertices[k].p.x - vertices[0].p.x) * 0.5f, vertices[k].u, 1e-4f);
        EXPECT_NEAR((vertices[k].p.y - vertices[0].p.y) * 0.75f, vertices[k].v, 1e-4f);
    }
    // Quads join step j to step j + 1: V0 V2 V1 and V1 V2 V3.
    EXPECT_EQ((std::vector<WORD>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}),
              std::vector<WORD>(indices.begin(), indices.begin() + 12));
}

TEST_F(RouteRibbonTest, theSelectedConvoysRibbonIsDarkBehindItsRearTruckAndOthersAreGrey)
{
    CPathFollower* follower = FiveEqualSegments();
    const int q = follower->GetRibbonIndexCount() / 6;
    // Each segment of 20 makes 21 quads, so q is 105.
    ASSERT_EQ(5 * 21, q);
    CPathFollower::Select(follower);
    EXPECT_EQ(0, follower->GetTravelledQuads()) << "a walking convoy has travelled nothing";
    RenderInViewMode(1);
    std::vector<platform::gfx::RecordedDraw> draws = RibbonDraws(m_device.Recorder());
    ASSERT_EQ(1u, draws.size());
    // With nothing travelled the whole ribbon goes out in one draw, two triangles a quad, in the
    // bright colour of the selected convoy.
    EXPECT_EQ(UINT(2 * q), draws[0].primitiveCount);
    EXPECT_EQ(1.0f, draws[0].material.Emissive.r);
    EXPECT_EQ(0.8f, draws[0].material.Emissive.g);

    CMeshProperties* truck = TruckRecord();
    new CConvoyVehicle(truck, follower, 90); // the lead, attached first
    const struct {
        float rear;
        // The route is 100 long, so the travelled part is rear * q / 100 cut to a whole number: 50
        // gives 52 and 99.9 gives 104. Distances past either end are held to 0 and q.
        int travelled;
    } cases[] = {{0, 0}, {50, q / 2}, {99.9f, int(99.9f * float(q) / 100)}, {100, q}, {140, q}, {-3, 0}};
    for (const auto& c : cases) {
        // Attached after the lead, which makes it the rear truck, although at 99.9 and beyond it
        // is ahead of the lead at 90. The order of attachment decides, not the distance.
        auto* rear = new CConvoyVehicle(truck, follower, c.rear);
        EXPECT_EQ(c.travelled, follower->GetTravelledQuads()) << "rear truck at " << c.rear;
        // Removed again so that the next case's truck is the last one attached.
        delete rear;
    }
    new CConvoyVehicle(truck, follower, 50);
    RenderInViewMode(1);
    draws = RibbonDraws(m_device.Recorder());
    ASSERT_EQ(2u, draws.size());
    // The travelled part is drawn first: 52 quads as 104 triangles, then the other 53 as 106.
    // Together they cover the ribbon without a gap or an overlap.
    EXPECT_EQ(UINT(2 * (q / 2)), draws[0].primitiveCount);
    EXPECT_EQ(0.3f, draws[0].material.Emissive.r);
    EXPECT_EQ(UINT(2 * (q - q / 2)), draws[1].primitiveCount);
    EXPECT_EQ(0.7f, draws[1].material.Emissive.b);

    CPathFollower::Select(nullptr);
    // The trucks are still on the route, but the travelled part is reckoned for the selected
    // follower only. The ribbon is again one draw, now in grey.
    EXPECT_EQ(0, follower->GetTravelledQuads());
    RenderInViewMode(1);
    draws = RibbonDraws(m_device.Recorder());
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(UINT(2 * q), draws[0].primitiveCount);
    EXPECT_EQ(0.5f, draws[0].material.Emissive.g);
}

TEST_F(RouteRibbonTest, theRibbonIsDrawnOnlyInTheLowResolutionView)
{
    FiveEqualSegments();
    for (int mode : {0, 1, 2, 3}) {
        RenderInViewMode(mode);
        EXPECT_EQ(mode == 1, !RibbonDraws(m_device.Recorder()).empty()) << "view mode " << mode;
    }
}

TEST_F(RouteRibbonTest, aDeviceResetAndARePlanBuildTheRibbonAnew)
{
    CPathFollower* follower = FiveEqualSegments();
    const int before = follower->GetRibbonVertexCount();
    // Buffers, texture and counts go, but the route stays with the follower, which is what lets
    // the restore below arrive at the same number of vertices.
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, follower->GetRibbonVertexBuffer());
    EXPECT_EQ(nullptr, CPathFollower::GetSchemaTexture());
    EXPECT_EQ(0, follower->GetRibbonVertexCount());
    CGameObject::RestoreAllDeviceObjects(m_device.Get());
    EXPECT_NE(nullptr, CPathFollower::GetSchemaTexture());
    EXPECT_EQ(before, follower->GetRibbonVertexCount());

    // Leave the route after its first segment for a crossing street.
    const PATHSEGMENT second = *follower->GetSegment(1);
    int j = -1, n = 0;
    CStreet* crossing = m_main->GetCrossingStreet(1, &j, &n);
    ASSERT_NE(nullptr, crossing);
    // The segment to leave is passed as a copy made earlier, not as a pointer into the route that
    // this call changes.
    ASSERT_EQ(1, follower->Replan(second, PATHSEGMENT(crossing, j, j == 0 ? 1 : j - 1)));
    std::vector<STREETVERTEX> vertices;
    std::vector<WORD> indices;
    ASSERT_TRUE(follower->BuildRibbon(&vertices, &indices));
    // The old ribbon had 5 * 44 = 220 vertices.
    EXPECT_NE(before, int(vertices.size()));
    // The follower's counts must agree with a ribbon worked out afresh from the new route, which
    // shows that its buffers were made again and not kept.
    EXPECT_EQ(int(vertices.size()), follower->GetRibbonVertexCount());
    EXPECT_EQ(int(indices.size()), follower->GetRibbonIndexCount());
}

TEST_F(RouteRibbonTest, theLastFollowerToGoTakesTheTreadTextureWithIt)
{
    CPathFollower* first = FiveEqualSegments();
    // The texture is shared by the followers, so it must outlive the first one while this one
    // exists.
    CPathFollower* second = Follower({*first->GetSegment(0)});
    delete first;
    EXPECT_NE(nullptr, CPathFollower::GetSchemaTexture()) << "the second still draws with it";
    EXPECT_NE(nullptr, second->GetRibbonVertexBuffer());
    delete second;
    EXPECT_EQ(nullptr, CPathFollower::GetSchemaTexture());
}

// The ribbon's buffers are made after the schema strip's, which the
// convoy's route on the schema map still needs when the ribbon fails.
TEST_F(RouteRibbonTest, aRibbonThatCannotBeMadeLeavesTheSchemaStripOfItsRoute)
{
    CPathFollower* first = FiveEqualSegments(); // the tread texture exists from here on
    const std::vector<PATHSEGMENT> route = {*first->GetSegment(0), *first->GetSegment(1)};
    platform::gfx::DeviceTestHooks& hooks = platform::gfx::DeviceTestHooks::Get();
    const struct {
        const char* what;
        // The first counter is how many calls are let through, the second how many then fail. The
        // schema strip takes the first creation and the first lock, so a count of 1 hits the
        // ribbon's vertex buffer, and 2 lets that lock pass and hits the index buffer.
        int* before;
        int* failing;
        int count;
    } cases[] = {{"its vertex buffer is not created", &hooks.vertexBuffersBeforeFailing, &hooks.failingVertexBuffers, 1},
                 {"its vertex buffer does not lock", &hooks.locksBeforeFailing, &hooks.failingLocks, 1},
                 {"its index buffer does not lock", &hooks.locksBeforeFailing, &hooks.failingLocks, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *c.before = c.count;
        *c.failing = 1;
        CPathFollower* follower = Follower(route);
        EXPECT_EQ(0, *c.failing) << "the failure was met";
        *c.before = *c.failing = 0;
        EXPECT_EQ(nullptr, follower->GetRibbonVertexBuffer());
        // The ribbon is dropped whole: even when only the index buffer failed, the vertex buffer
        // already filled is not kept.
        EXPECT_EQ(0, follower->GetRibbonVertexCount());
        EXPECT_NE(nullptr, follower->GetSchemaVertexBuffer());
        delete follower;
    }
}

TEST_F(RouteRibbonTest, aRouteTooLongForSixteenBitIndicesHasNoRibbonAndIsLogged)
{
    CStreet* street = Street(0, 10, 40000, 10, 4);
    Street(10, 0, 10, 20, 2);
    // The crossings are 39980 apart, which needs 2 * 39982 = 79964 vertices, more than a 16-bit
    // index can address.
    Street(39990, 0, 39990, 20, 2);
    CPathFollower* follower = Follower({PATHSEGMENT(street, 0, 1)});
    EXPECT_EQ(0, follower->GetRibbonVertexCount());
    EXPECT_EQ(nullptr, follower->GetRibbonVertexBuffer());
    EXPECT_NE(nullptr, follower->GetSchemaVertexBuffer()) << "the schema strip does not need the ribbon";
    const std::vector<std::string> lines = testsupport::LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("too long for its ribbon") != std::string::npos;
    }));
}

} // namespace
