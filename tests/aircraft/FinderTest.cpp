/*
 * Checks the finder, an arrow drawn before the camera that points to the player vehicle's next
 * gate. The fixture adds a recording null device and a current camera to the flight tests' scene,
 * so a test can render the finder and inspect the draws it made. One test reads the arrow's mesh
 * straight from its buffers, another the conditions under which it is drawn. Its placement is a
 * static computation, tested without a finder or a device. The last test covers the single
 * registered finder and what happens when a second one is constructed.
 */
#include "FlightFixture.h"
#include "PlayerCar.h"

#include "aircraft/Finder.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/NullDevice.h"
#include "scene/math/MathUtil.h"
#include "scene/meshes/Mesh.h"
#include "vehicles/Vehicle.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr float kFov = 0.8f;

// Aircraft tests share one program with the flight tests, so the finder's
// fixture stands on theirs, with a null device and a box for a car.
class FinderTest : public flighttest::FlightTest {
protected:
    void SetUp() override
    {
        // The base scene comes first; the game mode is saved before it is changed because the
        // other tests in the program share it.
        flighttest::FlightTest::SetUp();
        m_nGameMode = CGameObject::GetGameMode();
        CGameObject::SetGameMode(0);
        CGameObject::RestoreAllDeviceObjects(m_device.Get());
        m_camera = new CCamera;
        // The rows are the camera's right, up and forward axes and its position: it stands at (10,
        // 10, 5) and looks along +y with z up.
        D3DXMATRIX frame(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 10, 10, 5, 1);
        m_camera->SetMatrix(&frame);
        m_camera->MakeCurrent();
    }
    // Takes things down in reverse: vehicles and objects go first, then the meshes and device
    // objects, while the device still exists. Only then is the device withdrawn and the game mode
    // put back. The base class comes last, since it removes the scene underneath.
    void TearDown() override
    {
        CVehicle::DeleteAll();
        CGameObject::DeleteAll();
        CMesh::DeleteStaticDeviceObjects();
        CGameObject::DeleteAllDeviceObjects();
        CGameObject::RestoreAllDeviceObjects(nullptr);
        CGameObject::SetGameMode(m_nGameMode);
        flighttest::FlightTest::TearDown();
    }

    CVehicle* PlayerVehicle() { return flighttest::MakePlayerCar(m_models, 20, 20); }

    std::vector<platform::gfx::RecordedDraw> DrawsOf(CFinder* finder)
    {
        // Clearing the record first leaves just the draws of this one call, so an empty result
        // means the finder drew nothing.
        m_device.Recorder().ClearRecords();
        finder->Render(m_device.Get());
        return m_device.Recorder().Draws();
    }

    nulltest::NullDevice m_device;
    CCamera* m_camera = nullptr;
    int m_nGameMode = 0;
};

// The outline has 7 corners. Top and bottom take 7 vertices each and the 7 sides 4 each, 14 + 28 =
// 42; the faces take 5 triangles each and the sides 2 each, 10 + 14 = 24.
TEST_F(FinderTest, theArrowIsAClosedSolidOf42VerticesAnd24Triangles)
{
    CFinder finder(kFov);
    ASSERT_NE(nullptr, finder.GetVertexBuffer());
    ASSERT_NE(nullptr, finder.GetIndexBuffer());
    FINDERVERTEX* v = nullptr;
    WORD* indices = nullptr;
    ASSERT_EQ(D3D_OK, finder.GetVertexBuffer()->Lock(0, 0, reinterpret_cast<void**>(&v), 0));
    ASSERT_EQ(D3D_OK, finder.GetIndexBuffer()->Lock(0, 0, reinterpret_cast<void**>(&indices), 0));
    // The nose at +0.03, the tail at -0.06, one hundredth thick.
    EXPECT_FLOAT_EQ(0.03f, v[3].position.x);
    EXPECT_FLOAT_EQ(0.005f, v[3].position.z);
    EXPECT_FLOAT_EQ(-0.005f, v[7].position.z);
    // Vertices 0 to 6 form the top and 7 to 13 the bottom; the side quads start at 14.
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), v[0].normal);
    EXPECT_EQ(D3DXVECTOR3(0, 0, -1), v[13].normal);
    // The tail (first quad) and both shoulders face backwards.
    for (int quad : {0, 2, 5})
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(D3DXVECTOR3(-1, 0, 0), v[14 + 4 * quad + k].normal) << quad;
    // Every edge, by position, is run once each way: a closed solid whose
    // faces all face the same side.
    using Point = std::tuple<float, float, float>;
    // Edges are keyed by position, not by index: corners are repeated with a different normal for
    // each face, so neighbouring faces share no indices.
    std::map<std::pair<Point, Point>, int> runs;
    auto at = [&](WORD i) { return Point(v[i].position.x, v[i].position.y, v[i].position.z); };
    for (int t = 0; t < 24; ++t)
        for (int e = 0; e < 3; ++e) {
            const WORD a = indices[3 * t + e], b = indices[3 * t + (e + 1) % 3];
            // Checked before the index is used to read a vertex.
            ASSERT_LT(a, 42);
            ++runs[{at(a), at(b)}];
        }
    int unmatched = 0;
    for (const auto& [edge, count] : runs) {
        // Diagonals inside a face are run once each way as well.
        const auto back = runs.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse; a triangle wound the wrong way runs an edge
        // in the same direction as its neighbour, so the counts differ.
        unmatched += back == runs.end() || back->second != count;
    }
    EXPECT_EQ(0, unmatched);
    finder.GetIndexBuffer()->Unlock();
    finder.GetVertexBuffer()->Unlock();
}

TEST_F(FinderTest, nothingIsDrawnWithoutAPlayerVehicleOrItsNextGate)
{
    CFinder finder(kFov);
    // Three states in turn: no vehicle, a vehicle without a gate, and both. Only the last one
    // draws.
    EXPECT_TRUE(DrawsOf(&finder).empty());
    CVehicle* vehicle = PlayerVehicle();
    ASSERT_EQ(vehicle, CVehicle::GetPlayerVehicle(true));
    EXPECT_TRUE(DrawsOf(&finder).empty());
    CMission course;
    auto* gate = new CWaypoint(60, 20, &course);
    vehicle->SetNextGate(gate);
    const std::vector<platform::gfx::RecordedDraw> draws = DrawsOf(&finder);
    ASSERT_EQ(1u, draws.size());
    EXPECT_TRUE(draws[0].indexed);
    EXPECT_EQ(D3DPT_TRIANGLELIST, draws[0].type);
    EXPECT_EQ(24u, draws[0].primitiveCount);
    EXPECT_EQ(DWORD(D3DFVF_XYZ | D3DFVF_NORMAL), draws[0].fvf);
    EXPECT_EQ(1.0f, draws[0].material.Diffuse.g);
    EXPECT_EQ(0.0f, draws[0].material.Diffuse.r);
    EXPECT_EQ(nullptr, draws[0].textures[0]);
    // Brings back the state without a gate, and leaves the vehicle, which lives until TearDown,
    // with no link to a gate of the local course.
    vehicle->SetNextGate(nullptr);
    EXPECT_TRUE(DrawsOf(&finder).empty());
}

TEST_F(FinderTest, turningOrTiltingTheCameraMovesTheArrowButNeverTurnsIt)
{
    struct Pose {
        float yaw, pitch, roll;
    };
    const Pose poses[] = {{0, 0, 0}, {1.2f, 0, 0}, {-2.5f, 0.4f, 0}, {0.3f, -0.9f, 0.2f}, {3.0f, 1.1f, -0.5f}};
    const D3DXVECTOR2 gate(80, -30);
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message() << "yaw " << pose.yaw << " pitch " << pose.pitch);
        D3DXMATRIX camera;
        D3DXMatrixRotationYawPitchRoll(&camera, pose.yaw, pose.pitch, pose.roll);
        // Set after the rotation, because building the rotation overwrites the whole matrix.
        camera._41 = 10, camera._42 = 20, camera._43 = 5;
        const D3DXMATRIX arrow = CFinder::PlaceArrow(camera, kFov, gate.x, gate.y);
        // In front of the eye, a little above the view axis.
        D3DXVECTOR3 expected;
        // In camera axes, y up and z forward: for 0.8 this is about (0, 0.251, 0.697).
        // Transforming it as a point adds the camera's position as well.
        const D3DXVECTOR3 local(0, 0.35f * std::sin(kFov), std::cos(kFov));
        D3DXVec3TransformCoord(&expected, &local, &camera);
        EXPECT_NEAR(expected.x, arrow._41, 1e-4);
        EXPECT_NEAR(expected.y, arrow._42, 1e-4);
        EXPECT_NEAR(expected.z, arrow._43, 1e-4);
        // The turn is the same one a level arrow there would have.
        D3DXMATRIX reference;
        D3DXMatrixIdentity(&reference);
        // The heading runs from the arrow itself, not from the camera, to the gate. The further
        // fixed turn of -0.3 about a local axis tilts the arrow without swinging its nose off that
        // heading.
        MatrixRotateWorldAxes(&reference, 0, 0, std::atan2(gate.y - arrow._42, gate.x - arrow._41));
        MatrixRotateLocalAxes(&reference, 0, 0, -0.3f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(reference.m[r][c], arrow.m[r][c], 1e-5) << r << c;
        // Its nose points at the gate across the ground.
        const D3DXVECTOR2 nose(arrow._11, arrow._12), toGate(gate.x - arrow._41, gate.y - arrow._42);
        // A zero cross product also fits an arrow pointing directly away, so the dot product must
        // be positive as well.
        EXPECT_NEAR(0, nose.x * toGate.y - nose.y * toGate.x, 1e-3);
        EXPECT_GT(nose.x * toGate.x + nose.y * toGate.y, 0);
    }
}

TEST_F(FinderTest, aSecondFinderSaysSoAndTakesOverWhileTheFirstLivesOn)
{
    CFinder first(kFov);
    EXPECT_EQ(&first, CFinder::GetFinder());
    CFinder::SetFieldOfView(0.5f);
    EXPECT_FLOAT_EQ(0.5f, CFinder::GetFieldOfView());
    // Empties the history so that the single message expected below must come from the second
    // finder.
    platform::MessageBoxService::ClearHistory();
    {
        CFinder second(kFov);
        ASSERT_EQ(1u, platform::MessageBoxService::History().size());
        EXPECT_EQ("Attempt to create multiple CFinder objects", platform::MessageBoxService::History()[0].text);
        EXPECT_EQ("CFinder::CFinder()", platform::MessageBoxService::History()[0].caption);
        EXPECT_EQ(&second, CFinder::GetFinder());
    }
    // Destroying the second finder clears the registration and does not hand it back to the first,
    // which still keeps its own buffers.
    EXPECT_EQ(nullptr, CFinder::GetFinder());
    EXPECT_NE(nullptr, first.GetVertexBuffer());
}

} // namespace
