/*
 * Manages what a script event owns and puts events into words for the script window and the log.
 * An event holds its strings, legs and launched object through raw pointers; moving hands them
 * over and leaves the source empty, so arrays of events can be sorted and rebuilt without ending a
 * launch. Destroying an event or assigning over it releases them, launched object included. The
 * text functions look up missions, manifests and streets at each call, so their answers follow
 * what is loaded at that moment.
 */
#include "app/script/ScriptEvent.h"

#include "mission/Mission.h"
#include "routing/ConvoyManifest.h"
#include "routing/Street.h"
#include "scene/objects/GameObject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Identifies an event in the script window's list across sorting.
int g_nNextSerial = 0;

// Null stays null, so a missing name remains distinct from an empty one. The caller owns the copy
// and frees it with delete[].
char* CopyText(const char* pszText)
{
    if (!pszText)
        return nullptr;
    char* copy = new char[std::strlen(pszText) + 1];
    std::strcpy(copy, pszText);
    return copy;
}

} // namespace

// Counts up before use, so serials start at 1 and 0 stays free to mean no event.
SCRIPTEVENT::SCRIPTEVENT() : nSerial(++g_nNextSerial) {}

SCRIPTEVENT::~SCRIPTEVENT() { Free(); }

// The members start from their defaults, so there is nothing to free first. The serial comes
// along, and no new one is drawn.
SCRIPTEVENT::SCRIPTEVENT(SCRIPTEVENT&& other) noexcept { TakeFrom(other); }

SCRIPTEVENT& SCRIPTEVENT::operator=(SCRIPTEVENT&& other) noexcept
{
    // Moving an event onto itself would otherwise free its contents before taking them.
    if (this != &other) {
        Free();
        TakeFrom(other);
    }
    return *this;
}

// The old text is freed before the new one is copied, so pszText must not point into the event's
// own name.
void SCRIPTEVENT::SetName(const char* pszText)
{
    delete[] pszName;
    pszName = CopyText(pszText);
}

void SCRIPTEVENT::SetMissionName(const char* pszText)
{
    delete[] pszMissionName;
    pszMissionName = CopyText(pszText);
}

// Resets each pointer it frees, so calling it again does nothing more.
void SCRIPTEVENT::Free()
{
    delete[] pszName;
    delete[] pszMissionName;
    delete[] pLegs;
    pszName = pszMissionName = nullptr;
    pLegs = nullptr;
    nLegs = 0;
    CGameObject::DeleteIfAlive(std::exchange(pLaunched, nullptr));
}

// Overwrites the pointers without freeing them, so the target must own nothing, as after Free. The
// source keeps its times, kind and serial but owns nothing.
void SCRIPTEVENT::TakeFrom(SCRIPTEVENT& other)
{
    fStartTime = other.fStartTime;
    fEndTime = other.fEndTime;
    nKind = other.nKind;
    std::memcpy(afCoords, other.afCoords, sizeof afCoords);
    fSpeed = other.fSpeed;
    nSerial = other.nSerial;
    bUnroutable = other.bUnroutable;
    bSaidLaunchesNothing = other.bSaidLaunchesNothing;
    pszName = std::exchange(other.pszName, nullptr);
    pszMissionName = std::exchange(other.pszMissionName, nullptr);
    nLegs = std::exchange(other.nLegs, 0);
    pLegs = std::exchange(other.pLegs, nullptr);
    pLaunched = std::exchange(other.pLaunched, nullptr);
}

float SCRIPTEVENT::GetLegsLength() const
{
    float fLength = 0;
    for (int i = 0; i < nLegs; ++i)
        fLength += std::hypot(pLegs[i].fEndX - pLegs[i].fStartX, pLegs[i].fEndY - pLegs[i].fStartY);
    return fLength;
}

// 3725.9 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05"; 59.9 gives "0:59".
std::string FormatScriptTime(float fSeconds)
{
    const int hours = int(fSeconds / 3600);
    const int minutes = int(fSeconds / 60) % 60;
    const int seconds = int(std::fmod(fSeconds, 60.0f));
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%d:%.2d:%.2d", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%d:%.2d", minutes, seconds);
    return text;
}

namespace {

std::string StreetName(CStreet* pStreet)
{
    char name[MAX_PATH] = "";
    pStreet->GetName(name, sizeof name);
    return name;
}

// Empty when no intersection is found or no other street crosses there.
std::string CrossingNames(const SCRIPTEVENT& event)
{
    const D3DXVECTOR2 point(event.afCoords[0], event.afCoords[1]);
    int index = -1;
    CStreet* pStreet = CStreet::FindNearestIntersection(&point, &index);
    CStreet* pOther = pStreet ? pStreet->GetCrossingStreet(index, nullptr, nullptr) : nullptr;
    if (!pOther)
        return "";
    return "at " + StreetName(pStreet) + " and " + StreetName(pOther);
}

std::string Text(const char* pszText) { return pszText ? pszText : ""; }

// A name the file leaves out reads as a blank.
bool IsBlankName(const char* pszName) { return !pszName || std::strspn(pszName, " \t") == std::strlen(pszName); }

// Blank names are caught before the lookup, so FindByPath is not asked for a null path here.
std::string WhyNoMission(const char* pszMission)
{
    if (IsBlankName(pszMission))
        return "it names no mission";
    return CMission::FindByPath(pszMission) ? "" : "its mission is not loaded";
}

// A convoy with legs needs only its manifest; without legs its mission must be there too.
std::string WhyNoConvoy(const SCRIPTEVENT& event)
{
    if (IsBlankName(event.pszName))
        return "it names no convoy manifest";
    if (!CConvoyManifest::FindByName(event.pszName))
        return "its convoy manifest does not exist";
    return event.nLegs == 0 ? WhyNoMission(event.pszMissionName) : "";
}

} // namespace

// Threat clouds and events of no known kind give no reason, so they are not reported.
std::string WhyScriptEventLaunchesNothing(const SCRIPTEVENT& event)
{
    switch (event.nKind) {
    case SCRIPTEVENT::kLaunchMission: return WhyNoMission(event.pszName);
    case SCRIPTEVENT::kLaunchConvoy: return WhyNoConvoy(event);
    default: return "";
    }
}

std::string DescribeScriptEvent(const SCRIPTEVENT& event)
{
    std::string line = FormatScriptTime(event.fStartTime) + " ";
    switch (event.nKind) {
    case SCRIPTEVENT::kLaunchMission: return line + "Launch mission \"" + Text(event.pszName) + "\"";
    case SCRIPTEVENT::kThreatCloud: return line + "Threat cloud " + CrossingNames(event);
    case SCRIPTEVENT::kLaunchConvoy:
        // Legs take precedence over a mission name, as they do when the convoy is launched.
        if (event.nLegs > 0 || !event.pszMissionName)
            return line + "Convoy \"" + Text(event.pszName) + "\" on streets";
        return line + "Convoy \"" + Text(event.pszName) + "\" on mission \"" + Text(event.pszMissionName) + "\"";
    default: return line;
    }
}
