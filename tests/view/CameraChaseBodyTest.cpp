// The chase camera as a driver uses it: whatever the chase keys do, held for
// seconds one after another, on level ground or on a hillside, with the
// vehicle standing or driving, the eye stays above the ground and outside
// the vehicle's body, and the whole body stays in the picture. Every frame
// is checked, not only where a sequence ends.
#include "view/CameraTerrainFixture.h"

#include "platform/math/Random.h"
#include "view/TargetSight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace cameratest;

// A body like the demo truck's: a sphere of radius 4 round a centre 1.5
// above the vehicle's position, which is what the chase looks at.
constexpr float kStandInBodyHeight = 1.5f;
constexpr float kStandInBodyRadius = 4.0f;
constexpr float kVehicleX = 100, kVehicleY = 100;
constexpr float kHeading = 0.5235988f;

// How the vehicle moves while the keys are held: standing, or driving round
// a wide circle (keypad 8 held with a little steering).
struct Motion {
    const char* name;
    float speed, turnRate;
};
const Motion kMotions[] = {{"standing", 0, 0}, {"driving", 10, 0.25f}};

struct KeyHold {
    std::vector<UINT> keys;
    float seconds;
};

std::string DescribeHolds(const std::vector<KeyHold>& sequence)
{
    std::ostringstream text;
    for (const KeyHold& hold : sequence) {
        text << "[";
        for (UINT key : hold.keys)
            text << (key == VK_SHIFT ? "Shift+" : key == VK_UP ? "Up" : key == VK_DOWN ? "Down"
                                                  : key == VK_LEFT ? "Left" : "Right");
        text << " " << hold.seconds << "s] ";
    }
    return text.str();
}

// True when the sphere lies within the cone of the picture's height round
// the viewing direction: inside the picture, whose width is larger.
bool WholeInPicture(CCamera* camera, const BOUNDINGVOLUME& body)
{
    D3DXVECTOR3 toCentre = body.vCenter - Eye(camera);
    const float distance = D3DXVec3Length(&toCentre);
    toCentre /= distance;
    const D3DXVECTOR3 ahead = Ahead(camera);
    const float offAim = std::acos(std::clamp(D3DXVec3Dot(&ahead, &toCentre), -1.0f, 1.0f));
    return offAim + std::asin(std::min(body.fRadius / distance, 1.0f)) <= camera->GetFieldOfView() / 2 + 1e-3f;
}

std::vector<std::vector<KeyHold>> EachKeyAlone()
{
    std::vector<std::vector<KeyHold>> sequences;
    for (const std::vector<UINT>& keys : std::vector<std::vector<UINT>>{
             {VK_UP}, {VK_DOWN}, {VK_SHIFT, VK_UP}, {VK_SHIFT, VK_DOWN}, {VK_LEFT}, {VK_RIGHT}})
        for (float seconds : {1.0f, 4.0f, 8.0f})
            sequences.push_back({{keys, seconds}});
    return sequences;
}

struct ChaseGround {
    const char* name;
    float cellSize;
    float (*metres)(int, int);
};
// A hillside of 0.5 units a unit along x and along y, 35 degrees at its
// steepest. Cells of 60 metres: a closed elevation file leaves its cell size
// behind, and below 30 metres it would speed up the keys of later tests.
const ChaseGround kChaseGrounds[] = {{"level", 60, [](int, int) { return 0.0f; }},
                                     {"hillside", 60, [](int column, int row) { return 30.0f * (column + row); }}};

class CameraChaseBodyTest : public CameraTerrainFixture {
protected:
    // A vehicle at rest on the ground, heading 30 degrees off the x axis so
    // a hillside falls across it, and the main camera chasing it in mode.
    CStandIn* ChaseVehicle(int nMode)
    {
        m_camera = new CCamera(CCamera::kKindMain, CCamera::kModeDefault, nullptr, 0, nullptr, nullptr, nullptr, 20);
        auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, nMode == CCamera::kModeDriverThirdPerson);
        vehicle->SetBody(kStandInBodyHeight, kStandInBodyRadius);
        m_fHeading = kHeading;
        PlaceOnTheGround(vehicle, kVehicleX, kVehicleY);
        m_camera->SetMode(nMode, vehicle);
        Step();
        return vehicle;
    }
    void PlaceOnTheGround(CStandIn* vehicle, float x, float y) const
    {
        D3DXMATRIX* world = vehicle->GetWorldMatrix();
        D3DXMatrixRotationZ(world, m_fHeading);
        SetMatrixPosition(world, D3DXVECTOR3(x, y, CTerrain::GetElevation(x, y) + 0.5f));
    }
    // One frame of the motion, after the camera's as in the program's
    // frame: the picture shows the vehicle where it has moved to.
    void Move(CStandIn* vehicle)
    {
        const D3DXVECTOR3 at = MatrixRow(*vehicle->GetWorldMatrix(), 3);
        const D3DXVECTOR3 ahead(std::cos(m_fHeading), std::sin(m_fHeading), 0);
        m_fHeading += m_motion.turnRate * kFrame;
        PlaceOnTheGround(vehicle, at.x + ahead.x * m_motion.speed * kFrame, at.y + ahead.y * m_motion.speed * kFrame);
        *vehicle->GetVelocity() = (MatrixRow(*vehicle->GetWorldMatrix(), 3) - at) / kFrame;
    }
    // Runs the holds frame by frame; the first frame that breaks a rule, in
    // words, or nothing.
    std::string FirstFault(CStandIn* vehicle, const std::vector<KeyHold>& sequence)
    {
        float elapsed = 0;
        std::string fault;
        for (const KeyHold& hold : sequence) {
            platform::input::ReleaseAllKeys();
            for (UINT key : hold.keys)
                platform::input::SetKeyDown(key, true);
            fault = FirstFaultWithin(vehicle, hold.seconds, &elapsed);
            if (!fault.empty())
                break;
        }
        platform::input::ReleaseAllKeys();
        return fault;
    }
    // The same over the frames of so many seconds.
    std::string FirstFaultWithin(CStandIn* vehicle, float seconds, float* pElapsed)
    {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i, *pElapsed += kFrame) {
            Step();
            Move(vehicle);
            BOUNDINGVOLUME body;
            vehicle->GetBoundingVolume(&body);
            const std::string fault = Fault(body);
            if (!fault.empty())
                return fault + " after " + std::to_string(*pElapsed) + " s";
        }
        return "";
    }
    std::string Fault(const BOUNDINGVOLUME& body) const
    {
        const D3DXVECTOR3 eye = Eye(m_camera);
        const float ground = CTerrain::GetElevation(eye.x, eye.y);
        if (eye.z < ground + CCamera::kMinHeightAboveGround - 1e-3f)
            return "the eye is " + std::to_string(eye.z - ground) + " above the ground";
        const D3DXVECTOR3 fromCentre = eye - body.vCenter;
        if (D3DXVec3Length(&fromCentre) < body.fRadius)
            return "the eye is inside the body, " + std::to_string(D3DXVec3Length(&fromCentre)) + " from its centre";
        if (!WholeInPicture(m_camera, body))
            return "the body reaches out of the picture";
        return "";
    }

    Motion m_motion = kMotions[0];
    float m_fHeading = kHeading;
};

TEST_F(CameraChaseBodyTest, theEyeStaysAboveTheGroundOutsideTheBodyAndSeesAllOfTheVehicleWhateverTheKeysDo)
{
    const KeyHold up{{VK_UP}, 8}, down{{VK_DOWN}, 8};
    const KeyHold swingUp{{VK_SHIFT, VK_UP}, 8}, swingDown{{VK_SHIFT, VK_DOWN}, 8};
    const std::vector<std::vector<KeyHold>> sequences = {
        {up},
        {{{VK_UP}, 6}, {{VK_DOWN}, 1}},
        {{{VK_SHIFT, VK_DOWN}, 3}, {{VK_UP}, 3}},
        {swingDown, up},
        {up, swingDown, {{VK_DOWN}, 2}},
        {swingUp, up},
        {{{VK_SHIFT, VK_UP}, 1}, {{VK_LEFT}, 4}, {{VK_UP}, 5}},
        {{{VK_LEFT}, 4}, {{VK_SHIFT, VK_DOWN}, 2}, {{VK_UP}, 5}},
        {{{VK_RIGHT}, 8}, {{VK_UP}, 2}, {{VK_SHIFT, VK_DOWN}, 5}, {{VK_RIGHT}, 3}},
        {down, swingDown, {{VK_UP}, 7}, {{VK_LEFT}, 6}},
        {{{VK_UP}, 1}, {{VK_SHIFT, VK_DOWN}, 1}, {{VK_RIGHT}, 1}, {{VK_SHIFT, VK_UP}, 1}, {{VK_LEFT}, 2}},
    };
    std::vector<std::vector<KeyHold>> all = EachKeyAlone();
    all.insert(all.end(), sequences.begin(), sequences.end());
    for (const ChaseGround& ground : kChaseGrounds) {
        CTerrain::CloseDEMfile();
        OpenGround(200, ground.cellSize, ground.metres);
        for (const Motion& motion : kMotions)
            for (int mode : {CCamera::kModeDriverThirdPerson, CCamera::kModeFixedChase})
                for (const std::vector<KeyHold>& sequence : all) {
                    SCOPED_TRACE(std::string(ground.name) + ", " + motion.name + ", mode " + std::to_string(mode) +
                                 ": " + DescribeHolds(sequence));
                    m_motion = motion;
                    delete m_camera;
                    CStandIn* vehicle = ChaseVehicle(mode);
                    EXPECT_EQ("", FirstFault(vehicle, sequence));
                    m_camera->SetMode(CCamera::kModeDefault, nullptr);
                    delete vehicle;
                }
    }
}

// The impact swing throws the eye with the impact, then to a point beside
// the vehicle at the height of its position: into the vehicle, or under a
// hillside that rises on that side.
TEST_F(CameraChaseBodyTest, anImpactSwingKeepsTheEyeAboveTheGroundOutsideTheBodyAndOnTheVehicle)
{
    for (const ChaseGround& ground : kChaseGrounds) {
        CTerrain::CloseDEMfile();
        OpenGround(200, ground.cellSize, ground.metres);
        for (const D3DXVECTOR3& impact : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -40), D3DXVECTOR3(0, 0, 40)})
            for (int towards : {0, 1})
                for (unsigned seed = 1; seed <= 4; ++seed) {
                    SCOPED_TRACE(std::string(ground.name) + ", seed " + std::to_string(seed) +
                                 (towards ? ", thrown at the vehicle" : "") + ", z " + std::to_string(impact.z));
                    platform::SRand(seed);
                    delete m_camera;
                    CStandIn* vehicle = ChaseVehicle(CCamera::kModeDriverThirdPerson);
                    D3DXVECTOR3 at;
                    vehicle->GetPosition(&at);
                    const D3DXVECTOR3 thrown = impact + (at - Eye(m_camera)) * 2.0f * float(towards);
                    m_camera->BeginImpactSwing(thrown.x, thrown.y, thrown.z);
                    ASSERT_EQ(CCamera::kModeImpactSwing, m_camera->GetMode());
                    float elapsed = 0;
                    EXPECT_EQ("", FirstFaultWithin(vehicle, 2.3f, &elapsed));
                    EXPECT_EQ(CCamera::kModeDriverThirdPerson, m_camera->GetMode());
                    m_camera->SetMode(CCamera::kModeDefault, nullptr);
                    delete vehicle;
                }
    }
}

// Dirt and dust thrown up behind the vehicle fly toward the chase camera
// that trails it: a cloud that stands before the vehicle in the picture
// hides it; one beside the line of sight, beyond the vehicle's middle or
// behind the eye does not, and no cloud does while the camera follows
// nothing.
TEST_F(CameraChaseBodyTest, aCloudHidesTheChasedVehicleOnlyWhereItStandsBeforeIt)
{
    struct Cloud {
        const char* where;
        float along;  // share of the way from the eye to the body's centre
        float aside;  // units across the line of sight
        float radius;
        bool bHides;
    };
    const Cloud clouds[] = {
        {"halfway, on the line of sight", 0.5f, 0, 1, true},
        {"against the vehicle's back", 0.8f, 0, 0.5f, true},
        {"halfway, its edge over the vehicle's outline", 0.5f, 3.5f, 2, true},
        {"halfway, clear of the outline", 0.5f, 6, 2, false},
        {"beyond the vehicle's middle", 1.3f, 0, 1, false},
        {"behind the eye", -0.2f, 0, 1, false},
    };
    OpenGround(200, 60, [](int, int) { return 0.0f; });
    CStandIn* vehicle = ChaseVehicle(CCamera::kModeFixedChase);
    BOUNDINGVOLUME body;
    vehicle->GetBoundingVolume(&body);
    const D3DXVECTOR3 eye = Eye(m_camera), sight = body.vCenter - eye;
    D3DXVECTOR3 across(-sight.y, sight.x, 0);
    D3DXVec3Normalize(&across, &across);
    for (const bool bFollowing : {true, false}) {
        m_camera->SetMode(bFollowing ? CCamera::kModeFixedChase : CCamera::kModeDefault,
                          bFollowing ? vehicle : nullptr);
        for (const Cloud& cloud : clouds) {
            SCOPED_TRACE(std::string(cloud.where) + (bFollowing ? "" : ", following nothing"));
            const D3DXVECTOR3 centre = eye + sight * cloud.along + across * cloud.aside;
            EXPECT_EQ(bFollowing && cloud.bHides, targetsight::HidesTheTarget(centre, cloud.radius));
        }
    }
    delete vehicle;
}

} // namespace
