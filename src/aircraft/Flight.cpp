#include "aircraft/Flight.h"

CFlight* CFlight::s_pFirstFlight = nullptr;

CFlight::CFlight(CMission* pMission) : CGameObject(0xFFFFFFFF), m_pMission(pMission)
{
    // Appended, so the first flight stays the first.
    CFlight** link = &s_pFirstFlight;
    while (*link)
        link = &(*link)->m_pNextFlight;
    *link = this;
}

CFlight::~CFlight()
{
    for (CFlight** link = &s_pFirstFlight; *link; link = &(*link)->m_pNextFlight) {
        if (*link == this) {
            *link = m_pNextFlight;
            break;
        }
    }
}

void CFlight::DeleteAll()
{
    while (s_pFirstFlight)
        delete s_pFirstFlight;
}

void CFlight::TogglePause()
{
    const bool pause = !IsPaused();
    for (CFlight* flight = s_pFirstFlight; flight; flight = flight->m_pNextFlight)
        flight->m_bPaused = pause;
}

bool CFlight::IsPaused() { return s_pFirstFlight && s_pFirstFlight->m_bPaused; }

void CFlight::OpenFlightManager(CWaypoint*) {}

HWND CFlight::GetFlightManagerPage() { return nullptr; }

void CFlight::CloseFlightManager() {}

void CFlight::OpenAnalyzeMissionDialog() {}

HWND CFlight::GetAnalyzeMissionDialog() { return nullptr; }
