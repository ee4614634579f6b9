// The chase camera among the course gates: a post or banner between the eye
// and the vehicle is risen over, and a vehicle at rest gives a still view
// wherever it stands, also where a line of sight just grazes a post and a
// shake of a centimetre would carry it across the post's edge. Driving
// through a gate, the vehicle stays in sight and the eye moves smoothly.
#include "view/CameraTerrainFixture.h"

#include "mission/Mission.h"
#include "mission/Waypoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace cameratest;

// A body like the demo truck's, chased from 90 units straight behind and 18
// degrees up, as a player may have left the camera.
constexpr float kBodyHeight = 1.5f;
constexpr float kBodyRadius = 4.0f;
constexpr float kChaseDistance = 90.0f;
constexpr float kRaise = 0.3141593f;
// The course: a gate at (60, 100) facing east along the row to the next at
// (190, 100); its posts stand at y = 89.5 and 110.5, 25 high, its banner
// between them from 18 to 23.
constexpr float kGateX = 60, kGateY = 100, kRightPostY = 110.5f;
// A shake of the vehicle at rest, far more than a resting one shows.
constexpr float kShake = 0.01f;

class CameraGateTest : public CameraTerrainFixture {
protected:
    void SetUp() override
    {
        CameraTerrainFixture::SetUp();
        OpenGround(200, 60, [](int, int) { return 0.0f; });
        const std::string course = m_folder.File("course.mis");
        std::ofstream(course) << "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<Mission Type=\"0\" Flags=\"0\">\n"
                              << "  <Waypoint Xcoord=\"" << kGateX << "\" Ycoord=\"" << kGateY << "\"/>\n"
                              << "  <Waypoint Xcoord=\"190\" Ycoord=\"" << kGateY << "\"/>\n</Mission>\n";
        m_pCourse = new CMission(course.c_str());
        m_pGate = m_pCourse->GetFirstWaypoint();
        // Gates stand in the driving mode only.
        CGameObject::SetGameMode(0);
        m_pVehicle = new CStandIn(OBJTYPE_VEHICLE, false);
        m_pVehicle->SetBody(kBodyHeight, kBodyRadius);
        PlaceVehicle(kGateX + 12, kGateY);
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 20);
        m_camera->SetMode(CCamera::kModeFixedChase, m_pVehicle);
        // Rows: the side, up, and from the vehicle to the eye, in the
        // vehicle's level frame (x ahead).
        const float c = std::cos(kRaise), s = std::sin(kRaise);
        *m_camera->GetChaseMatrix() = D3DXMATRIX(0, 1, 0, 0, s, 0, c, 0, -c, 0, s, 0, 0, 0, 0, 1);
        m_camera->SetChaseDistance(kChaseDistance);
    }
    void TearDown() override
    {
        m_camera->SetMode(CCamera::kModeDefault, nullptr);
        CameraTerrainFixture::TearDown();
    }
    // The vehicle heading east along the course, standing on the ground.
    void PlaceVehicle(float x, float y) { SetMatrixPosition(m_pVehicle->GetWorldMatrix(), D3DXVECTOR3(x, y, 0.5f)); }
    // The points of the vehicle a post must not hide: its position, the ends
    // of its body across the line of sight (of the box when it has one), and
    // its top.
    std::vector<D3DXVECTOR3> PointsOfTheVehicle(bool bTruckBox) const
    {
        const D3DXVECTOR3 at = MatrixRow(*m_pVehicle->GetWorldMatrix(), 3);
        const float half = bTruckBox ? 1.25f : kBodyRadius;
        const D3DXVECTOR3 centre = at + D3DXVECTOR3(0, 0, bTruckBox ? 1.5f : kBodyHeight);
        const float top = bTruckBox ? 3 : kBodyHeight + kBodyRadius;
        return {at, centre + D3DXVECTOR3(0, half, 0), centre, centre - D3DXVECTOR3(0, half, 0),
                at + D3DXVECTOR3(0, 0, top)};
    }
    float Elevation() const
    {
        const D3DXVECTOR3 away = Eye(m_camera) - MatrixRow(*m_pVehicle->GetWorldMatrix(), 3);
        return std::asin(away.z / D3DXVec3Length(&away));
    }

    CMission* m_pCourse = nullptr;
    CWaypoint* m_pGate = nullptr;
    CStandIn* m_pVehicle = nullptr;
};

struct GateView {
    const char* name;
    float x, y;
    bool truckBox; // the body's box as well as its sphere
    float speed;   // units a second, straight ahead
    bool risen;
};

// The demo truck's box round its position: longer than wide, so that from
// behind its sphere reaches well past its sides.
const D3DXVECTOR3 kTruckBoxMin(-2.5f, -1.25f, 0), kTruckBoxMax(2.5f, 1.25f, 3);

// Just past the gate in the middle of its opening, the vehicle shows under
// the banner; behind a post, the post hides it, waiting or driving; far
// past the gate, the banner stands across its top. A post beside the
// truck's body hides nothing, even within its sphere.
class CameraGateViewTest : public CameraGateTest, public testing::WithParamInterface<GateView> {};

TEST_P(CameraGateViewTest, theEyeRisesOverAGateThatWouldHideTheVehicleAndOnlyThen)
{
    const GateView& view = GetParam();
    if (view.truckBox)
        m_pVehicle->SetBox(kTruckBoxMin, kTruckBoxMax);
    *m_pVehicle->GetVelocity() = D3DXVECTOR3(view.speed, 0, 0);
    PlaceVehicle(view.x, view.y);
    StepFor(0.5f);
    const D3DXVECTOR3 eye = Eye(m_camera);
    {
        for (const D3DXVECTOR3& point : PointsOfTheVehicle(view.truckBox))
            EXPECT_FALSE(m_pGate->GateMeets(point, eye, 0)) << "the gate hides (" << point.x << ", " << point.y
                                                             << ", " << point.z << ") from the eye at " << eye.z;
    }
    const D3DXVECTOR3 away = eye - MatrixRow(*m_pVehicle->GetWorldMatrix(), 3);
    EXPECT_NEAR(kChaseDistance, D3DXVec3Length(&away), 0.01f);
    if (view.risen)
        EXPECT_GT(Elevation(), kRaise + 0.1f);
    else
        EXPECT_NEAR(kRaise, Elevation(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraGateViewTest,
    testing::Values(GateView{"inTheOpening", kGateX + 12, kGateY, false, 0, false},
                    GateView{"behindAPost", kGateX + 12, kRightPostY, false, 0, true},
                    GateView{"behindAnEndOfTheBanner", kGateX + 50, kGateY + 8, false, 0, true},
                    GateView{"wellBesideTheGate", kGateX + 12, kGateY + 30, false, 0, false},
                    GateView{"truckBehindAPost", kGateX + 12, kRightPostY, true, 0, true},
                    GateView{"truckBesideAPostWithinItsSphere", kGateX + 12, kRightPostY - 3.25f, true, 0, false},
                    GateView{"creepingBehindAPost", kGateX + 12, kRightPostY, true, 0.5f, true},
                    GateView{"drivingBehindAPost", kGateX + 12, kRightPostY, true, 10, true}),
    [](const testing::TestParamInfo<GateView>& info) { return std::string(info.param.name); });

// Stood at every place on a line across the post, a centimetre apart, and
// shaken there by a centimetre frame after frame: after the first shake,
// which may carry a line of sight onto the post and lift the eye once, the
// eye moves with the vehicle and no more. Somewhere on the line a shake
// carries each line of sight across an edge of the post, where a rise
// decided afresh every frame would throw the eye up and down by tens of
// units for as long as the vehicle stands there.
TEST_F(CameraGateTest, aVehicleShakingAtRestAnywhereBehindAGatePostHoldsTheEyeStill)
{
    constexpr int kSettlingFrames = 2, kShakenFrames = 8;
    for (float y = kRightPostY - 6; y <= kRightPostY + 6; y += kShake) {
        PlaceVehicle(kGateX + 12, y);
        Step();
        float largest = 0;
        for (int frame = 0; frame < kShakenFrames; ++frame) {
            const D3DXVECTOR3 before = Eye(m_camera);
            PlaceVehicle(kGateX + 12, y + (frame % 2 ? kShake : 0));
            Step();
            const D3DXVECTOR3 moved = Eye(m_camera) - before;
            if (frame >= kSettlingFrames)
                largest = std::max(largest, D3DXVec3Length(&moved));
        }
        ASSERT_LT(largest, 10 * kShake) << "standing at y = " << y << " the eye jumped";
    }
}

// Driven east through the gate's opening at 15 units a second, the eye
// trailing 90 units behind and 18 degrees up: from some way past the gate
// the line of sight to the vehicle would meet the banner until the eye has
// passed the gate too. The eye rises over it within a few frames, never
// faster than the rise rate allows, and comes down again behind the gate.
TEST_F(CameraGateTest, aVehicleDrivenThroughAGateStaysInSightAndTheEyeMovesSmoothly)
{
    constexpr float kSpeed = 15, kLateFrames = 6;
    for (const float y : {kGateY, kGateY + 6}) {
        SCOPED_TRACE("driving at y = " + std::to_string(y));
        m_pVehicle->SetBox(kTruckBoxMin, kTruckBoxMax);
        *m_pVehicle->GetVelocity() = D3DXVECTOR3(kSpeed, 0, 0);
        float x = kGateX - 20;
        PlaceVehicle(x, y);
        StepFor(0.5f);
        int hidden = 0;
        float steepestStep = 0, last = Elevation();
        for (; x < kGateX + 110; x += kSpeed * kFrame) {
            Step();
            PlaceVehicle(x, y);
            const D3DXVECTOR3 eye = Eye(m_camera);
            const std::vector<D3DXVECTOR3> points = PointsOfTheVehicle(true);
            hidden += std::any_of(points.begin(), points.end(),
                                  [&](const D3DXVECTOR3& point) { return m_pGate->GateMeets(point, eye, 0); });
            steepestStep = std::max(steepestStep, std::fabs(Elevation() - last));
            last = Elevation();
        }
        EXPECT_LE(hidden, kLateFrames) << "the gate hid the vehicle";
        EXPECT_LT(steepestStep, 3 * kFrame) << "the eye swooped";
        EXPECT_NEAR(kRaise, Elevation(), 1e-3f) << "past the gate the eye did not come down again";
    }
}

} // namespace
