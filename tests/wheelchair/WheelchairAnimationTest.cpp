// The wheelchair's body on the null device: which animation plays for the
// way the chair moves, how far a grab reaches, and the fade between two
// animations, keyed on the animation clock.
#include "WheelchairFixture.h"

#include "wheelchair/Apple.h"

#include <algorithm>

namespace wheelchairtest {
namespace {

class WheelchairAnimationTest : public WheelchairTest {
protected:
    D3DXTRACK_DESC Track(const CWheelchair* chair, UINT track)
    {
        D3DXTRACK_DESC desc{};
        EXPECT_EQ(D3D_OK, chair->GetAnimationController()->GetTrackDesc(track, &desc));
        return desc;
    }
    // Frames until the animation changes; the animation time the change
    // was keyed at.
    double StepUntilChange(const CWheelchair* chair)
    {
        const int was = chair->GetCurrentAnimation();
        for (int i = 0; i < 500; ++i) {
            const double keyed = chair->GetAnimationTime();
            Step(m_time + 0.02f, 0.02f);
            if (chair->GetCurrentAnimation() != was)
                return keyed;
        }
        ADD_FAILURE() << "no change";
        return 0;
    }
    // The quarter second after a change keyed at the time: the new track
    // comes up in weight and speed (from where its speed was), the old one
    // goes down in both and switches off at the end; then no keys are left.
    void ExpectFade(const CWheelchair* chair, double keyed, float newSpeedFrom)
    {
        const UINT now = UINT(chair->GetCurrentTrack()), old = 1 - now;
        double previousPosition = -1;
        for (int frame = 1; frame <= 15; ++frame) {
            const double elapsed = chair->GetAnimationTime() - keyed;
            const float f = float(std::min(elapsed / CWheelchair::kCrossFadeSeconds, 1.0));
            const D3DXTRACK_DESC in = Track(chair, now), out = Track(chair, old);
            SCOPED_TRACE(testing::Message() << "after " << elapsed << " s");
            EXPECT_TRUE(in.Enable);
            EXPECT_NEAR(f, in.Weight, 1e-4f);
            EXPECT_NEAR(newSpeedFrom + (1 - newSpeedFrom) * f, in.Speed, 1e-4f);
            EXPECT_NEAR(1 - f, out.Weight, 1e-4f);
            EXPECT_NEAR(1 - f, out.Speed, 1e-4f);
            EXPECT_EQ(elapsed < CWheelchair::kCrossFadeSeconds - 1e-6, out.Enable != FALSE);
            EXPECT_GT(in.Position, previousPosition);
            previousPosition = in.Position;
            Step(m_time + 0.02f, 0.02f);
        }
        EXPECT_EQ(0u, chair->GetAnimationController()->GetNumEvents()) << "every key has run out";
    }
};

TEST_F(WheelchairAnimationTest, aNewAnimationFadesInOverAQuarterSecondWhileTheOldOneFadesOutAndStops)
{
    const D3DXVECTOR3 at(100, 100, 0);
    CWheelchair* chair = CWheelchair::Create(&at, 0);
    ASSERT_NE(nullptr, chair);
    Step(1.0f, 0.02f);
    ASSERT_EQ(0, chair->GetCurrentTrack());
    ASSERT_TRUE(Track(chair, 0).Enable);
    ASSERT_FLOAT_EQ(1, Track(chair, 0).Weight);

    // A grab fades to GrabStart, restarted, on the idle second track.
    s_flags = INPUT_RESET_VEHICLE;
    double keyed = StepUntilChange(chair);
    s_flags = 0;
    ASSERT_EQ(CWheelchair::kGrabStart, chair->GetCurrentAnimation());
    ASSERT_EQ(1, chair->GetCurrentTrack());
    EXPECT_LE(Track(chair, 1).Position, chair->GetAnimationTime() - keyed) << "restarted";
    ExpectFade(chair, keyed, 1.0f);

    // Its end fades back to the first track, which the last fade stopped.
    keyed = StepUntilChange(chair);
    ASSERT_EQ(CWheelchair::kGrabLose, chair->GetCurrentAnimation());
    ASSERT_EQ(0, chair->GetCurrentTrack());
    ExpectFade(chair, keyed, 0.0f);
    EXPECT_FLOAT_EQ(1, Track(chair, 0).Weight);
    EXPECT_FALSE(Track(chair, 1).Enable);
}

TEST_F(WheelchairAnimationTest, theAnimationFollowsHowTheChairMovesAndTurnsWinOverSlowMotion)
{
    const D3DXVECTOR3 at(100, 100, 0);
    CWheelchair* chair = CWheelchair::Create(&at, 0);
    ASSERT_NE(nullptr, chair);
    // Each row holds its input for a while after the rows before it.
    const struct {
        float drive, steer;
        INPUTFLAGS flags;
        float seconds;
        int animation;
    } script[] = {
        {0, 1, 0, 0.5f, CWheelchair::kTurnRight}, // at rest any turn wins
        {0, -1, 0, 0.5f, CWheelchair::kTurnLeft},
        {1, 0, 0, 1.0f, CWheelchair::kMoveForward},
        {0, 0, 0, 0.3f, CWheelchair::kRollForward},
        {1, 0.3f, 0, 0.5f, CWheelchair::kMoveForward}, // fast: a gentle turn is still a move
        {-1, 0, 0, 3.0f, CWheelchair::kMoveBackward},
        {0, 0, 0, 0.3f, CWheelchair::kRollBackward},
        {0, 0, INPUT_REVERSE, 1.0f, CWheelchair::kRollBackward}, // stopped dead: the last choice stays
    };
    for (const auto& row : script) {
        s_axes[0] = row.drive;
        s_axes[1] = row.steer;
        s_flags = row.flags;
        RunUntil(m_time + row.seconds, 0.02f);
        EXPECT_EQ(row.animation, chair->GetCurrentAnimation())
            << "drive " << row.drive << ", steer " << row.steer << ", speed " << chair->GetForwardSpeed();
    }
    EXPECT_EQ(0.0f, chair->GetForwardSpeed());
    s_flags = 0;
}

TEST_F(WheelchairAnimationTest, aGrabReachesAnAppleUpToTwentyUnitsFromTheHand)
{
    // Where the hand is when a reach decides: a first reach at nothing.
    const D3DXVECTOR3 at(100, 100, 0);
    auto reach = [&](CWheelchair* chair) {
        s_flags = INPUT_RESET_VEHICLE;
        Step(m_time + 0.02f, 0.02f);
        s_flags = 0;
        D3DXVECTOR3 hand(0, 0, 0);
        while (chair->GetCurrentAnimation() == CWheelchair::kGrabStart && m_time < 100) {
            chair->GetHandPosition(&hand);
            Step(m_time + 0.02f, 0.02f);
        }
        return hand;
    };
    const D3DXVECTOR3 hand = reach(CWheelchair::Create(&at, 0));
    const struct {
        float distance;
        int animation;
    } cases[] = {{19.5f, CWheelchair::kGrabWin}, {20.5f, CWheelchair::kGrabLose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        delete CWheelchair::GetWheelchair();
        CApple::DeleteAll();
        CWheelchair* chair = CWheelchair::Create(&at, 0);
        ASSERT_NE(nullptr, chair);
        const D3DXVECTOR3 apple(hand.x, hand.y + c.distance, hand.z);
        CApple::Create(&apple, CApple::kGood);
        reach(chair);
        EXPECT_EQ(c.animation, chair->GetCurrentAnimation());
    }
}

} // namespace
} // namespace wheelchairtest
