#include "vehicles/BotRecovery.h"

namespace {

// A driver gets somewhere when it comes this much nearer the waypoint it
// races for than it was when it last got somewhere: about a truck's length.
// Rocking against a post, sliding on a bank or creeping back and forth on
// one spot never does, however far it moves.
constexpr float kNearer = 5.0f;
// A driver on its way faster than this while its nose is still this far
// (radians) from its target is turning round toward it (a hairpin, a start
// facing aside), which takes a slow vehicle a few seconds of getting no
// nearer: backing away would only undo the turn. A truck held on one spot is
// slower, or faces its target.
constexpr float kOnItsWay = 3.0f;
constexpr float kTurningRound = 0.8f;
// Racing, a driver comes that much nearer in a fraction of a second, and
// from rest on the grid within about a second.
constexpr float kPatience = 2.0f;
// Long enough to leave a post or a truck a few units behind, short enough
// to stay on the course.
constexpr float kBackingTime = 1.5f;
// Time for a run on easier ground beside the line that held the driver: a
// slope too steep to climb from rest is climbed with speed.
constexpr float kSteeringRoundTime = 1.5f;
// A driver that gets nowhere this long after it last came nearer, though
// it backed away and steered round, is not freed that way (a post at the
// foot of a slope it cannot climb in reverse, or a gate it passed beside
// and leaves behind), nor is one still turning round, or circling a target
// inside its turning circle.
constexpr float kGiveUp = kPatience + kBackingTime + kSteeringRoundTime + kPatience;

} // namespace

// The next step starts afresh from wherever the driver stands then.
void CBotRecovery::Reset() { m_pRacingFor = nullptr; }

void CBotRecovery::StartFrom(const Standing& now)
{
    m_pRacingFor = now.pRacingFor;
    m_fNearest = now.fDistance;
    m_fTurned = 0;
    m_fGettingNowhere = 0;
    m_fBackingLeft = 0;
    m_fSteeringRoundLeft = 0;
    m_bBackedAway = false;
}

CBotRecovery::Action CBotRecovery::Update(const Standing& now, float dt)
{
    if (!m_pRacingFor || now.pRacingFor != m_pRacingFor || now.fDistance < m_fNearest - kNearer) {
        StartFrom(now);
        return Action::kRace;
    }
    m_fGettingNowhere += dt;
    if (m_fGettingNowhere >= kGiveUp) {
        Reset();
        return Action::kPutBack;
    }
    if (m_fBackingLeft > 0) {
        m_fBackingLeft -= dt;
        if (m_fBackingLeft <= 0)
            m_fSteeringRoundLeft = kSteeringRoundTime;
        return Action::kBackAway;
    }
    if (m_fSteeringRoundLeft > 0) {
        m_fSteeringRoundLeft -= dt;
        return Action::kSteerRound;
    }
    if (now.fSpeed > kOnItsWay && now.fTurning > kTurningRound)
        m_fTurned += dt;
    if (m_bBackedAway || m_fGettingNowhere - m_fTurned < kPatience)
        return Action::kRace;
    m_bBackedAway = true;
    m_fBackingLeft = kBackingTime;
    return Action::kBackAway;
}
