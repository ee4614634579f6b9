// Missions and waypoints drawn on OpenGL: the route line white where it is not
// covered and red where it is, the tube blue ahead of the first flight and lit
// grey behind it, a marker over its soft shadow, and a course gate standing on
// a hill where it is picked. The pictures are kept, when the test fails, for a
// person to look at.
#include "mission/MissionFixture.h"
#include "mission/gl/ScenePicture.h"
#include "platform/gl/GlTestDevice.h"

#include "aircraft/Flight.h"
#include "environment/Lighting.h"
#include "scene/meshes/MeshProperties.h"
#include "view/Camera.h"
#include "support/ColorChannels.h"
#include "support/KeptPictures.h"

#include <cfloat>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace missiontest;

constexpr UINT kSize = 200;
constexpr D3DCOLOR kGround = 0xFF204020;

using testsupport::Red, testsupport::Green, testsupport::Blue;

class MissionPixelsTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        ASSERT_NE(nullptr, m_device.Get());
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        LookDownOn(30, 30, 80);
        D3DXMATRIX sun;
        D3DXMatrixIdentity(&sun);
        sun._33 = -1;
        SetLightDirectionMatrix(&sun);
        ApplyDirectionalLight();
        ApplyAmbientLight();
    }
    void TearDown() override
    {
        MissionTest::TearDown();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
    }
    void LookDownOn(float x, float y, float z)
    {
        // Straight down; +y runs down the picture.
        D3DXMATRIX down(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, x, y, z, 1);
        m_camera->SetMatrix(&down);
        m_camera->UpdateProjectionMatrix();
    }
    void LookFrom(const D3DXVECTOR3& from, const D3DXVECTOR3& at)
    {
        D3DXMATRIX view, frame;
        const D3DXVECTOR3 up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &from, &at, &up);
        D3DXMatrixInverse(&frame, nullptr, &view);
        m_camera->SetMatrix(&frame);
        m_camera->UpdateProjectionMatrix();
    }
    static bool Same(D3DCOLOR a, D3DCOLOR b) { return gltest::ColorNear(a, b); }
    std::vector<D3DCOLOR> Draw(const char* name)
    {
        return DrawScene(m_device, m_camera, kSize, kGround,
                         testsupport::PictureFile(std::string("missions_") + name + ".png"));
    }
    POINT Pixel(float x, float y, float z) const
    {
        const D3DXMATRIX viewProj = *m_camera->GetViewMatrix() * *m_camera->GetProjectionMatrix();
        const D3DXVECTOR3 p(x, y, z);
        D3DXVECTOR3 clip;
        D3DXVec3TransformCoord(&clip, &p, &viewProj);
        return POINT{LONG((clip.x + 1) / 2 * kSize), LONG((1 - clip.y) / 2 * kSize)};
    }
    D3DCOLOR At(const std::vector<D3DCOLOR>& pixels, float x, float y, float z) const
    {
        const POINT p = Pixel(x, y, z);
        return pixels[size_t(p.y) * kSize + size_t(p.x)];
    }
    // Where a one-pixel line crosses the column under world x: the pixel of
    // the rows round world y that differs most from the ground beside it.
    D3DCOLOR LineAt(const std::vector<D3DCOLOR>& pixels, float x, float y, float z) const
    {
        const POINT p = Pixel(x, y, z);
        auto at = [&](LONG row) { return pixels[size_t(row) * kSize + size_t(p.x)]; };
        const D3DCOLOR ground = at(p.y - 8);
        auto difference = [&](D3DCOLOR c) {
            return std::abs(Red(c) - Red(ground)) + std::abs(Green(c) - Green(ground)) +
                   std::abs(Blue(c) - Blue(ground));
        };
        D3DCOLOR best = ground;
        for (LONG row = p.y - 3; row <= p.y + 3; ++row)
            if (difference(at(row)) > difference(best))
                best = at(row);
        return best;
    }

    gltest::GlDevice m_device{kSize, kSize};
    CCamera* m_camera = nullptr;
};

TEST_F(MissionPixelsTest, theLineIsWhiteWhereUncoveredAndRedWhereCovered)
{
    // 10 m above the flat ground at 10 units.
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 30, 100}, {55, 30, 100}});
    for (int d = 30; d < 50; ++d)
        mission->MarkCoverage(float(d), 1);
    mission->RebuildSpline();
    const auto pixels = Draw("line");
    const D3DCOLOR open = LineAt(pixels, 20, 30, 20), covered = LineAt(pixels, 45, 30, 20);
    EXPECT_GT(Red(open), 200) << std::hex << open;
    EXPECT_GT(Green(open), 200) << std::hex << open;
    EXPECT_GT(Blue(open), 200) << std::hex << open;
    EXPECT_GT(Red(covered), 200) << std::hex << covered;
    EXPECT_LT(Green(covered), 60) << std::hex << covered;
    EXPECT_LT(Blue(covered), 60) << std::hex << covered;
}

TEST_F(MissionPixelsTest, deletingOneMissionLeavesTheOthersRoutesColoured)
{
    // All routes share one coverage texture: the first mission's deletion,
    // or the last one's, must not take it from the mission that stays.
    for (const bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst ? "first deleted" : "last deleted");
        CMission* first = Load(CMission::kTypeUav, 0, {{5, 30, 100}, {55, 30, 100}});
        CMission* second = Load(CMission::kTypeUav, 0, {{5, 50, 100}, {55, 50, 100}});
        CMission* kept = deleteFirst ? second : first;
        for (int d = 30; d < 50; ++d)
            kept->MarkCoverage(float(d), 1);
        kept->RebuildSpline();
        delete (deleteFirst ? first : second);
        const float y = deleteFirst ? 50.0f : 30.0f;
        const D3DCOLOR covered = LineAt(Draw("after_deletion"), 45, y, 20);
        EXPECT_GT(Red(covered), 200) << std::hex << covered;
        EXPECT_LT(Green(covered), 60) << std::hex << covered;
        delete kept;
    }
}

TEST_F(MissionPixelsTest, theTubeIsBlueAheadOfTheFlightAndGreyBehindIt)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{-15, 30, 100}, {75, 30, 100}});
    m_camera->SetViewMode(CCamera::kViewModeLowResolution);
    auto pixels = Draw("tube_alone");
    // The terrain beside the tube, which the tube tints.
    const D3DCOLOR ground = At(pixels, 30, 45, 10);
    const D3DCOLOR alone = At(pixels, 30, 32, 15);
    // Translucent blue over the bluish low-resolution ground: red and green
    // fall, blue stays.
    EXPECT_LT(Red(alone), Red(ground) - 10) << "without flights the whole tube is blue " << std::hex << alone;
    EXPECT_GE(Blue(alone), Blue(ground) - 5) << std::hex << alone;

    new CMeshProperties("DroneAircraft.x"); // the flight's aircraft need their record
    auto* flight = new CFlight(mission);
    const float progress = 30.0f;
    flight->SetTimeOffset((progress - flight->GetDistance()) / CTerrain::MetersToGrid(CFlight::kStandardSpeed));
    ASSERT_TRUE(CGameObject::IsAlive(flight));
    ASSERT_NEAR(progress, flight->GetDistance(), 0.01f);
    pixels = Draw("tube_progress");
    CMission::SetShowMissions(false);
    const auto bare = Draw("tube_hidden");
    CMission::SetShowMissions(true);
    // How much bluer the tube makes a point: its flight's spotlight lights
    // the ground ahead, so each point is judged against itself without the
    // tube. The route starts at x = -15: route distance d lies at x = d - 15.
    auto tint = [&](float d) {
        // On the roof beside the line, which leans a unit ahead of its ring.
        const D3DCOLOR with = At(pixels, d - 14, 30.6f, 18.5f), without = At(bare, d - 14, 30.6f, 18.5f);
        return (Blue(with) - Red(with)) - (Blue(without) - Red(without));
    };
    const float edge = progress + 15.0f;
    EXPECT_GT(tint(edge + 8), 10) << "blue ahead";
    EXPECT_LT(tint(edge - 8), -10) << "lit grey behind";
    EXPECT_GT(tint(edge + 3), 10) << "the edge lies at the progress + 15";
    EXPECT_LT(tint(edge - 3), -10);
    CMeshProperties::DeleteAll();
}

TEST_F(MissionPixelsTest, aMarkerShowsOverItsSoftShadowAndHidingRemovesBoth)
{
    // From the side and above, so the marker and its shadow part.
    LookFrom(D3DXVECTOR3(30, 0, 40), D3DXVECTOR3(30, 30, 12));
    const auto empty = Draw("marker_empty");
    Load(CMission::kTypeUav, 0, {{30, 30, 100}, {50, 30, 100}});
    auto pixels = Draw("marker");
    const D3DCOLOR marker = At(pixels, 30.8f, 30, 20.15f), shadow = At(pixels, 30.8f, 30, 11);
    EXPECT_GT(Red(marker), 150) << "yellow " << std::hex << marker;
    EXPECT_GT(Green(marker), 150) << std::hex << marker;
    EXPECT_LT(Blue(marker), 80) << std::hex << marker;
    const D3DCOLOR bare = At(empty, 30.8f, 30, 11);
    EXPECT_LT(Green(shadow), Green(bare) - 10) << "darker ground " << std::hex << shadow << " " << bare;

    CWaypoint::SetHideWaypoints(true);
    CMission::SetShowMissions(false);
    pixels = Draw("marker_hidden");
    EXPECT_TRUE(Same(At(empty, 30.8f, 30, 20.15f), At(pixels, 30.8f, 30, 20.15f)));
    EXPECT_TRUE(Same(bare, At(pixels, 30.8f, 30, 11)));
    CMission::SetShowMissions(true);
}

TEST_F(MissionPixelsTest, aGateOnAHillStandsOnTheGroundAndIsPickedThere)
{
    OpenTerrain("sloped");
    CGameObject::SetGameMode(0);
    const float ground = CTerrain::GetElevation(30, 30);
    // Looking along the route at the gate from 40 units before it.
    const D3DXVECTOR3 from(30, -10, ground + 12);
    LookFrom(from, D3DXVECTOR3(30, 30, ground + 12));
    const auto empty = Draw("gate_empty");
    CMission* mission = Load(CMission::kTypeUav, 0, {{30, 30, 100}, {30, 50, 100}});
    CWaypoint* gate = mission->GetFirstWaypoint();
    D3DXMATRIX frame;
    gate->GetGateMatrix(&frame);
    ASSERT_NEAR(ground, frame._43, 1e-3) << "the gate frame stands on the ground";
    const auto pixels = Draw("gate");
    // A post at x = 30 -+ 10.5 across the route, which runs along +y here.
    const D3DCOLOR post = At(pixels, 30 - 10.5f, 30, ground + 4);
    EXPECT_FALSE(Same(post, At(empty, 30 - 10.5f, 30, ground + 4))) << std::hex << post;
    EXPECT_TRUE(Same(At(empty, 30, 30, ground + 4), At(pixels, 30, 30, ground + 4))) << "between the posts";
    D3DXMATRIX eye = *m_camera->GetWorldMatrix();

    D3DXVECTOR3 ray = D3DXVECTOR3(30 - 10.5f, 30, ground + 4) - from;
    D3DXVec3Normalize(&ray, &ray);
    EXPECT_LT(gate->Pick(&eye, &ray), 45.0f);
    ray = D3DXVECTOR3(30 - 10.5f, 30, ground + 40) - from;
    D3DXVec3Normalize(&ray, &ray);
    EXPECT_EQ(FLT_MAX, gate->Pick(&eye, &ray)) << "above the post";
}

} // namespace
