// The main camera flown with a joystick: its buttons reach the camera
// through the action table, like the keys they stand for.
#include "view/CameraFixture.h"

#include "platform/input/JoystickSubsystem.h"
#include "platform/input/VirtualJoystick.h"

#include <gtest/gtest.h>

namespace {

using namespace cameratest;

// "Dolly forward" is on button 8 and "Next cam" on button 4 (numbered from 1).
constexpr int kDollyForwardButton = 7;
constexpr int kNextCamButton = 3;

class CameraJoystickTest : public CameraControlsTest {
protected:
    void SetUp() override
    {
        CameraControlsTest::SetUp();
        ASSERT_TRUE(m_subsystem.IsReady());
        ASSERT_TRUE(m_joystick.IsPlugged());
        m_pControls->SetJoystickActive(true);
        ASSERT_TRUE(m_pControls->IsJoystickActive());
    }
    void TearDown() override
    {
        CameraControlsTest::TearDown();
        m_joystick.Unplug();
    }

    platform::input::JoystickSubsystem m_subsystem;
    platform::input::VirtualJoystick m_joystick;
};

TEST_F(CameraJoystickTest, aHeldButtonFliesTheCameraAndAPressedOneCyclesTheVehicleViews)
{
    m_joystick.SetButton(kDollyForwardButton, true);
    StepFor(1);
    m_joystick.SetButton(kDollyForwardButton, false);
    EXPECT_NEAR(20, Eye(m_camera).y, 1e-2f) << "20 units a second ahead";

    // Input only: without a player vehicle the modes would give up at once.
    CGameObject::SetGameMode(0);
    for (int mode : {204, 273, 289, 204}) {
        m_joystick.SetButton(kNextCamButton, true);
        CGameObject::IncrementFrameCount();
        m_camera->HandleInput();
        EXPECT_EQ(mode, m_camera->GetMode());
        m_joystick.SetButton(kNextCamButton, false);
        CGameObject::IncrementFrameCount();
        m_camera->HandleInput();
    }
}

} // namespace
