// A computer driver's way out of a place where it gets nowhere. Full
// throttle at the next gate holds a truck that met a gate post, another
// truck or a slope too steep for it there for good, rocking, sliding or
// creeping back and forth on one spot; one that went past a gate beside it
// races on round the course without ever passing it. So the driver is judged
// by whether it gets anywhere: one that has not come nearer the waypoint it
// races for for a few seconds backs away for a moment, steers round what held
// it and races on, and one still getting nowhere after that is put back on
// the course. Every time is simulated seconds, so a slow machine's long
// frames, driven as short steps, do exactly what a quick machine's frames
// do.
#pragma once

class CWaypoint;

class CBotRecovery {
public:
    enum class Action { kRace, kBackAway, kSteerRound, kPutBack };

    // Forgets any waiting and backing: a driver put at a new place.
    void Reset();
    // Where a driver stands at the end of a driving step: the waypoint it
    // races for and its level distance from it, its speed, and the angle
    // (radians, 0..pi) between its heading and the way to the point it
    // steers at.
    struct Standing {
        const CWaypoint* pRacingFor;
        float fDistance;
        float fSpeed;
        float fTurning;
    };
    // One driving step of dt seconds.
    Action Update(const Standing& now, float dt);

private:
    void StartFrom(const Standing& now);

    // The waypoint raced for, the driver's distance from it when it last
    // got anywhere, how long ago that was, and for how long of that time it
    // was turning round toward its target.
    const CWaypoint* m_pRacingFor = nullptr;
    float m_fNearest = 0;
    float m_fTurned = 0;
    float m_fGettingNowhere = 0;
    float m_fBackingLeft = 0;
    float m_fSteeringRoundLeft = 0;
    bool m_bBackedAway = false;
};
