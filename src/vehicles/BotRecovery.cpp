#include "vehicles/BotRecovery.h"

namespace {

// A driver that stayed this near one spot for kPatience seconds stands
// there: one pressed against a post or a truck shakes, slides and rocks a
// little, one racing leaves the spot in a fraction of a second, and one
// starting from rest in under two seconds.
constexpr float kGettingAnywhere = 5.0f;
// A driver faster than this is on its way, however near the spot it still
// is: a heavy truck starting from rest takes a few seconds to leave it.
constexpr float kOnItsWay = 3.0f;
constexpr float kPatience = 2.0f;
// Long enough to leave a post or a truck a few units behind, short enough
// to stay on the course.
constexpr float kBackingTime = 1.5f;
// A driver that stands again this near where it backed away from met the
// same obstacle again: backing away, and a body's length or so of driving
// after it, did not free it.
constexpr float kSamePlace = 10.0f;

} // namespace

void CBotRecovery::Reset(const D3DXVECTOR2& position)
{
    StartStanding(position);
    m_fBackingLeft = 0;
    m_bBackedAway = false;
}

void CBotRecovery::StartStanding(const D3DXVECTOR2& position)
{
    m_vStandingAt = position;
    m_fStanding = 0;
}

CBotRecovery::Action CBotRecovery::Update(const D3DXVECTOR2& position, float fSpeed, float dt)
{
    if (m_fBackingLeft > 0) {
        m_fBackingLeft -= dt;
        if (m_fBackingLeft <= 0)
            StartStanding(position);
        return Action::kBackAway;
    }
    const D3DXVECTOR2 moved = position - m_vStandingAt;
    if (D3DXVec2Length(&moved) > kGettingAnywhere || fSpeed > kOnItsWay) {
        StartStanding(position);
        return Action::kRace;
    }
    m_fStanding += dt;
    if (m_fStanding < kPatience)
        return Action::kRace;
    const D3DXVECTOR2 fromLast = m_vStandingAt - m_vBackedAwayFrom;
    if (m_bBackedAway && D3DXVec2Length(&fromLast) <= kSamePlace) {
        Reset(position);
        return Action::kPutBack;
    }
    m_bBackedAway = true;
    m_vBackedAwayFrom = m_vStandingAt;
    m_fBackingLeft = kBackingTime;
    return Action::kBackAway;
}
