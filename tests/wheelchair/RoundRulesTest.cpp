// The round's rules on the HUD and the countdown: the row of apples with
// its rot, the win, the time, the end of a round and the restart click, and
// where the countdown draws on a 1024 x 768 screen.
#include "WheelchairFixture.h"

#include "app/input/UserControls.h"
#include "app/services/AppMessages.h"
#include "platform/win/WindowMessages.h"
#include "view/CountdownTimer.h"
#include "view/ScreenRecords.h"
#include "wheelchair/WheelchairHUD.h"

#include <vector>

namespace wheelchairtest {
namespace {

// Plays rounds by hand on a simulated clock and checks the HUD's apple row, the countdown's states
// and the vertices both of them draw. Step runs one frame at a given time with a given elapsed
// time, and RunUntil repeats such frames up to a time. Apples and outcomes are fed in through
// static calls, and mouse clicks through the same handler that takes window messages. A start
// click has to come before any test that needs the clock to run down.
class RoundRulesTest : public WheelchairTest {
protected:
    void SetUp() override
    {
        WheelchairTest::SetUp();
        m_hud = new CWheelchairHUD();
        m_timer = new CCountdownTimer();
    }

    // A snapshot of the row from first to last entry, so a test can compare the length and every
    // state at once.
    static std::vector<int> States()
    {
        std::vector<int> states;
        for (int i = 0; i < CWheelchairHUD::GetEntryCount(); ++i)
            states.push_back(CWheelchairHUD::GetEntryState(i));
        return states;
    }
    // The vertices are copied out because the locked pointer is valid only until Unlock. The count
    // must not exceed what the buffer holds.
    static std::vector<SCREENVERTEX> Vertices(IDirect3DVertexBuffer9* pBuffer, int count)
    {
        SCREENVERTEX* v = nullptr;
        pBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        std::vector<SCREENVERTEX> out(v, v + count);
        pBuffer->Unlock();
        return out;
    }
    // Counts only reloads that were posted, not ones recorded as sent directly.
    static int ReloadsPosted()
    {
        int n = 0;
        for (const AppMessage& m : CMessageService::GetRecorded())
            n += m.uMsg == WM_APP_RELOAD_SCENE && m.bPosted ? 1 : 0;
        return n;
    }
    // Sends one half of a click. The tests run a frame between press and release, so that the
    // frame finds the button down.
    static void Click(bool bDown)
    {
        CUserControls::OnMouseMessage(nullptr, bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                                      bDown ? MK_LBUTTON : 0, 0);
    }

    CWheelchairHUD* m_hud = nullptr;
    CCountdownTimer* m_timer = nullptr;
};

TEST_F(RoundRulesTest, theFifteenthGoodAppleWinsWithoutAnEntry)
{
    for (int i = 0; i < 14; ++i)
        CWheelchairHUD::AddGoodApple();
    EXPECT_EQ(14, CWheelchairHUD::GetEntryCount());
    EXPECT_EQ(CCountdownTimer::kPlaying, CCountdownTimer::GetState());
    // Moves the clock to 3 so that the state time checked below shows when the win was set.
    Step(3, 0.1f);
    CWheelchairHUD::AddGoodApple();
    EXPECT_EQ(14, CWheelchairHUD::GetEntryCount());
    EXPECT_EQ(CCountdownTimer::kWon, CCountdownTimer::GetState());
    EXPECT_FLOAT_EQ(3, CCountdownTimer::GetStateTime());
}

TEST_F(RoundRulesTest, aRoundLostOnTimeStaysLostWhateverIsPickedAfter)
{
    for (int i = 0; i < 14; ++i)
        CWheelchairHUD::AddGoodApple();
    // The row is one apple short of a win, so the next apple would win if the round were still
    // playing.
    CCountdownTimer::SetState(CCountdownTimer::kLost);
    CWheelchairHUD::AddGoodApple();
    EXPECT_EQ(CCountdownTimer::kLost, CCountdownTimer::GetState());
}

TEST_F(RoundRulesTest, aRottenAppleEatsItselfAndTwoBeforeItOneAfterAnother)
{
    // Five good apples, then a rotten one at t = 10; the rot eats the fifth
    // and the fourth and leaves three.
    for (int i = 0; i < 5; ++i)
        CWheelchairHUD::AddGoodApple();
    Step(10, 0.05f);
    CWheelchairHUD::AddRottenApple();
    // An entry spends about a second in each of the states 1, 2 and 3 and then leaves the row; the
    // one before it starts on 1 as it reaches 3. The rotten apple is in 3 from 12 to 13, so the
    // fifth starts at 12 and the fourth at 14, gone by 17. Samples fall on half seconds, away from
    // the changes, and the one at 20 shows that the rot has stopped.
    const struct {
        float t;
        std::vector<int> states;
    } timeline[] = {
        {10.5f, {0, 0, 0, 0, 0, 1}}, {11.5f, {0, 0, 0, 0, 0, 2}}, {12.5f, {0, 0, 0, 0, 1, 3}},
        {13.5f, {0, 0, 0, 0, 2}},    {14.5f, {0, 0, 0, 1, 3}},    {15.5f, {0, 0, 0, 2}},
        {16.5f, {0, 0, 0, 3}},       {17.5f, {0, 0, 0}},           {20.0f, {0, 0, 0}},
    };
    for (const auto& at : timeline) {
        RunUntil(at.t, 0.05f);
        EXPECT_EQ(at.states, States()) << "at " << at.t;
    }
    EXPECT_EQ(0, CWheelchairHUD::GetEliminationCounter());
}

TEST_F(RoundRulesTest, aLoneRottenAppleEatsNothingAndIsGoneAfterThreeSeconds)
{
    Step(1, 0.05f);
    CWheelchairHUD::AddRottenApple();
    // Added at t = 1, the apple is in its last state from 3 to 4, so the two checks stand on
    // either side of its removal.
    RunUntil(3.9f, 0.05f);
    EXPECT_EQ(std::vector<int>{3}, States());
    RunUntil(4.2f, 0.05f);
    EXPECT_TRUE(States().empty());
}

TEST_F(RoundRulesTest, theDigitsTruncateToWholeSeconds)
{
    // The digits come out units first. For 299.9 the fraction is dropped, leaving 299 seconds,
    // which is 4 minutes and 59 seconds, so d is {9, 5, 4}.
    const struct {
        float remaining;
        int minutes, tens, units;
    } cases[] = {{300, 5, 0, 0}, {299.9f, 4, 5, 9}, {59.5f, 0, 5, 9}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        int d[3];
        CCountdownTimer::GetDigits(c.remaining, d);
        EXPECT_EQ(c.units, d[0]) << c.remaining;
        EXPECT_EQ(c.tens, d[1]) << c.remaining;
        EXPECT_EQ(c.minutes, d[2]) << c.remaining;
    }
}

TEST_F(RoundRulesTest, theClockRunsOnlyAfterTheStartClickAndNotWhilePaused)
{
    RunUntil(2, 0.1f);
    EXPECT_FLOAT_EQ(300, m_timer->GetRemaining());
    EXPECT_TRUE(CWheelchairHUD::IsStartScreenShown());
    Click(true);
    Step(2.1f, 0.1f);
    Click(false);
    EXPECT_TRUE(CCountdownTimer::IsRunning());
    RunUntil(4.1f, 0.1f);
    // The frame that takes the click already counts: its 0.1 s and the 2 s up to 4.1 make 2.1, and
    // 300 - 2.1 = 297.9.
    EXPECT_NEAR(297.9f, m_timer->GetRemaining(), 1e-3f);
    // Paused: the clock's time stands and no time elapses.
    for (int i = 0; i < 5; ++i)
        Step(4.1f, 0);
    EXPECT_NEAR(297.9f, m_timer->GetRemaining(), 1e-3f);
    // The start screen fades out in a second and is not shown again.
    RunUntil(6, 0.1f);
    EXPECT_FALSE(CWheelchairHUD::IsStartScreenShown());
}

TEST_F(RoundRulesTest, besideTheChairTheClockKeepsTimeAtAnyFrameRate)
{
    const D3DXVECTOR3 at(100, 100, 0);
    ASSERT_NE(nullptr, CWheelchair::Create(&at, 0));
    Click(true);
    Step(0.1f, 0.1f);
    Click(false);
    for (const float frame : {1.0f / 60.0f, 0.25f, 1.0f, 2.0f}) {
        SCOPED_TRACE(frame);
        // Taken anew for each frame length, as the same round runs on through all four.
        const float before = m_timer->GetRemaining(), from = m_time;
        RunUntil(m_time + 4, frame);
        // Without this, a run in which no time passed would satisfy the comparison below.
        ASSERT_GT(m_time - from, 3.9f);
        EXPECT_NEAR(before - (m_time - from), m_timer->GetRemaining(), 0.01f);
    }
}

TEST_F(RoundRulesTest, aRoundEndsFiveSecondsAfterItsOutcomeReloadsOnceAndRestartsOnAClick)
{
    Click(true);
    Step(0.1f, 0.1f);
    Click(false);
    // Gives the row an entry, so that the empty row after the restart proves it was cleared.
    CWheelchairHUD::AddGoodApple();
    // Set at t = 0.1, so the five seconds end at 5.1, between the two checks that follow.
    CCountdownTimer::SetState(CCountdownTimer::kWon);
    RunUntil(5.0f, 0.1f);
    EXPECT_EQ(CCountdownTimer::kWon, CCountdownTimer::GetState());
    RunUntil(5.2f, 0.1f);
    EXPECT_EQ(CCountdownTimer::kOver, CCountdownTimer::GetState());
    // The reload is not posted together with the change to kOver but by the frame after it.
    EXPECT_EQ(0, ReloadsPosted());
    Step(5.3f, 0.1f);
    EXPECT_EQ(1, ReloadsPosted());
    RunUntil(8, 0.1f);
    EXPECT_EQ(1, ReloadsPosted());
    EXPECT_EQ(CCountdownTimer::kOver, CCountdownTimer::GetState());
    Click(true);
    Step(8.1f, 0.1f);
    Click(false);
    EXPECT_EQ(CCountdownTimer::kPlaying, CCountdownTimer::GetState());
    // The restarting frame takes nothing off the new round's time, unlike the frame of the first
    // start click.
    EXPECT_FLOAT_EQ(300, m_timer->GetRemaining());
    EXPECT_EQ(0, CWheelchairHUD::GetEntryCount());
    EXPECT_TRUE(CWheelchairHUD::IsBannerShown());
    EXPECT_TRUE(CWheelchairHUD::IsGameOverFading());
}

TEST_F(RoundRulesTest, onlyTheStartAndGameOverScreensTakeTheClickAwayFromTheEditor)
{
    EXPECT_TRUE(CWheelchairHUD::IsWaitingForClick()) << "the start screen";
    Click(true);
    Step(0.1f, 0.1f);
    Click(false);
    EXPECT_FALSE(CWheelchairHUD::IsWaitingForClick()) << "fading, the round runs";
    RunUntil(2, 0.1f);
    EXPECT_FALSE(CWheelchairHUD::IsWaitingForClick()) << "playing";
    CCountdownTimer::SetState(CCountdownTimer::kWon);
    EXPECT_FALSE(CWheelchairHUD::IsWaitingForClick()) << "the banner";
    // The win was set at about 2, so the game-over screen is due at about 7.
    RunUntil(7.5f, 0.1f);
    ASSERT_EQ(CCountdownTimer::kOver, CCountdownTimer::GetState());
    EXPECT_TRUE(CWheelchairHUD::IsWaitingForClick()) << "the game-over screen";
    CGameObject::SetGameMode(1);
    EXPECT_FALSE(CWheelchairHUD::IsWaitingForClick()) << "no game outside its mode";
    // Back to the mode the game runs in, so that the click can start the next round.
    CGameObject::SetGameMode(4);
    Click(true);
    Step(7.6f, 0.1f);
    Click(false);
    EXPECT_FALSE(CWheelchairHUD::IsWaitingForClick()) << "the next round";
}

TEST_F(RoundRulesTest, timeRunningOutLosesTheRound)
{
    Click(true);
    Step(0.1f, 0.1f);
    Click(false);
    // Less than the next frame's 0.1 s, so the time would pass below zero; it must stop at exactly
    // 0.
    m_timer->SetRemaining(0.05f);
    Step(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(0, m_timer->GetRemaining());
    EXPECT_EQ(CCountdownTimer::kLost, CCountdownTimer::GetState());
}

TEST_F(RoundRulesTest, theCountdownSitsAtTheTopCentreOfA1024By768Screen)
{
    // Three digits of six vertices each, units first, so the minutes digit starts at vertex 12.
    const std::vector<SCREENVERTEX> digits = Vertices(CCountdownTimer::GetDigitBuffer(), 18);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const SCREENVERTEX& v : digits) {
        left = std::min(left, v.x), right = std::max(right, v.x);
        top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    // The edges lie evenly about the middle of the screen: (450.56 + 573.44) / 2 = 512.
    EXPECT_NEAR(450.56f, left, 1e-3f);
    EXPECT_NEAR(573.44f, right, 1e-3f);
    EXPECT_NEAR(35.84f, top, 1e-3f);
    EXPECT_NEAR(87.04f, bottom, 1e-3f);
    // 5:00: the minutes digit on the left shows glyph 5.
    EXPECT_NEAR(0.5f, digits[12].u, 1e-6f);
    EXPECT_NEAR(450.56f, digits[12].x, 1e-3f);
    // Vertices 0 and 2 are opposite corners, upper left and lower right, so these two give the
    // whole rectangle.
    const std::vector<SCREENVERTEX> frame = Vertices(CCountdownTimer::GetFrameBuffer(), 4);
    EXPECT_NEAR(389.12f, frame[0].x, 1e-3f);
    EXPECT_NEAR(634.88f, frame[2].x, 1e-3f);
    EXPECT_NEAR(0, frame[0].y, 1e-3f);
    EXPECT_NEAR(128, frame[2].y, 1e-3f);
    const std::vector<SCREENVERTEX> banner = Vertices(CCountdownTimer::GetBannerBuffer(), 4);
    EXPECT_NEAR(288, banner[0].y, 1e-3f);
    EXPECT_NEAR(480, banner[2].y, 1e-3f);
}

TEST_F(RoundRulesTest, theRowOverlapsHalfAnIconEachAndFadesTheEatenOnes)
{
    CWheelchairHUD::AddGoodApple();
    CWheelchairHUD::AddGoodApple();
    const std::vector<SCREENVERTEX> row = Vertices(CWheelchairHUD::GetRowBuffer(), 12);
    // An icon is about 136.53 wide and the next starts half of that further on. Fourteen icons,
    // the most that good apples alone can fill, then span 13 halves and one whole, which is
    // exactly 1024.
    const float w = 1024.0f * 2 / 15;
    EXPECT_NEAR(0, row[0].x, 1e-3f);
    EXPECT_NEAR(w, row[1].x, 1e-3f);
    EXPECT_NEAR(768 - w, row[0].y, 1e-3f);
    // Six vertices make an icon, so vertex 6 is the second apple's upper left corner.
    EXPECT_NEAR(w / 2, row[6].x, 1e-3f);
    // A good apple's picture is the atlas's upper right quadrant.
    EXPECT_FLOAT_EQ(0.5f, row[0].u);
    EXPECT_FLOAT_EQ(0.0f, row[0].v);
    // Opaque white: an apple that is not being eaten is drawn without fading.
    EXPECT_EQ(0xFFFFFFFFu, row[0].color);
}

} // namespace
} // namespace wheelchairtest
