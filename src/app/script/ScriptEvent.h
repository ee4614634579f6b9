// One timed event of the scenario's script. Events are moved, never copied:
// the strings, the legs and the launched object have one owner.
#pragma once

#include <cfloat>
#include <string>

class CGameObject;

// One street leg of a convoy driving on streets: start and end map points.
struct SCRIPTSEGMENT {
    float fStartX, fStartY;
    float fEndX, fEndY;
};

struct SCRIPTEVENT {
    enum Kind { kNone = 0, kLaunchMission = 1, kThreatCloud = 2, kLaunchConvoy = 3 };

    SCRIPTEVENT();
    ~SCRIPTEVENT();
    SCRIPTEVENT(const SCRIPTEVENT&) = delete;
    SCRIPTEVENT& operator=(const SCRIPTEVENT&) = delete;
    SCRIPTEVENT(SCRIPTEVENT&& other) noexcept;
    SCRIPTEVENT& operator=(SCRIPTEVENT&& other) noexcept;

    void SetName(const char* pszName);
    void SetMissionName(const char* pszName);

    float fStartTime = 0.0f;
    // The largest float until the script's times are computed.
    float fEndTime = FLT_MAX;
    int nKind = kNone;
    char* pszName = nullptr;
    char* pszMissionName = nullptr;
    float afCoords[3] = {0.0f, 0.0f, 0.0f};
    float fSpeed = 0.0f;
    int nLegs = 0;
    SCRIPTSEGMENT* pLegs = nullptr;
    // Sum of the legs' lengths in the map plane.
    float GetLegsLength() const;

    // Owned: deleting the event deletes what it launched.
    CGameObject* pLaunched = nullptr;
    int nSerial = 0;
    // A convoy whose legs left the street network: reported once and not
    // tried again until the script window opens anew.
    bool bUnroutable = false;
    // An event that can launch nothing (WhyScriptEventLaunchesNothing) is
    // said once, when the script's times are first computed with it.
    bool bSaidLaunchesNothing = false;

private:
    void Free();
    void TakeFrom(SCRIPTEVENT& other);
};

// Script time as the script window shows it: "m:ss", or "h:mm:ss" from an
// hour on; parts are truncated, never rounded.
std::string FormatScriptTime(float fSeconds);
// Why the event can launch nothing as the scene stands: a launch that names
// no mission or manifest, or one that is not there. Empty when it can.
std::string WhyScriptEventLaunchesNothing(const SCRIPTEVENT& event);
// The event's line in the script window's list: its start time and what it
// does; a threat cloud names the two streets crossing where it starts.
std::string DescribeScriptEvent(const SCRIPTEVENT& event);
