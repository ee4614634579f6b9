// Missions and waypoints on the null device: what each draws, how much, in
// which view modes, and what the flags switch off.
#include "MissionFixture.h"

#include "platform/NullDevice.h"
#include "environment/ShadowVolume.h"
#include "scene/markers/Gizmo.h"
#include "view/Camera.h"

#include <algorithm>

namespace {

using namespace missiontest;
using platform::gfx::RecordedDraw;

// Renders missions on a device that records its draws, then recognises each object by primitive
// type and exact primitive count. A change to a marker's, gate's or tube's geometry therefore
// changes the numbers expected here.
class MissionDrawTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // High above (30, -40), looking north along +y and a little down.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0.3f, 0.95f, 0, 0, 0.95f, -0.3f, 0, 30, -40, 30, 1);
        // The third row, (0, 0.95, -0.3), is the view direction and the fourth the position.
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
    }
    void TearDown() override
    {
        // The device is a member, so it is still alive for both steps: members are destroyed only
        // after TearDown has returned.
        MissionTest::TearDown();
        CGameObject::DeleteAllDeviceObjects();
    }

    // Clearing the records first makes each call count one frame only, so a test may render
    // several times. The draws are returned by value and stay valid when the next call clears the
    // recorder.
    std::vector<RecordedDraw> RenderScene(int nViewMode)
    {
        m_camera->SetViewMode(nViewMode);
        m_device.Recorder().ClearRecords();
        m_device->BeginScene();
        CGameObject::RenderAll(m_device.Get());
        m_device->EndScene();
        return m_device.Recorder().Draws();
    }

    // Matches on type and count alone, so two kinds of object with the same numbers would be
    // counted together.
    static int Count(const std::vector<RecordedDraw>& draws, D3DPRIMITIVETYPE type, UINT primitives)
    {
        return int(std::count_if(draws.begin(), draws.end(), [&](const RecordedDraw& d) {
            return d.type == type && d.primitiveCount == primitives;
        }));
    }

    nulltest::NullDevice m_device{400, 300};
    CCamera* m_camera = nullptr;
};

TEST_F(MissionDrawTest, aRouteOf2000UnitsHasALineVertexPerSampleAndARingEvery25)
{
    // Off the terrain both ends stand at the same height: 2000 units long.
    CMission* mission = Load(CMission::kTypeUav, 0, {{-1000, 5000}, {1000, 5000}});
    ASSERT_FLOAT_EQ(2000.0f, mission->GetLength());
    EXPECT_EQ(2002, mission->GetSplineVertexCount());
    EXPECT_EQ(81, mission->GetTubeRingCount()); // samples 1, 26, ..., 2001

    const auto draws = RenderScene(CCamera::kViewModeLowResolution);
    // A line strip has one primitive fewer than vertices: 2002 vertices give 2001 lines.
    EXPECT_EQ(1, Count(draws, D3DPT_LINESTRIP, 2001));
    // The tube is found by its size: 81 rings leave 80 gaps of 10 triangles, 800 in all. The cull
    // modes are collected in drawing order.
    std::vector<DWORD> culls;
    for (const RecordedDraw& d : draws)
        if (d.indexed && d.primitiveCount == 800)
            culls.push_back(d.renderState[D3DRS_CULLMODE]);
    // D3DCULL_CW drops the clockwise faces, the front ones by Direct3D's usual winding, so the
    // first pass leaves the back faces and the second draws the front ones over them. Comparing
    // whole vectors also requires exactly two passes.
    EXPECT_EQ((std::vector<DWORD>{D3DCULL_CW, D3DCULL_CCW}), culls) << "back faces first";
}

TEST_F(MissionDrawTest, theTubeShowsOnlyForUavMissionsInTheLowResolutionViewAndTheFlagHidesBoth)
{
    // The last two fields are expected draw counts. A visible tube counts 2, one draw for each
    // cull mode.
    struct Case {
        int type;
        int viewMode;
        bool show;
        int lines;
        int tubes;
    };
    const Case cases[] = {
        {CMission::kTypeUav, 0, true, 1, 0},
        {CMission::kTypeUav, CCamera::kViewModeLowResolution, true, 1, 2},
        {CMission::kTypeComOrbit, CCamera::kViewModeLowResolution, true, 1, 0},
        {CMission::kTypeCas, CCamera::kViewModeLowResolution, true, 1, 0},
        {CMission::kTypeUav, CCamera::kViewModeNightVision, true, 0, 0},
        {CMission::kTypeUav, CCamera::kViewModeLowResolution, false, 0, 0},
    };
    for (const Case& c : cases) {
        CMission* mission = Load(c.type, 0, {{0, 0}, {300, 0}, {300, 300}});
        CMission::SetShowMissions(c.show);
        const auto draws = RenderScene(c.viewMode);
        // Ten triangles join each ring to the next. For a mission with no rings the product is
        // -10, which wraps to 4294967286 as a UINT and matches no draw, so the expected 0 still
        // holds.
        const UINT triangles = UINT(10 * (mission->GetTubeRingCount() - 1));
        EXPECT_EQ(c.lines, Count(draws, D3DPT_LINESTRIP, UINT(mission->GetSplineVertexCount() - 1)))
            << "type " << c.type << " view " << c.viewMode;
        int tubes = 0;
        for (const RecordedDraw& d : draws)
            tubes += d.indexed && d.primitiveCount == triangles;
        EXPECT_EQ(c.tubes, tubes) << "type " << c.type << " view " << c.viewMode;
        // The next case must find only its own mission in the scene, and the static show flag must
        // be on again for whatever runs after.
        delete mission;
        CMission::SetShowMissions(true);
    }
}

TEST_F(MissionDrawTest, aLegJustAboveTheGroundGetsWallsOfTheMinimumHeight)
{
    // 30 m above the ground: 3 grid units.
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 30, 30}, {60, 30, 30}});
    ASSERT_GT(mission->GetTubeRingCount(), 1);
    // Mirrors the layout of the tube's vertex buffer, 8 floats or 32 bytes a vertex. If that
    // format changes, this struct must follow, or the indices below read the wrong vertices.
    struct Vertex {
        D3DXVECTOR3 p, n;
        float u, v;
    };
    void* data = nullptr;
    // Offset 0 and size 0 lock the whole buffer.
    ASSERT_EQ(D3D_OK, mission->GetTubeVertexBuffer()->Lock(0, 0, &data, 0));
    const Vertex* ring = static_cast<const Vertex*>(data);
    // Ground 10 + 3; the foot lies h = 5 down and h ahead on the ring's x
    // axis, which leans down by 0.5: 13 - 5 - 2.5, under the ground.
    const float routeZ = 13.0f;
    // The expected height is 13 - 7.5 = 5.5, with the ground at 10. These checks are EXPECT
    // because a failing ASSERT would return at once and skip the Unlock.
    EXPECT_NEAR(routeZ - 7.5f, ring[8].p.z, 1e-3) << "walls of the minimum height";
    EXPECT_NEAR(routeZ - 7.5f, ring[9].p.z, 1e-3);
    // The leg runs along x, so the distance across the route is the difference in y.
    EXPECT_NEAR(5.0f, std::fabs(ring[8].p.y - ring[9].p.y), 1e-3) << "feet h apart across the route";
    EXPECT_FLOAT_EQ(ring[0].n.x, ring[9].n.x) << "the normal carries the ring's route distance";
    mission->GetTubeVertexBuffer()->Unlock();
}

TEST_F(MissionDrawTest, aWaypointDrawsItsMarkerItsBandAndQueuesItsShadow)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{20, 20, 50, CWaypoint::kFlagSearchArea}, {40, 20, 50}});
    CWaypoint* first = mission->GetFirstWaypoint();
    // Each side takes 100 steps, so the outline has 400 steps of two vertices each, 800 in all.
    EXPECT_EQ(800, first->GetSearchAreaVertexCount()) << "1000 m by 1000 m on 10 m cells";
    EXPECT_EQ(0, mission->GetWaypoint(1)->GetSearchAreaVertexCount());

    const auto draws = RenderScene(0);
    EXPECT_EQ(2, Count(draws, D3DPT_TRIANGLELIST, 8)) << "two markers";
    // A triangle strip has two primitives fewer than vertices: 800 - 2 = 798.
    EXPECT_EQ(1, Count(draws, D3DPT_TRIANGLESTRIP, 798)) << "one band";
    EXPECT_EQ(2, Count(draws, D3DPT_TRIANGLEFAN, 2)) << "two ground shadows";

    CGameObject::SetShowShadows(1);
    // The one fan left is the stencil pass's darkening quad.
    EXPECT_EQ(1, Count(RenderScene(0), D3DPT_TRIANGLEFAN, 2)) << "stencil shadows replace the soft ones";
    // Soft shadows must be back before the hidden render below, or the stencil pass's quad would
    // be counted among the fans there.
    CGameObject::SetShowShadows(0);

    CWaypoint::SetHideWaypoints(true);
    const auto hidden = RenderScene(0);
    EXPECT_EQ(0, Count(hidden, D3DPT_TRIANGLELIST, 8));
    EXPECT_EQ(0, Count(hidden, D3DPT_TRIANGLEFAN, 2));
}

TEST_F(MissionDrawTest, aSelectedCasWaypointShowsOnlyItsGizmo)
{
    CMission* mission = Load(CMission::kTypeCas, 0, {{20, 20, 50}, {40, 20, 50}});
    CGameObject::SetSelected(mission->GetFirstWaypoint());
    const auto draws = RenderScene(0);
    // Of two waypoints only one marker is left: the selected one gives up its own for the gizmo.
    EXPECT_EQ(1, Count(draws, D3DPT_TRIANGLELIST, 8)) << "only the other marker";
    EXPECT_EQ(1, CGizmo::GetCount());
}

TEST_F(MissionDrawTest, theRacingGameShowsGatesForVisibleWaypointsOnly)
{
    // Mode 0 is the racing game. It is set before the load, so the waypoints are created as well
    // as drawn in that mode.
    CGameObject::SetGameMode(0);
    CMission* mission =
        Load(CMission::kTypeUav, 0, {{20, 20, 50}, {40, 20, 50, CWaypoint::kFlagHidden}, {40, 40, 50}});
    CWaypoint::SetHideWaypoints(true); // gates stay in the racing game
    const auto draws = RenderScene(0);
    // Three waypoints, one of them hidden, leave two gates of 168 triangles.
    EXPECT_EQ(2, Count(draws, D3DPT_TRIANGLELIST, 168));
    EXPECT_EQ(0, Count(draws, D3DPT_TRIANGLELIST, 8)) << "no markers in the racing game";
    EXPECT_NE(nullptr, mission->GetFirstWaypoint()->GetShadowVolume());
    EXPECT_EQ(104u, mission->GetFirstWaypoint()->GetShadowVolume()->GetVertexCount());
    EXPECT_EQ(nullptr, mission->GetWaypoint(1)->GetShadowVolume()) << "a hidden waypoint casts nothing";
}

TEST_F(MissionDrawTest, aTinySearchAreaIsOneStepEachWay)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{20, 20, 50, CWaypoint::kFlagSearchArea}});
    CWaypoint* w = mission->GetFirstWaypoint();
    // One side is shorter than a cell and the other is zero. Each side must still count as one
    // step, so 4 sides of 1 step and 2 vertices give 8, and the buffer is never empty.
    w->SetSearchAreaSize(D3DXVECTOR2(0.4f, 0.0f));
    EXPECT_EQ(D3D_OK, w->RebuildSearchAreaVertexBuffer(m_device.Get()));
    EXPECT_EQ(8, w->GetSearchAreaVertexCount());
}

} // namespace
