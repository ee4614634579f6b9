// A computer driver's way out of a place it cannot leave. Full throttle at
// the next gate holds a truck that met a gate post, another truck or a slope
// too steep for it there for good: a driver that has not got anywhere for a
// few seconds backs away for a moment and then drives on. One that stands
// at the same place again, because backing away did not free it (a post at
// the foot of a slope it cannot climb in reverse), is put back on the
// course. Every time is simulated seconds, so a slow machine's long frames,
// driven as short steps, do exactly what a quick machine's frames do.
#pragma once

#include "platform/math/D3DXVector.h"

class CBotRecovery {
public:
    enum class Action { kRace, kBackAway, kPutBack };

    // Forgets any standing and backing: a driver put at a new place.
    void Reset(const D3DXVECTOR2& position);
    // One driving step of dt seconds that ends with the driver (on the
    // ground) at the position, at the speed.
    Action Update(const D3DXVECTOR2& position, float fSpeed, float dt);

private:
    void StartStanding(const D3DXVECTOR2& position);

    // Where the driver stood when it last got anywhere, and for how long
    // it has stayed near there.
    D3DXVECTOR2 m_vStandingAt{0, 0};
    float m_fStanding = 0;
    float m_fBackingLeft = 0;
    // Where it last backed away from.
    bool m_bBackedAway = false;
    D3DXVECTOR2 m_vBackedAwayFrom{0, 0};
};
