// A computer driver judged by whether it gets anywhere: one racing, passing
// gates or turning round toward a gate behind it is left to race; one that
// rocks, slides or creeps on one spot, or races away from a gate it passed
// beside, backs away, steers round, and is put back on the course when that
// does not free it, within about seven seconds of last getting anywhere.
#include "vehicles/BotRecovery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Action = CBotRecovery::Action;

constexpr float kStep = 0.05f;
constexpr float kSeconds = 12.0f;
constexpr float kNever = -1.0f;

// Two gates of a course: the driver needs only their identities.
const CWaypoint* const kGate = reinterpret_cast<const CWaypoint*>(&kStep);
const CWaypoint* const kNextGate = reinterpret_cast<const CWaypoint*>(&kSeconds);

struct Trace {
    const char* what;
    std::function<CBotRecovery::Standing(float t)> at;
    float firstBackAway; // seconds, or kNever
    float firstPutBack;  // seconds, or kNever
};

CBotRecovery::Standing Facing(float distance, float speed)
{
    return CBotRecovery::Standing{kGate, distance, speed, 0.0f};
}

TEST(BotRecovery, aDriverGettingNowhereBacksAwaySteersRoundAndIsPutBackAndOneGettingSomewhereRaces)
{
    const Trace traces[] = {
        {"racing at the gate", [](float t) { return Facing(200 - 12 * t, 12); }, kNever, kNever},
        {"starting from rest", [](float t) { return Facing(60 - 2 * t * t, 4 * t); }, kNever, kNever},
        {"passing a gate every 1.5 s, each as far as the last",
         [](float t) { return CBotRecovery::Standing{int(t / 1.5f) % 2 ? kNextGate : kGate, 40, 12, 0}; }, kNever,
         kNever},
        {"turning round at speed toward a gate behind",
         [](float t) {
             return t < 4 ? CBotRecovery::Standing{kGate, 60 + std::sin(t), 6, 2.5f - 0.4f * t} : Facing(61 - 10 * (t - 4), 10);
         },
         kNever, kNever},
        // Each of these fooled a driver judged by standing near one spot
        // below a walking pace.
        {"rocking against a post, fast each way", [](float t) { return Facing(50 + 2 * std::sin(4 * t), 8); }, 2.0f, 7.0f},
        {"sliding back and forth along a bank",
         [](float t) { return Facing(50 + 4 * std::sin(t), 4 * std::fabs(std::cos(t))); }, 2.0f, 7.0f},
        {"creeping back down a slope", [](float t) { return Facing(50 + 0.5f * t, 0.5f); }, 2.0f, 7.0f},
        {"creeping up a slope, a unit every two seconds", [](float t) { return Facing(50 - 0.5f * t, 0.5f); }, 2.0f, 7.0f},
        {"racing away from a gate passed beside it", [](float t) { return Facing(15 + 12 * t, 12); }, 2.0f, 7.0f},
        // Turning gives no back-away, which would undo the turn, but no
        // end of waiting either.
        {"circling the gate for good", [](float t) { return CBotRecovery::Standing{kGate, 30 + std::sin(t), 8, 1.2f}; },
         kNever, 7.0f},
    };
    for (const Trace& trace : traces) {
        SCOPED_TRACE(trace.what);
        CBotRecovery recovery;
        recovery.Reset();
        float firstBackAway = kNever, firstPutBack = kNever;
        Action last = Action::kRace;
        for (float t = 0; t < kSeconds; t += kStep) {
            const Action action = recovery.Update(trace.at(t), kStep);
            if (action == Action::kBackAway && firstBackAway == kNever)
                firstBackAway = t;
            if (action == Action::kPutBack && firstPutBack == kNever)
                firstPutBack = t;
            // Steering round follows backing away, never anything else.
            if (action == Action::kSteerRound) {
                EXPECT_TRUE(last == Action::kBackAway || last == Action::kSteerRound) << "at " << t << " s";
            }
            last = action;
        }
        EXPECT_NEAR(trace.firstBackAway, firstBackAway, 2 * kStep);
        EXPECT_NEAR(trace.firstPutBack, firstPutBack, 2 * kStep);
    }
}

// Put back, the driver starts afresh at its new place: it waits the whole
// time again before it backs away from there.
TEST(BotRecovery, aDriverPutBackWaitsAgainBeforeItBacksAwayFromItsNewPlace)
{
    CBotRecovery recovery;
    recovery.Reset();
    float t = 0;
    while (recovery.Update(Facing(50, 0), kStep) != Action::kPutBack && t < kSeconds)
        t += kStep;
    ASSERT_LT(t, kSeconds);
    for (float since = 0; since < 1.9f; since += kStep)
        EXPECT_EQ(Action::kRace, recovery.Update(Facing(80, 0), kStep)) << since << " s after";
}

} // namespace
