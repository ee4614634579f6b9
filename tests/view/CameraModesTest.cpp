// The modes that ride with a target: the views from inside it (driver,
// rear, belly) and the three chases, read from the world matrix after the
// frames the stepped clock runs.
#include "view/CameraFixture.h"

#include "scene/markers/Ellipsoid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cameratest;

// The tolerance holds for each component on its own, not for the distance between the points. A
// failure is reported at these lines and not at the caller's, so tests that call this in a loop
// name the case with SCOPED_TRACE.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A target whose forward axis points along +y: its side is -x, its up +z.
D3DXMATRIX FacingY(float x, float y, float z)
{
    // Rows are forward, side, up and position, so a distance along the target's forward axis adds
    // to world y.
    return D3DXMATRIX(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}

// The chase direction in the centre's frame: behind (-x) and 36.9 degrees up.
D3DXMATRIX BehindAndAbove()
{
    // The third row is the unit direction from the target to the eye, and the chase distance
    // scales it: at 50 the eye stands 40 behind and 30 above.
    return D3DXMATRIX(0, 1, 0, 0, 0.6f, 0, 0.8f, 0, -0.8f, 0, 0.6f, 0, 0, 0, 0, 1);
}

class CameraModesTest : public CameraControlsTest {
protected:
    // A main camera with a known chase direction and distance.
    CCamera* ChaseCamera(float fDistance)
    {
        const D3DXMATRIX chase = BehindAndAbove();
        // From here on m_camera means this camera and no longer the level one from SetUp, so a
        // test must call this before it sets a mode.
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, &chase,
                               fDistance);
        return m_camera;
    }
};

TEST_F(CameraModesTest, theDriverSitsByTheTargetsKindAndLooksAlongItsForwardAxis)
{
    struct Case {
        const char* name;
        OBJECTTYPE type;
        int mode;
        D3DXVECTOR3 eye;
        D3DXVECTOR3 ahead;
    };
    // The targets stand at z = 5, so the expected eye height of 15 is a raise of 10 for buildings
    // and trees, while the crate's eye stays at its position. Mode 7 keeps the same eye and
    // reverses only the view direction.
    const Case cases[] = {
        {"building", OBJTYPE_BUILDING, 273, {10, 20, 15}, {0, 1, 0}},
        {"tree", OBJTYPE_TREE, 273, {10, 20, 15}, {0, 1, 0}},
        {"crate, not raised", OBJTYPE_NONE, 273, {10, 20, 5}, {0, 1, 0}},
        {"building, looking back", OBJTYPE_BUILDING, 7, {10, 20, 15}, {0, -1, 0}},
        {"by its button", OBJTYPE_BUILDING, 1048, {10, 20, 15}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = new CStandIn(c.type, false);
        *target->GetWorldMatrix() = FacingY(10, 20, 5);
        m_camera->SetMode(c.mode, target);
        Step();
        ExpectNear(c.eye, Eye(m_camera));
        ExpectNear(c.ahead, Ahead(m_camera));
        ExpectNear({0, 0, 1}, MatrixRow(*m_camera->GetWorldMatrix(), 1));
        // Deleted while the camera still rides it: the camera has to drop the target by itself,
        // and the next case then starts from the default mode.
        delete target;
        EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode()) << "the target's deletion frees the camera";
    }
}

TEST_F(CameraModesTest, anObjectWithASeatOfItsOwnGivesItsFrameUnchanged)
{
    auto* chair = new CStandIn(OBJTYPE_WHEELCHAIR, true);
    D3DXMATRIX seat;
    const D3DXVECTOR3 at(3, 4, 6), ahead(3, 10, 4);
    BuildLookMatrix(&seat, &at, &ahead);
    chair->SetSeat(seat);
    // Mode 7 looks back from an ordinary target, but a seat of the object's own is taken as it is
    // in both modes. The seat's height of 6 lies within the limits of 1 and 300, so these cannot
    // alter the last row.
    for (int mode : {273, 7}) {
        m_camera->SetMode(mode, chair);
        Step();
        const D3DXMATRIX& world = *m_camera->GetWorldMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(seat[i], world[i]) << mode << " element " << i;
    }
}

TEST_F(CameraModesTest, theBellyViewLooksForwardAndFortyFiveDegreesDown)
{
    auto* aircraft = new CStandIn(OBJTYPE_NONE, false);
    D3DXMATRIX frame = FacingY(10, 20, 50);
    MatrixRotateLocalAxes(&frame, 0.4f, 0, 0); // turned about its up axis
    *aircraft->GetWorldMatrix() = frame;
    m_camera->SetMode(1047, aircraft);
    EXPECT_EQ(CCamera::kModeBellyView, m_camera->GetMode());
    Step();
    // The expected axes come from the turned frame itself. Forward and up are perpendicular unit
    // vectors, so their sum and difference have length root two, and dividing by it gives unit
    // axes at 45 degrees.
    const D3DXVECTOR3 f = MatrixRow(frame, 0), s = MatrixRow(frame, 1), u = MatrixRow(frame, 2);
    const D3DXMATRIX& world = *m_camera->GetWorldMatrix();
    ExpectNear(s, MatrixRow(world, 0));
    ExpectNear((f + u) / std::sqrt(2.0f), MatrixRow(world, 1));
    ExpectNear((f - u) / std::sqrt(2.0f), MatrixRow(world, 2));
    ExpectNear({10, 20, 50}, Eye(m_camera));

    m_camera->SetMode(CCamera::kModeBellyView, nullptr);
    Step();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode()) << "without a target";
}

// The fixed chase rides the levelled target frame, the inertia chase the
// target's own chase frame: with the same frames the eyes agree.
TEST_F(CameraModesTest, theFixedAndInertiaChasesRideBehindAndAboveTheTarget)
{
    ChaseCamera(50);
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
    D3DXMATRIX tilted = FacingY(100, 100, 0);
    MatrixRotateLocalAxes(&tilted, 0, 0.3f, 0); // pitch is dropped by the levelling
    *crate->GetWorldMatrix() = tilted;
    *vehicle->GetWorldMatrix() = FacingY(100, 100, 0);
    struct Case {
        int mode;
        CGameObject* target;
        int expected;
    };
    // The same request for 205 stays 205 on the crate but becomes 289 on the vehicle, which has a
    // chase frame. The vehicle in mode 289 must come last, because the check after the loop goes
    // on from that state.
    for (const Case& c : {Case{205, crate, 205}, Case{205, vehicle, 289}, Case{289, vehicle, 289}}) {
        SCOPED_TRACE(c.expected);
        m_camera->SetMode(c.mode, c.target);
        EXPECT_EQ(c.expected, m_camera->GetMode());
        Step();
        // The offset of 50 * (-0.8, 0, 0.6) is 40 behind and 30 up; with forward along +y, the eye
        // is at (100, 100 - 40, 30).
        ExpectNear({100, 60, 30}, Eye(m_camera));
        D3DXVECTOR3 toTarget = D3DXVECTOR3(100, 100, 0) - Eye(m_camera);
        D3DXVec3Normalize(&toTarget, &toTarget);
        ExpectNear(toTarget, Ahead(m_camera));
    }
    // A target that gives up its chase frame sends the camera back to the flywheel.
    vehicle->SetChaseFrame(false);
    Step();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
}

TEST_F(CameraModesTest, theAnimatedChaseDriftsOnItsOwnPathAndOnlyItsDistanceFollowsTheKeys)
{
    ChaseCamera(40);
    auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
    *vehicle->GetWorldMatrix() = FacingY(100, 100, 10);
    m_camera->SetMode(1160, vehicle);
    EXPECT_EQ(CCamera::kModeAnimatedChase, m_camera->GetMode());
    m_camera->SetAnimationStartTime(m_fTime);
    const float start = m_fTime;
    for (float seconds : {1.0f, 5.0f}) {
        SCOPED_TRACE(seconds);
        // Steps only the time still missing, so the second pass adds four seconds to the first
        // one's single second.
        StepFor(seconds - (m_fTime - start));
        // The path runs 11 seconds ahead of the animation clock. After one second t is 12, which
        // puts the eye near (140, 114.9, 25.2). The height term runs from 0.1 to 16.1 at distance
        // 40, so the eye never sinks below the target.
        const float t = m_fTime - start + 11;
        const D3DXVECTOR3 eye(100 + std::sin(0.1302f * t) * 40, 100 + std::sin(0.23f * t) * 40,
                              10 + (std::sin(0.17f * t) + 1) * 0.2f * 40 + 0.1f);
        ExpectNear(eye, Eye(m_camera), 2e-3f);
    }
    // Copied by value, since a pointer to the camera's live matrix would compare the matrix with
    // itself.
    const D3DXMATRIX chase = *m_camera->GetChaseMatrix();
    Hold({VK_CONTROL, VK_DOWN});
    StepFor(1);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(chase[i], (*m_camera->GetChaseMatrix())[i]) << "the keys do not turn the path";
    Hold({VK_UP});
    StepFor(1);
    // One second at 20 units a second takes the distance from 40 to 20.
    EXPECT_NEAR(20, m_camera->GetChaseDistance(), 1e-3f);
}

TEST_F(CameraModesTest, theZoomKeysWorkTwiceAsFastInTheChases)
{
    auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
    *vehicle->GetWorldMatrix() = FacingY(100, 100, 10);
    for (int mode : {204, 205, 289}) {
        SCOPED_TRACE(mode);
        // The same camera serves all three modes, so the angle is set back each time; one second
        // of zooming must then take 0.2 off it.
        m_camera->SetFieldOfView(0.785f);
        m_camera->SetMode(mode, vehicle);
        Hold({VK_CONTROL, VK_SHIFT, VK_UP});
        StepFor(1);
        Hold({});
        EXPECT_NEAR(0.585f, m_camera->GetFieldOfView(), 1e-4f);
    }
}

TEST_F(CameraModesTest, theRidingModesStayBetweenOneAndThreeHundredAboveTheGround)
{
    ChaseCamera(50);
    auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
    for (int mode : {4, 7, 204, 205, 273, 289}) {
        // Both heights stay out of range even after the chase has raised the eye by 50 * 0.6 = 30,
        // to -30 and 1030, so each limit has to act.
        for (float height : {-60.0f, 1000.0f}) {
            SCOPED_TRACE(testing::Message() << mode << " on a target at " << height);
            *vehicle->GetWorldMatrix() = FacingY(100, 100, height);
            m_camera->SetMode(mode, vehicle);
            Step();
            const float z = Eye(m_camera).z;
            EXPECT_TRUE(z >= 1 - 1e-3f && z <= 300 + 1e-3f) << z;
        }
    }
}

// The marker goes with the camera's device objects, also when the pass
// that deletes them would reach the marker next.
TEST_F(CameraModesTest, thePivotMarkerGoesWithTheDeviceObjectsAndComesBackWithTheNextPivot)
{
    CCamera* camera = ChaseCamera(50);
    D3DXMATRIX pivot;
    D3DXMatrixTranslation(&pivot, 5, 5, 0);
    camera->SetPivot(&pivot);
    CEllipsoid* marker = camera->GetPivotMarker();
    ASSERT_TRUE(CEllipsoid::IsLive(marker));
    // This neighbourhood is what makes the test meaningful: the deletion pass reaches the camera
    // first, and the marker that goes with it is the very object the pass would visit next.
    ASSERT_EQ(marker, camera->GetNext()) << "the marker follows its camera in the object list";
    CGameObject::DeleteAllDeviceObjects();
    // The marker pointer is stale by now and serves only as a value to look up.
    EXPECT_FALSE(CEllipsoid::IsLive(marker));
    EXPECT_EQ(nullptr, camera->GetPivotMarker());
    CGameObject::RestoreAllDeviceObjects(m_device);
    camera->SetPivot(&pivot);
    EXPECT_TRUE(CEllipsoid::IsLive(camera->GetPivotMarker()));
    // Invalidating must drop the marker just as deleting does, so the second marker is tested on
    // this other path.
    CGameObject::InvalidateAllDeviceObjects();
    EXPECT_EQ(nullptr, camera->GetPivotMarker());
    CGameObject::RestoreAllDeviceObjects(m_device);
}

} // namespace
