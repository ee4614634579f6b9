// The wheelchair on the null device: the mouse's wheel and buttons where
// the scene cannot be edited, the top speed on a slope, the third-person
// camera frame and the wheel bones.
#include "WheelchairFixture.h"

#include "app/script/Scenario.h"
#include "scene/math/MathUtil.h"
#include "platform/win/WindowMessages.h"

#include <cmath>
#include <fstream>

namespace wheelchairtest {
namespace {

constexpr float kPi = 3.14159265f;

float Heading(const CWheelchair* chair)
{
    const D3DXMATRIX& m = *const_cast<CWheelchair*>(chair)->GetWorldMatrix();
    return std::atan2(m._12, m._11);
}

class WheelchairControlsTest : public WheelchairTest {
protected:
    void TearDown() override
    {
        CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, 0, 0);
        CScenario::Destroy();
        WheelchairTest::TearDown();
    }
    // A chair of its own: the class-wide memory of the last one is gone.
    CWheelchair* NewChair(float x = 100, float y = 100, float heading = 0)
    {
        delete CWheelchair::GetWheelchair();
        CWheelchair::ResetClassState();
        const D3DXVECTOR3 at(x, y, 0);
        CWheelchair* chair = CWheelchair::Create(&at, heading);
        EXPECT_NE(nullptr, chair);
        return chair;
    }
    void AllowEditing(bool bAllowed)
    {
        CScenario::Destroy();
        const std::string path = m_folder.File("game.scn");
        std::ofstream(path) << "<Wheelchair><Environment Edit=\"" << (bAllowed ? 1 : 0)
                            << "\"/></Wheelchair>";
        CScenario::Create(path.c_str());
        ASSERT_EQ(bAllowed ? 1 : 0, CScenario::IsEditAllowed());
    }
    static void Buttons(WPARAM keys) { CUserControls::OnMouseMessage(nullptr, WM_MOUSEMOVE, keys, 0); }
};

TEST_F(WheelchairControlsTest, theMouseDrivesTurnsAndBrakesOnlyWhereTheSceneCannotBeEdited)
{
    const struct {
        bool edit;
        float wheel;
        WPARAM buttons;
        int speedSign, turnSign;
        bool brake;
    } cases[] = {
        {false, 120, 0, 1, 0, false},
        {false, -120, 0, -1, 0, false},
        {true, 120, 0, 0, 0, false},
        {false, 0, MK_RBUTTON, 0, 1, false},
        {false, 0, MK_LBUTTON, 0, -1, false},
        {false, 0, MK_LBUTTON | MK_RBUTTON, 0, 0, true},
        {true, 0, MK_RBUTTON, 0, 0, false},
        {true, 0, MK_LBUTTON | MK_RBUTTON, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.edit << ", wheel " << c.wheel << ", buttons " << c.buttons);
        AllowEditing(c.edit);
        CWheelchair* chair = NewChair();
        const float start = m_time;
        // One notch of the wheel, the buttons held throughout.
        Buttons(c.buttons);
        s_axes[5] = c.wheel;
        Step(m_time + 0.02f, 0.02f);
        s_axes[5] = 0;
        RunUntil(start + 0.5f, 0.02f);
        const float speed = chair->GetForwardSpeed(), heading = Heading(chair);
        EXPECT_EQ(c.speedSign, speed > 0.01f ? 1 : speed < -0.01f ? -1 : 0) << speed;
        EXPECT_EQ(c.turnSign, heading > 0.1f ? 1 : heading < -0.1f ? -1 : 0) << heading;
        EXPECT_EQ(c.brake, chair->GetBrakeStartTime() != 0);
        Buttons(0);
    }
}

TEST_F(WheelchairControlsTest, aWheelNotchPushesForAThirdOfASecondAndThenTheDriveDiesAway)
{
    AllowEditing(false);
    CWheelchair* chair = NewChair();
    s_axes[5] = 120;
    Step(1.02f, 0.02f);
    s_axes[5] = 0;
    RunUntil(1.3f, 0.02f);
    EXPECT_EQ(1, chair->GetPushDirection()) << "still pushed";
    RunUntil(1.4f, 0.02f);
    const float pushed = chair->GetForwardSpeed();
    RunUntil(6, 0.02f);
    // Left to itself the drive shrinks by the frame time each frame, so
    // the chair rolls on but ever more slowly.
    EXPECT_GT(chair->GetForwardSpeed(), 0);
    EXPECT_LT(chair->GetForwardSpeed(), 1.0f);
    EXPECT_GT(pushed, 0);
}

TEST_F(WheelchairControlsTest, onASlopeTheTopSpeedGivesWayByOneFramesPullOfTheSlope)
{
    // Ground that rises by 0.1 per metre towards +x.
    CTerrain::CloseDEMfile();
    const std::string path = m_folder.File("slope.sem");
    ASSERT_TRUE(semgen::WriteSemFile(path, semgen::MakeGrid(200, 200, 1.0f, [](int i, int) { return 0.1f * float(i); })));
    ASSERT_TRUE(CTerrain::OpenDEMfile(path.c_str()));
    const float dt = 0.02f, cap = 1.0f;
    const struct {
        float heading, drive;
    } cases[] = {{0, 1}, {kPi, 1}, {0, -1}, {kPi, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", drive " << c.drive);
        CWheelchair* chair = NewChair(100, 100, c.heading);
        s_axes[0] = c.drive;
        RunUntil(m_time + 3, dt);
        const float up = chair->GetWorldMatrix()->_13;
        ASSERT_GT(std::fabs(up), 0.09f) << "the chair lies on the slope";
        const float allowance = dt * 0.4f * up;
        const float expected = c.drive > 0 ? (up <= 0 ? cap : cap + allowance) : (up <= 0 ? -cap - allowance : -cap);
        EXPECT_NEAR(expected, chair->GetForwardSpeed(), 1e-5f);
    }
}

TEST_F(WheelchairControlsTest, theChaseFrameTurnsTowardsTheWayTheChairIsPushed)
{
    CWheelchair* chair = NewChair();
    // The camera leaves the chair alone: only these calls move the frame.
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    chair->StartChaseCamera();
    Step(1.0f, 0.02f);
    D3DXMATRIX frame;
    EXPECT_FLOAT_EQ(0, chair->GetChaseCameraMatrix(&frame));
    D3DXVECTOR3 centre;
    chair->GetBoundingSphere(&centre);
    const D3DXMATRIX resting(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, centre.x, centre.y, centre.z, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(resting.m[i / 4][i % 4], frame.m[i / 4][i % 4], 1e-5f) << "element " << i;

    // Turned to face +y and pushed: the frame swings a step of its
    // difference over pi times the turn rate per second.
    chair->RotateAndRaise(kPi / 2, 0);
    s_axes[0] = 1;
    Step(1.02f, 0.02f);
    const float speed = chair->GetChaseCameraMatrix(&frame);
    EXPECT_FLOAT_EQ(D3DXVec3Length(chair->GetVelocity()), speed);
    EXPECT_GT(speed, 0);
    const float heading = (kPi / 2) / kPi * 0.02f * 4.712389f;
    EXPECT_NEAR(std::cos(heading), frame._11, 1e-5f);
    EXPECT_NEAR(std::sin(heading), frame._12, 1e-5f);
    EXPECT_NEAR(-std::sin(heading), frame._21, 1e-5f);
    EXPECT_NEAR(std::cos(heading), frame._22, 1e-5f);
    EXPECT_FLOAT_EQ(1, frame._33);
    for (int i = 0; i < 200; ++i) {
        Step(m_time + 0.02f, 0.02f);
        chair->GetChaseCameraMatrix(&frame);
    }
    EXPECT_NEAR(kPi / 2, std::atan2(frame._12, frame._11), 0.01f);
}

TEST_F(WheelchairControlsTest, theWheelBonesShowTheWheelAnglesAtEveryHeadingAndNeverGoAstray)
{
    CWheelchair* chair = NewChair();
    // The wheels turn where they are seen: the camera looks on from above.
    const D3DXVECTOR3 eye(100, 30, 120), target(100, 110, 0);
    D3DXMATRIX look;
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    m_camera->SetMatrix(BuildLookMatrix(&look, &eye, &target));
    s_axes[0] = 1;
    s_axes[1] = 0.7f;
    int checked = 0;
    // Round and round: a full turn of headings and of both wheels.
    while (m_time < 12) {
        Step(m_time + 0.02f, 0.02f);
        const D3DXMATRIX& m = *chair->GetWorldMatrix();
        const D3DXVECTOR3 chairX(m._11, m._12, m._13), chairZ(m._31, m._32, m._33);
        for (int right = 0; right < 2; ++right) {
            const ANIMATEDFRAME* bone = chair->FindFrame(right ? "Bip01_R_Foot" : "Bip01_L_Foot");
            ASSERT_NE(nullptr, bone);
            const D3DXMATRIX& b = bone->CombinedTransformationMatrix;
            for (int i = 0; i < 16; ++i)
                ASSERT_TRUE(std::isfinite(b.m[i / 4][i % 4])) << "at " << m_time;
            D3DXVECTOR3 boneX(b._11, b._12, b._13);
            D3DXVec3Normalize(&boneX, &boneX);
            // The bone's turn about the axle, from the chair's forward axis
            // towards its up axis: rolling forward lowers the wheel angle
            // and dips the bone's front.
            const float shown = std::atan2(D3DXVec3Dot(&boneX, &chairZ), D3DXVec3Dot(&boneX, &chairX));
            const float wheel = chair->GetWheelAngle(right);
            EXPECT_NEAR(0, std::remainder(shown - wheel, 2 * kPi), 1e-3f) << "at " << m_time << " right " << right;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(chair->GetWheelAngle(1), 0);
}

} // namespace
} // namespace wheelchairtest
