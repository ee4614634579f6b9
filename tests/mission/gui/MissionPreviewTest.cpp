// The mission preview on a stepped clock: the camera rides the route, the
// dialog's trackbars set speed and angle, and the preview ends by itself
// at the end of a route that does not loop.
#include "mission/MissionFixture.h"

#include "mission/MissionPreviewDialog.h"
#include "platform/win/Trackbar.h"
#include "platform/win/Window.h"
#include "view/Camera.h"

#include <QSlider>
#include <QWidget>

namespace {

using namespace missiontest;

// Runs the mission preview without a real clock or a user. A test loads a mission, makes it
// current and toggles the preview, then moves simulated time forward and checks the distance
// ridden, the camera mode and whether the preview is still open. Preview state is held statically
// by the mission class, so teardown closes a preview left open before the base fixture ends, and
// withdraws the main window last. The camera has to exist before a preview starts, because riding
// the route changes its mode.
class MissionPreviewTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        CGameObject::SetMainWindow(platform::HandleFromWidget(&m_main));
        m_camera = new CCamera;
    }
    void TearDown() override
    {
        if (CMission::IsPreviewOpen())
            CMission::TogglePreview();
        MissionTest::TearDown();
        CGameObject::SetMainWindow(nullptr);
    }
    // Time accumulates across calls, so two steps of 1 and 2 seconds hand the objects times 1 and
    // 3 with deltas 1 and 2.
    void Step(float seconds)
    {
        m_time += seconds;
        CGameObject::FrameMoveAll(m_time, seconds, 1.0f);
    }

    QWidget m_main;
    CCamera* m_camera = nullptr;
    float m_time = 0;
};

TEST_F(MissionPreviewTest, theTrackbarsMapSpeedAndAngle)
{
    struct Case {
        int position;
        float speed;
        float angle;
    };
    // Both scales are linear over 0 to 1000: speed is 0.1 + 29.9 * position / 1000, so 500 gives
    // 15.05, and angle is 1.5 * position / 1000, so 500 gives 0.75.
    const Case cases[] = {{0, 0.1f, 0.0f}, {500, 15.05f, 0.75f}, {1000, 30.0f, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.speed, CMissionPreviewDialog::PositionToSpeed(c.position), 1e-4);
        EXPECT_NEAR(c.angle, CMissionPreviewDialog::PositionToAngle(c.position), 1e-5);
    }
    EXPECT_EQ(1000, CMissionPreviewDialog::SpeedToPosition(100.0f)) << "clamped to the trackbar";
    EXPECT_EQ(0, CMissionPreviewDialog::AngleToPosition(-1.0f));
}

TEST_F(MissionPreviewTest, draggingTheThumbMarksNothingUntilItIsLetGo)
{
    CMission* mission = Load(CMission::kTypeUav, CMission::kFlagLoop, {{5, 5}, {50, 5}, {50, 50}});
    CMission::MakeCurrent(mission);
    CMission::TogglePreview();
    QSlider* speed = CMissionPreviewDialog::GetSpeedTrackbar();
    ASSERT_NE(nullptr, speed);
    EXPECT_EQ(CMissionPreviewDialog::SpeedToPosition(20.0f), speed->value());
    // While the thumb is held the new speed already drives the mission, but the modified mark
    // waits for the release.
    speed->setSliderDown(true);
    speed->setSliderPosition(1000);
    EXPECT_FLOAT_EQ(30.0f, mission->GetPreviewSpeed());
    EXPECT_FALSE(mission->IsModified());
    speed->setSliderDown(false);
    EXPECT_TRUE(mission->IsModified());
}

TEST_F(MissionPreviewTest, aRoutePreviewEndsWithTheCameraBackInFlywheelButALoopRunsOn)
{
    CMission* mission = Load(CMission::kTypeUav, 0, {{5, 5}, {50, 5}});
    CMission::MakeCurrent(mission);
    CMission::TogglePreview();
    ASSERT_TRUE(CMission::IsPreviewOpen());
    EXPECT_TRUE(mission->IsInUse());
    EXPECT_EQ(CCamera::kModeDriverFirstPerson, m_camera->GetMode());
    EXPECT_NE(nullptr, CMissionPreviewDialog::GetDialog());
    // At speed 20 the first second carries the mission from x = 5 to 25. Two more seconds make 60
    // units, past the 45 the route has.
    Step(1.0f);
    EXPECT_NEAR(20.0f, CMission::GetPreviewDistance(), 1e-3);
    EXPECT_NEAR(25.0f, mission->GetWorldMatrix()->_41, 0.5f) << "the mission rides its route";
    Step(2.0f);
    EXPECT_FALSE(CMission::IsPreviewOpen()) << "past the end of the route";
    EXPECT_FALSE(mission->IsInUse());
    EXPECT_EQ(CCamera::kModeDefault, m_camera->GetMode());
    EXPECT_EQ(nullptr, CMissionPreviewDialog::GetDialog());

    mission->SetFlags(CMission::kFlagLoop);
    // The spline was built for an open route, so it is rebuilt once the loop flag is set and
    // before the preview starts again.
    mission->RebuildSpline();
    CMission::TogglePreview();
    for (int i = 0; i < 20; ++i)
        Step(1.0f);
    EXPECT_TRUE(CMission::IsPreviewOpen()) << "a loop runs until toggled";
    CMission::TogglePreview();
    EXPECT_FALSE(CMission::IsPreviewOpen());
}

// A refused toggle leaves the preview closed, so each following toggle is again an attempt to open
// it, with a different condition unmet.
TEST_F(MissionPreviewTest, thePreviewIsRefusedWithoutARouteOrWhileTheMissionIsUsed)
{
    CMission::TogglePreview();
    EXPECT_FALSE(CMission::IsPreviewOpen()) << "no current mission";
    CMission* single = Load(CMission::kTypeUav, 0, {{5, 5}});
    CMission::MakeCurrent(single);
    CMission::TogglePreview();
    EXPECT_FALSE(CMission::IsPreviewOpen()) << "one waypoint";
    CMission* used = Load(CMission::kTypeUav, 0, {{5, 5}, {50, 5}}, "used.mis");
    CMission::MakeCurrent(used);
    used->AddUser();
    CMission::TogglePreview();
    EXPECT_FALSE(CMission::IsPreviewOpen()) << "in use";
    used->ReleaseUser();
}

} // namespace
