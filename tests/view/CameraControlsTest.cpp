// The main camera flown through the real user controls on a stepped clock:
// scripted keys, mouse buttons and wheel notches in, the world matrix out.
#include "view/CameraFixture.h"

#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cameratest;

// Each key over one second: where the eye goes and where the view turns.
TEST_F(CameraControlsTest, eachKeyMovesOrTurnsTheCameraAtItsRate)
{
    // The expected state after one second from a level start at (0, 0, 10) with the view along +y.
    // Each case gives the whole result, so a key that moves the eye must also leave the view
    // alone, and the other way round.
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        D3DXVECTOR3 eye;
        float pitch; // of the viewing direction, radians
        float heading; // from +y towards the screen's right (-x), radians
    };
    // The keys move the eye 20 units and turn the view 1 radian in the second. "Down" would end at
    // 10 - 20 = -10 without the floor at 1.
    const Case cases[] = {
        {"forward", {VK_UP}, {0, 20, 10}, 0, 0},
        {"back", {VK_DOWN}, {0, -20, 10}, 0, 0},
        {"up", {VK_SHIFT, VK_UP}, {0, 0, 30}, 0, 0},
        {"down", {VK_SHIFT, VK_DOWN}, {0, 0, 1}, 0, 0}, // held at 1 above the ground
        {"sideways", {VK_SHIFT, VK_RIGHT}, {-20, 0, 10}, 0, 0},
        {"tilt up", {VK_CONTROL, VK_UP}, {0, 0, 10}, 1, 0},
        {"turn right", {VK_RIGHT}, {0, 0, 10}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera->SetMode(CCamera::kModeDefault, nullptr);
        // Row by row: the right axis (-1, 0, 0), up (0, 0, 1), the viewing direction (0, 1, 0) and
        // the eye. Right is -x, which is why "sideways" expects x = -20.
        D3DXMATRIX frame(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 10, 1);
        m_camera->SetMatrix(&frame);
        // Shift or Control left down from the case before would turn this case's arrow key into
        // another command.
        platform::input::ReleaseAllKeys();
        for (UINT vk : c.keys)
            platform::input::SetKeyDown(vk, true);
        StepFor(1);
        Hold({});
        const D3DXVECTOR3 eye = Eye(m_camera), ahead = Ahead(m_camera);
        EXPECT_NEAR(c.eye.x, eye.x, 0.01f);
        EXPECT_NEAR(c.eye.y, eye.y, 0.01f);
        EXPECT_NEAR(c.eye.z, eye.z, 0.01f);
        EXPECT_NEAR(c.pitch, std::asin(ahead.z), 1e-3f);
        // The minus sign makes a turn to the right positive: the view starts at atan2(0, 1) = 0
        // and swings towards -x.
        EXPECT_NEAR(c.heading, std::atan2(-ahead.x, ahead.y), 1e-3f);
    }
}

TEST_F(CameraControlsTest, fineMotionAndZoomSlowTheKeys)
{
    // Tab raises fine motion (and free look): a hundredth of the speed.
    Hold({VK_TAB, VK_UP});
    // The plain key covers 20 units in this second, so a hundredth of it is 0.2.
    StepFor(1);
    EXPECT_NEAR(0.2f, Eye(m_camera).y, 1e-3f);

    // Zoomed in to half the field of view the keys turn half as fast.
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    // The field of view starts at 0.785, where the key turns 1 radian a second; at half of that,
    // the second gives 0.5.
    m_camera->SetFieldOfView(0.785f / 2);
    Hold({VK_RIGHT});
    StepFor(1);
    const D3DXVECTOR3 ahead = Ahead(m_camera);
    EXPECT_NEAR(0.5f, std::atan2(-ahead.x, ahead.y), 1e-3f) << "half a radian to the right";
}

TEST_F(CameraControlsTest, zoomKeysStayWithinTheirRange)
{
    // The zoom keys change the angle by 0.1 radians a second: 0.785 falls to 0.685 after one
    // second, and ten more would pass zero were it not held at 0.2.
    Hold({VK_CONTROL, VK_SHIFT, VK_UP});
    StepFor(1);
    EXPECT_NEAR(0.685f, m_camera->GetFieldOfView(), 1e-4f);
    StepFor(10);
    EXPECT_FLOAT_EQ(0.2f, m_camera->GetFieldOfView());
    Hold({VK_CONTROL, VK_SHIFT, VK_DOWN});
    // From 0.2 the upper bound of 1.5 is 13 seconds away, so 14 seconds run into it.
    StepFor(14);
    EXPECT_FLOAT_EQ(1.5f, m_camera->GetFieldOfView());
}

TEST_F(CameraControlsTest, aWheelNotchPushesTheFlywheelWhichComesToRest)
{
    Notch(120);
    Step();
    const float first = Eye(m_camera).y;
    EXPECT_NEAR(42 * kFrame, first, 1e-4f) << "42 units a second for the first frame";
    Step();
    // The push moves the camera undamped in its first frame. The speed is then multiplied by 0.92
    // less the frame time, so the second frame covers slightly less than the first.
    const float factor = 0.92f - kFrame;
    EXPECT_NEAR(42 * factor * kFrame, Eye(m_camera).y - first, 1e-4f);

    // Going backwards, a stalled frame stops the camera rather than
    // reversing it: the damping never turns negative.
    Notch(-120);
    Notch(-120);
    Step();
    const float before = Eye(m_camera).y;
    // With a frame of a whole second the factor would be 0.92 - 1 = -0.08, which would send the
    // camera forwards again. Held at 0, it lets the stalled frame itself still move the camera and
    // leaves no speed for the next.
    Step(1.0f);
    const float during = Eye(m_camera).y;
    EXPECT_LT(during, before);
    Step();
    EXPECT_FLOAT_EQ(during, Eye(m_camera).y) << "at rest after the stall";
}

TEST_F(CameraControlsTest, freeLookCruisesAtAHeldSpeed)
{
    Hold({VK_TAB});
    for (int i = 0; i < 3; ++i) {
        Notch(120);
        Step();
    }
    EXPECT_EQ(CCamera::kModeFreeLook, m_camera->GetMode());
    const float y = Eye(m_camera).y;
    Step();
    EXPECT_NEAR(100 * kFrame, Eye(m_camera).y - y, 1e-4f) << "three notches of 42, held at 100";
    // One frame was already measured from y, so after this second the distance is 100 units plus
    // that frame. Taking off the 100 leaves the same 100 * kFrame as before.
    StepFor(1);
    EXPECT_NEAR(100 * kFrame, Eye(m_camera).y - y - 100.0f, 1e-2f) << "no damping";
    // The speed falls from 100 to 58, then 16, then 0 where 16 - 42 would be negative. The fourth
    // notch shows that further notches do not build up a backward speed.
    for (int i = 0; i < 4; ++i) {
        Notch(-120);
        Step();
    }
    const float stopped = Eye(m_camera).y;
    Step();
    EXPECT_FLOAT_EQ(stopped, Eye(m_camera).y) << "never below 0";

    Hold({});
    Step();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode()) << "Tab let go without a target";
}

TEST_F(CameraControlsTest, strafeFollowsTheMouseUntilAButtonIsLetGo)
{
    // The step before the cursor moves lets the camera enter the strafe mode first, so that the 5
    // pixels count as strafing.
    Hold({VK_MBUTTON, VK_RBUTTON});
    Step();
    EXPECT_EQ(CCamera::kModeStrafe, m_camera->GetMode());
    SetCursorPos(5, 0);
    Step(0.05f);
    // 5 pixels * 0.05 s * 10 gives 2.5 units, negative because the screen's right is -x.
    EXPECT_NEAR(-5 * 0.05f * 10, Eye(m_camera).x, 1e-3f) << "to the screen's right";
    Hold({VK_MBUTTON});
    Step();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
}

TEST_F(CameraControlsTest, aCameraWindowTakesNoInput)
{
    CCamera* window = LevelCamera(10, CCamera::kKindWindow);
    Hold({VK_UP});
    StepFor(0.5f);
    EXPECT_NEAR(0, Eye(window).y, 1e-6f);
    // The main camera is the control: its movement proves that the key was really down while the
    // window camera stood still.
    EXPECT_GT(Eye(m_camera).y, 5);
}

TEST_F(CameraControlsTest, setModeSwapsTheChasesAndDropsLongTargets)
{
    auto* vehicle = new CStandIn(OBJTYPE_VEHICLE, true);
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    auto* street = new CStandIn(OBJTYPE_STREET, false);
    struct Case {
        int mode;
        CGameObject* target;
        int expectedMode;
        CGameObject* expectedTarget;
    };
    // The mode that results depends on the target as well as on the request: 205 becomes 289 for
    // the vehicle, while 289 becomes 205 for the crate. The street is refused as a target, yet the
    // mode 204 asked for with it is kept.
    const Case cases[] = {
        {205, vehicle, 289, vehicle},
        {1046, vehicle, 205, vehicle}, // the view button's choice stands
        {289, crate, 205, crate},
        {204, street, 204, nullptr},
        {1001, crate, 868, crate},
    };
    // The camera is not reset between cases, so each request is made from the mode and target that
    // the one before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_camera->SetMode(c.mode, c.target);
        EXPECT_EQ(c.expectedMode, m_camera->GetMode());
        EXPECT_EQ(c.expectedTarget, m_camera->GetTarget());
    }
    // SetMode itself accepts the chase with its target dropped; the fallback to the default mode
    // comes only with the next step.
    m_camera->SetMode(204, street);
    Step();
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode()) << "a chase without a target gives up";
}

TEST_F(CameraControlsTest, theFlywheelModeLevelsTheCameraButItsButtonDoesNot)
{
    for (int mode : {868, 1001}) {
        SCOPED_TRACE(mode);
        D3DXMATRIX rolled(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 10, 1);
        MatrixRotateLocalAxes(&rolled, 0.3f, -0.2f, 0);
        m_camera->SetMatrix(&rolled);
        m_camera->SetMode(mode, nullptr);
        const D3DXMATRIX& world = *m_camera->GetWorldMatrix();
        // _13 is the height component of the right axis, zero when the camera has no roll. The
        // comparison with the mode checks both ways: 868 must level it and 1001 must leave it
        // tilted.
        EXPECT_EQ(mode == 868, std::fabs(world._13) < 1e-5f) << "the right axis is level";
        EXPECT_NEAR(rolled._32, world._32, 1e-5f) << "the viewing direction is kept";
        EXPECT_NEAR(rolled._33, world._33, 1e-5f);
    }
}

TEST_F(CameraControlsTest, nextCamCyclesTheVehicleViewsInTheRacingGame)
{
    CGameObject::SetGameMode(0);
    // The fourth entry repeats the first to show that the cycle closes after three views.
    const int expected[] = {204, 273, 289, 204};
    for (int mode : expected) {
        // The keys go down in one counted frame and up in the next, so each turn of the loop is a
        // fresh press and moves on by one view.
        Hold({VK_CONTROL, 'V'});
        CGameObject::IncrementFrameCount();
        m_camera->HandleInput();
        EXPECT_EQ(mode, m_camera->GetMode());
        Hold({});
        CGameObject::IncrementFrameCount();
        m_camera->HandleInput();
    }
}

TEST_F(CameraControlsTest, everyModeStaysBetweenOneAndThreeHundredAboveTheGround)
{
    for (int mode : {868, 0, 1, 6}) {
        for (float height : {-5.0f, 400.0f}) {
            SCOPED_TRACE(testing::Message() << mode << " at " << height);
            m_camera->SetMode(mode, nullptr);
            D3DXMATRIX frame(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, height, 1);
            m_camera->SetMatrix(&frame);
            // Free look and strafe last only while their keys are held. Without them the step
            // would fall back to the default mode and the clamp would not be tested in the mode
            // named.
            if (mode == 0)
                Hold({VK_TAB});
            else if (mode == 1)
                Hold({VK_MBUTTON, VK_RBUTTON});
            else
                Hold({});
            Step();
            const float z = Eye(m_camera).z;
            EXPECT_TRUE(z >= 1 - 1e-4f && z <= 300 + 1e-4f) << z;
        }
    }
}

// The orbit a middle click sets up: the view glides from where it looked to
// the pivot in 0.4 s, then the fixed chase orbits from the same eye.
TEST_F(CameraControlsTest, theGlideTurnsOntoThePivotThenTheChaseGoesOnFromTheSameEye)
{
    const D3DXVECTOR3 eye(0, 0, 10), sight(0, 50, 0), pivotPoint(30, 40, 0);
    m_camera->SetMode(CCamera::kModeFixedChase, nullptr);
    D3DXMATRIX pivot;
    BuildLookMatrix(&pivot, &pivotPoint, &eye);
    // The pivot and both glide points are set before the glide state is switched on, so its first
    // step already has a start and an end.
    m_camera->SetPivot(&pivot);
    m_camera->SetGlidePoints(&sight, &pivotPoint);
    m_camera->SetMoveState(CCamera::kMoveStateGlide);

    // A height of -3 is below the floor of 1 that the other modes keep, so the eye staying there
    // shows that the clamp is off.
    D3DXMATRIX under = *m_camera->GetWorldMatrix();
    under._43 = -3;
    m_camera->SetMatrix(&under);
    Step(0.1f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(-3, Eye(m_camera).z) << "no height clamp while gliding";
    // The eye goes back to its proper height before the glide ends, because the direction and
    // distance checked below are measured from (0, 0, 10).
    under._43 = 10;
    m_camera->SetMatrix(&under);
    Step(0.1f);
    // The four steps add up to 0.45 s, just past the glide's 0.4 s, so this one finishes it.
    Step(0.15f);
    EXPECT_EQ(0, m_camera->GetMoveState());
    D3DXVECTOR3 toPivot = pivotPoint - eye;
    D3DXVec3Normalize(&toPivot, &toPivot);
    const D3DXVECTOR3 ahead = Ahead(m_camera);
    EXPECT_NEAR(1, D3DXVec3Dot(&ahead, &toPivot), 1e-5f) << "looking at the pivot";
    const D3DXVECTOR3 reach = pivotPoint - eye;
    // The chase takes its distance from the eye to the pivot: the root of 30² + 40² + 10², about
    // 51.
    EXPECT_NEAR(D3DXVec3Length(&reach), m_camera->GetChaseDistance(), 1e-3f);

    // This is the first step of the chase proper. An eye rebuilt from a wrong distance or
    // direction would jump here.
    Step();
    const D3DXVECTOR3 after = Eye(m_camera);
    EXPECT_NEAR(eye.x, after.x, 1e-3f);
    EXPECT_NEAR(eye.y, after.y, 1e-3f);
    EXPECT_NEAR(eye.z, after.z, 1e-3f);

    // Holding the middle button in the orbit shows the pivot marker.
    CEllipsoid* marker = m_camera->GetPivotMarker();
    ASSERT_NE(nullptr, marker);
    // Switched off first, so that the marker found on below can only have been shown by the held
    // button.
    marker->SetEnabled(0);
    Hold({VK_MBUTTON});
    Step();
    EXPECT_EQ(1, marker->GetEnabled());
    Hold({});
    Step();
    EXPECT_EQ(1, marker->GetEnabled()) << "stays after the release";
    m_camera->SetMode(CCamera::kModeDefault, nullptr);
    Step();
    EXPECT_EQ(0, marker->GetEnabled());
}

TEST_F(CameraControlsTest, aGlideOntoAMovingTargetEndsWhereTheTargetIs)
{
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    D3DXMatrixTranslation(crate->GetWorldMatrix(), 0, 40, 0);
    m_camera->SetMode(CCamera::kModeFixedChase, crate);
    const D3DXVECTOR3 eye(0, 0, 10), sight(0, 50, 0), start(0, 40, 0);
    D3DXMATRIX pivot;
    BuildLookMatrix(&pivot, &start, &eye);
    m_camera->SetPivot(&pivot);
    m_camera->SetGlidePoints(&sight, &start);
    m_camera->SetMoveState(CCamera::kMoveStateGlide);
    for (int i = 0; i < 4; ++i) {
        // The crate moves before each step, 4 * 5 = 20 units in all, while the glide points still
        // name its old place. A glide that trusted them would end looking at (0, 40, 0).
        crate->GetWorldMatrix()->_41 += 5;
        Step(i == 3 ? 0.15f : 0.1f);
    }
    const D3DXVECTOR3 target(20, 40, 0);
    D3DXVECTOR3 toTarget = target - eye;
    D3DXVec3Normalize(&toTarget, &toTarget);
    const D3DXVECTOR3 ahead = Ahead(m_camera);
    EXPECT_NEAR(1, D3DXVec3Dot(&ahead, &toTarget), 1e-5f);
}

TEST_F(CameraControlsTest, chaseDistanceKeysAndWheelKeepTheirBounds)
{
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    m_camera->SetMode(CCamera::kModeFixedChase, crate);
    Hold({VK_UP});
    StepFor(20);
    EXPECT_FLOAT_EQ(1, m_camera->GetChaseDistance());
    Hold({VK_DOWN});
    StepFor(20);
    EXPECT_FLOAT_EQ(300, m_camera->GetChaseDistance());
    Hold({VK_UP});

    // Half a second in gives 290; a wheel step out ends outside (319), and
    // the next step out is refused.
    StepFor(0.5f);
    Hold({});
    EXPECT_NEAR(290, m_camera->GetChaseDistance(), 1e-2f);
    Notch(-120);
    Step();
    // A wheel step changes the distance by a tenth: 290 * 1.1 = 319. It is allowed because it
    // starts inside 300, and the next is refused because it starts outside.
    EXPECT_NEAR(319, m_camera->GetChaseDistance(), 1e-2f);
    Notch(-120);
    Step();
    EXPECT_NEAR(319, m_camera->GetChaseDistance(), 1e-2f);
}

TEST_F(CameraControlsTest, aChaseTurnTooSteepIsUndoneButTheDistanceChangeStays)
{
    auto* crate = new CStandIn(OBJTYPE_NONE, false);
    m_camera->SetMode(CCamera::kModeFixedChase, crate);
    const float start = m_camera->GetChaseDistance();
    Hold({VK_CONTROL, VK_DOWN}); // lower the chase direction, without end
    StepFor(4);
    // _33 is the height component of the chase direction, so 0.98 limits it to about 78 degrees
    // from level.
    EXPECT_LE(std::fabs(m_camera->GetChaseMatrix()->_33), 0.98f);
    EXPECT_FLOAT_EQ(start, m_camera->GetChaseDistance());
    // Control and Down are still held, so this step carries both a refused turn and a wheel notch;
    // undoing the turn must not undo the notch.
    Notch(120);
    Step();
    EXPECT_NEAR(start * 0.9f, m_camera->GetChaseDistance(), 1e-3f) << "the wheel step of a refused turn stays";
}

} // namespace

namespace {

using namespace cameratest;

TEST_F(CameraControlsTest, flywheelSettingsSurviveARestartAndMissingOnesTakeTheDefaults)
{
    const char* previous = std::getenv("BRELMORA_CONFIG_DIR");
    // The value is copied before setenv, which may invalidate the text that getenv pointed to.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string saved = previous ? previous : "";
    setenv("BRELMORA_CONFIG_DIR", m_folder.Path().c_str(), 1);

    CCamera::s_FlywheelSettings = {};
    CCamera::LoadFlywheelSettings();
    const CCamera::FLYWHEELSETTINGS& d = CCamera::kDefaultFlywheelSettings;
    EXPECT_FLOAT_EQ(d.fComeToRest, CCamera::s_FlywheelSettings.fComeToRest);
    EXPECT_FLOAT_EQ(d.fInitialVelocity, CCamera::s_FlywheelSettings.fInitialVelocity);

    CCamera::s_FlywheelSettings = {0.2f, 1.5f, 0.95f, 0.3f, 60.0f, 25.0f};
    m_camera->MakeCurrent();
    CCamera::SaveFlywheelSettings();
    // Cleared between saving and loading, so the values compared below must come from what was
    // stored and not from memory.
    CCamera::s_FlywheelSettings = {};
    CCamera::LoadFlywheelSettings();
    const CCamera::FLYWHEELSETTINGS& s = CCamera::s_FlywheelSettings;
    const float loaded[] = {s.fFreeLook, s.fSwingAbout, s.fComeToRest, s.fZoomIntensity, s.fInitialVelocity, s.fStrafe};
    const float expected[] = {0.2f, 1.5f, 0.95f, 0.3f, 60.0f, 25.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(expected[i], loaded[i]) << i;

    // Later tests in the same process share the environment. The checks above are all EXPECTs,
    // which do not leave the test, so a failed one still reaches this restore.
    if (previous)
        setenv("BRELMORA_CONFIG_DIR", saved.c_str(), 1);
    else
        unsetenv("BRELMORA_CONFIG_DIR");
}

} // namespace
