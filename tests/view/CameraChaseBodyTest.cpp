// The chase camera as a driver uses it: whatever the chase keys do, held for
// seconds one after another, on level ground or on a hillside, the eye stays
// above the ground and outside the vehicle's body, and the vehicle stays in
// the picture. Every frame is checked, not only where a sequence ends.
#include "view/CameraTerrainFixture.h"

#include "platform/math/Random.h"

#include <gtest/gtest.h>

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

// True when the point lies within the cone of the picture's height round
// the viewing direction: inside the picture, whose width is larger.
bool InPicture(CCamera* camera, const D3DXVECTOR3& point)
{
    D3DXVECTOR3 toPoint = point - Eye(camera);
    D3DXVec3Normalize(&toPoint, &toPoint);
    const D3DXVECTOR3 ahead = Ahead(camera);
    return D3DXVec3Dot(&ahead, &toPoint) >= std::cos(camera->GetFieldOfView() / 2);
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
        D3DXMATRIX* world = vehicle->GetWorldMatrix();
        D3DXMatrixRotationZ(world, 0.5235988f);
        SetMatrixPosition(world,
                          D3DXVECTOR3(kVehicleX, kVehicleY, CTerrain::GetElevation(kVehicleX, kVehicleY) + 0.5f));
        m_camera->SetMode(nMode, vehicle);
        Step();
        return vehicle;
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
        BOUNDINGVOLUME body;
        vehicle->GetBoundingVolume(&body);
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i, *pElapsed += kFrame) {
            Step();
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
        if (!InPicture(m_camera, body.vCenter))
            return "the body's centre is out of the picture";
        return "";
    }
};

TEST_F(CameraChaseBodyTest, theEyeStaysAboveTheGroundOutsideTheBodyAndSeesTheVehicleWhateverTheKeysDo)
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
    for (const ChaseGround& ground : kChaseGrounds) {
        CTerrain::CloseDEMfile();
        OpenGround(200, ground.cellSize, ground.metres);
        for (int mode : {CCamera::kModeDriverThirdPerson, CCamera::kModeFixedChase})
            for (const std::vector<KeyHold>& sequence : sequences) {
                SCOPED_TRACE(std::string(ground.name) + ", mode " + std::to_string(mode) + ": " + DescribeHolds(sequence));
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

} // namespace
