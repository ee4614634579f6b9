/*
 * Checks how timers count, stop, scale and step, on a clock that moves only when a test advances
 * it. Each test runs twice, with the performance counter available and without it. The fixture
 * builds the master timer first, and tests that need a second timer make it afterwards, because
 * stops and fixed steps set on the master are expected to reach the others. Refused calls are read
 * from the message box history, which is cleared before each test.
 */
#include "app/services/Timer.h"
#include "platform/time/Clock.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::MessageBoxService;
using platform::SteppedClock;

class TimerTest : public testing::TestWithParam<bool> {
protected:
    // The stepped clock must be on, and its counter chosen, before the first timer is made, or
    // that timer could start from another time source.
    void SetUp() override
    {
        SteppedClock::Enable();
        SteppedClock::SetCounterAvailable(GetParam());
        MessageBoxService::ClearHistory();
        master = std::make_unique<CTimer>();
    }
    // Both timers go while the stepped clock is still enabled. Left to the fixture's destructor,
    // they would outlive it.
    void TearDown() override
    {
        flight.reset();
        master.reset();
        SteppedClock::Disable();
    }
    void Wait(double seconds) { SteppedClock::Advance(seconds); }

    std::unique_ptr<CTimer> master;
    std::unique_ptr<CTimer> flight;
};

// The counter and the millisecond fallback must behave alike.
INSTANTIATE_TEST_SUITE_P(Clocks, TimerTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Counter" : "Milliseconds"; });

TEST_P(TimerTest, masterStartsAtZeroAndFollowsTheClock)
{
    EXPECT_EQ(master.get(), CTimer::GetMasterTimer());
    EXPECT_FLOAT_EQ(0.0f, master->GetTime());
    Wait(1.5);
    EXPECT_NEAR(1.5f, master->GetTime(), 1e-3);
}

// Of 2.5 seconds only the last 0.5 counts: the first second passes under two stops, the next under
// the one still open.
TEST_P(TimerTest, nestedStopsNeedAsManyStarts)
{
    master->Stop();
    master->Stop();
    Wait(1.0);
    master->Start();
    EXPECT_TRUE(master->IsStopped());
    Wait(1.0);
    master->Start();
    EXPECT_FALSE(master->IsStopped());
    EXPECT_NEAR(0.0f, master->GetTime(), 1e-3) << "stopped periods do not count";
    Wait(0.5);
    EXPECT_NEAR(0.5f, master->GetTime(), 1e-3);
    EXPECT_TRUE(MessageBoxService::History().empty());
}

TEST_P(TimerTest, startWithoutStopShowsTheBoxAndChangesNothing)
{
    flight = std::make_unique<CTimer>();
    flight->Reset(1.0f);
    Wait(1.0);
    // The refused start must not move the time base: both timers still read the full second.
    master->Start();

    ASSERT_EQ(1u, MessageBoxService::History().size());
    EXPECT_EQ("Attempt to start timer when timer not stopped.", MessageBoxService::History()[0].text);
    EXPECT_EQ("CTimer::Start()", MessageBoxService::History()[0].caption);
    EXPECT_FALSE(master->IsStopped());
    EXPECT_FALSE(flight->IsStopped());
    EXPECT_NEAR(1.0f, master->GetTime(), 1e-3);
    EXPECT_NEAR(1.0f, flight->GetTime(), 1e-3);
}

TEST_P(TimerTest, fixedStepAdvancesOneStepPerQueryAndFreezesStops)
{
    master->SetFixedTimeStep(0.03333f);
    // Each query moves the time on, so the results are kept in variables instead of asking again
    // in the checks.
    float first = master->GetTime();
    float second = master->GetTime();
    EXPECT_NEAR(0.03333f, first, 1e-5);
    EXPECT_NEAR(0.06666f, second, 1e-5);
    Wait(10.0);
    EXPECT_NEAR(0.09999f, master->GetTime(), 1e-5) << "real time does not count";

    master->Stop();
    // A stop has no effect under a fixed step, which leaves the next start without a partner; even
    // so, no box may appear.
    EXPECT_FALSE(master->IsStopped());
    master->Start();
    EXPECT_TRUE(MessageBoxService::History().empty()) << "a start is ignored, not refused";
}

TEST_P(TimerTest, fixedStepOnTheMasterReachesEveryTimer)
{
    flight = std::make_unique<CTimer>();
    master->SetFixedTimeStep(0.5f);
    EXPECT_FLOAT_EQ(0.5f, flight->GetFixedTimeStep());
    master->SetFixedTimeStep(0);
    EXPECT_FLOAT_EQ(0.0f, flight->GetFixedTimeStep());
}

TEST_P(TimerTest, rateScalesTimeAndElapsed)
{
    master->Reset(2.0f);
    float elapsed = 0;
    LONGLONG ticks = 0;
    LONGLONG ticksPerSecond = 0;
    Wait(1.0);
    float time = master->GetTimes(&elapsed, &ticks, &ticksPerSecond);
    EXPECT_NEAR(2.0f, time, 1e-3);
    EXPECT_NEAR(2.0f, elapsed, 1e-3);
    // The ticks are scaled by the rate too. The cast avoids an integer division, which would drop
    // the fraction.
    EXPECT_NEAR(2.0, static_cast<double>(ticks) / ticksPerSecond, 1e-3);
    EXPECT_FLOAT_EQ(2.0f, master->GetRate());
}

TEST_P(TimerTest, timerMadeWhileMasterStoppedReadsZeroUntilTheMasterStarts)
{
    master->Stop();
    flight = std::make_unique<CTimer>();
    flight->Reset(1.0f);
    Wait(3.0);
    EXPECT_FLOAT_EQ(0.0f, flight->GetTime());
    EXPECT_TRUE(flight->IsStopped() == false) << "stopped only as much as the master";
    master->Start();
    Wait(1.0);
    EXPECT_NEAR(1.0f, flight->GetTime(), 1e-3);
}

TEST_P(TimerTest, flightStoppedOnItsOwnStaysStoppedAcrossTheMaster)
{
    flight = std::make_unique<CTimer>();
    flight->Reset(1.0f);
    flight->Stop();
    EXPECT_TRUE(flight->IsStopped());
    // This pair cancels out on the master, while the flight timer's own stop is still open.
    master->Stop();
    master->Start();
    EXPECT_TRUE(flight->IsStopped());
    Wait(1.0);
    EXPECT_FLOAT_EQ(0.0f, flight->GetTime());
}

TEST_P(TimerTest, resetWhileStoppedReadsZeroUntilStarted)
{
    Wait(2.0);
    master->Stop();
    master->Reset(1.0f);
    Wait(1.0);
    EXPECT_FLOAT_EQ(0.0f, master->GetTime());
    master->Start();
    Wait(0.25);
    EXPECT_NEAR(0.25f, master->GetTime(), 1e-3);
}

TEST_P(TimerTest, firstElapsedAfterStartCoversOnlyTheTimeSinceIt)
{
    float elapsed = 0;
    LONGLONG ticks = 0;
    LONGLONG ticksPerSecond = 0;
    // Sets the mark the next elapsed time is measured from. Without the start moving it, the later
    // call could give 5.1 instead of 0.1.
    master->GetTimes(&elapsed, &ticks, &ticksPerSecond);
    master->Stop();
    Wait(5.0);
    master->Start();
    Wait(0.1);
    master->GetTimes(&elapsed, &ticks, &ticksPerSecond);
    EXPECT_NEAR(0.1f, elapsed, 1e-3);
}

TEST_P(TimerTest, destroyingATimerUnlinksIt)
{
    flight = std::make_unique<CTimer>();
    CTimer third;
    // Removes the middle one of three timers, so the master reaches the third only if the links
    // were closed around the gap.
    flight.reset();
    master->Stop();
    EXPECT_TRUE(third.IsStopped() == false);
    EXPECT_FLOAT_EQ(0.0f, third.GetFixedTimeStep());
    master->SetFixedTimeStep(0.25f);
    EXPECT_FLOAT_EQ(0.25f, third.GetFixedTimeStep()) << "the list still reaches the third timer";
    // The step goes back to zero before the start, because a start under a fixed step is ignored
    // and the stop above would stay open.
    master->SetFixedTimeStep(0);
    master->Start();
}

} // namespace
