/*
 * Makes a script event the one owner of its two strings, its legs and the object it launched. A
 * move hands all of these over and empties the source, so whichever event holds them last releases
 * them through Free.
 */
#include "app/ScriptEvent.h"

#include "scene/GameObject.h"

#include <cstring>
#include <utility>

namespace {

// Identifies an event in the script window's list across sorting.
int g_nNextSerial = 0;

char* CopyText(const char* pszText)
{
    if (!pszText)
        return nullptr;
    char* copy = new char[std::strlen(pszText) + 1];
    std::strcpy(copy, pszText);
    return copy;
}

} // namespace

// The counter is raised before it is read, so the first event gets 1. The move constructor draws
// no number.
SCRIPTEVENT::SCRIPTEVENT() : nSerial(++g_nNextSerial) {}

SCRIPTEVENT::~SCRIPTEVENT() { Free(); }

SCRIPTEVENT::SCRIPTEVENT(SCRIPTEVENT&& other) noexcept { TakeFrom(other); }

SCRIPTEVENT& SCRIPTEVENT::operator=(SCRIPTEVENT&& other) noexcept
{
    if (this != &other) {
        // TakeFrom overwrites the pointers without freeing them, so the old contents must go
        // first.
        Free();
        TakeFrom(other);
    }
    return *this;
}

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

void SCRIPTEVENT::Free()
{
    delete[] pszName;
    delete[] pszMissionName;
    delete[] pLegs;
    pszName = pszMissionName = nullptr;
    pLegs = nullptr;
    nLegs = 0;
    // pLaunched is already null when the deletion runs, so a second Free finds nothing to delete.
    CGameObject::DeleteIfAlive(std::exchange(pLaunched, nullptr));
}

void SCRIPTEVENT::TakeFrom(SCRIPTEVENT& other)
{
    fStartTime = other.fStartTime;
    fEndTime = other.fEndTime;
    nKind = other.nKind;
    std::memcpy(afCoords, other.afCoords, sizeof afCoords);
    fSpeed = other.fSpeed;
    // The serial is copied, so a moved event is still found under its number.
    nSerial = other.nSerial;
    pszName = std::exchange(other.pszName, nullptr);
    pszMissionName = std::exchange(other.pszMissionName, nullptr);
    nLegs = std::exchange(other.nLegs, 0);
    pLegs = std::exchange(other.pLegs, nullptr);
    pLaunched = std::exchange(other.pLaunched, nullptr);
}
