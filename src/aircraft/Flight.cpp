/*
 * Creates, lists, pauses and destroys flights. Live flights form a doubly linked list between a
 * static head and tail; CommonConstruction appends a flight for all three constructors and takes a
 * use of its mission, and the destructor undoes both. A launched flight first settles its
 * distance, then makes its aircraft from an altitude window around it, and starts its timer last.
 * Pausing walks the list and acts on the flights that have a timer, while AddResult sums the
 * deviations of one flight's aircraft.
 */
#include "aircraft/Flight.h"

#include "aircraft/AltitudeBuffer.h"
#include "aircraft/DroneAircraft.h"
#include "aircraft/FlightResult.h"
#include "aircraft/FlightResultsDialog.h"
#include "app/services/Timer.h"
#include "app/windows/ProgressDialog.h"
#include "editors/MissionPlanner.h"
#include "environment/Light.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "terrain/Terrain.h"
#include "view/Crosshairs.h"

#include <cmath>

namespace {

// The altitude profile reaches this far along the route either side of the
// leader: about 43 km, a quarter of an hour of flight.
constexpr float kAltitudeWindowMeters = 43426.96875f;
constexpr D3DCOLOR kCrossColor = 0xFF00FF00;
constexpr float kCrossSize = 1.0f;
// The scripted flight's searchlight, seen in the low-resolution view only.
constexpr DWORD kLightFlags = 0x101;
constexpr float kFlightLightRange = 50.0f;
constexpr float kLightCone = 1.5707964f;

} // namespace

CFlight* CFlight::s_pHead = nullptr;
CFlight* CFlight::s_pTail = nullptr;
int CFlight::s_nCount = 0;
// The destructor lowers the count but not this counter, so a deleted flight's serial number is not
// handed out again.
int CFlight::s_nSerialCounter = 0;

CFlight::CFlight(CMission* pMission, int bPermutations, int bFormationLock, int bIndependent, int nBiddingMode,
                 float fStartDistance, float fStopDistance, float fSpeedMultiplier)
    : CGameObject(0xFFFFFFFF)
{
    // Comes first because the steps below read m_pMission. The mission must not be null.
    CommonConstruction(pMission);
    m_bPermutations = bPermutations;
    m_bFormationLock = bFormationLock;
    m_bIndependent = bIndependent;
    m_nBiddingMode = nBiddingMode;
    m_fStartDistance = fStartDistance;
    m_fStopDistance = fStopDistance;
    m_fSpeedMultiplier = fSpeedMultiplier;
    if (m_bIndependent)
        m_pCross = new CCrosshairs(kCrossSize, kCrossColor);
    const float fDepth = GetFormationDepth(pMission);
    // The leader starts at the larger of the requested start and the formation's depth: 5
    // requested with a depth of 7 starts at 7. m_fStartDistance keeps the requested 5.
    m_dDistance = fStartDistance > fDepth ? fStartDistance : fDepth;
    pMission->GetMatrixAtDistance(static_cast<float>(m_dDistance), GetWorldMatrix());

    ALTITUDEBUFFER window;
    // Needs m_dDistance, so the distance is settled above.
    FillAltitudeWindow(&window);
    CreateAircraft(&window);
    // Made after the aircraft, so the time spent filling their altitude profiles does not count as
    // flight time. Until here GetTimer returns null.
    CreateTimer();
    RefreshFlightsList();
}

CFlight::CFlight(CFlight* pOld, CMission* pOrbitMission) : CGameObject(0xFFFFFFFF)
{
    CommonConstruction(pOrbitMission);
    m_bPermutations = pOld->m_bPermutations;
    m_bFormationLock = pOld->m_bFormationLock;
    m_fSpeedMultiplier = pOld->m_fSpeedMultiplier;
    // The least distance at which the route frame one grid unit behind is still on the route.
    m_dDistance = 1.0;
    CreateTimer();
}

CFlight::CFlight(CMission* pMission) : CGameObject(0xFFFFFFFF)
{
    CommonConstruction(pMission);
    // Set before CreateAircraft, so the aircraft are created in a flight already marked as
    // scripted.
    m_bScripted = 1;
    m_fStartDistance = GetFormationDepth(pMission);
    m_dDistance = m_fStartDistance;
    pMission->GetMatrixAtDistance(m_fStartDistance, GetWorldMatrix());
    // No altitude window, and so no progress dialog either.
    CreateAircraft(nullptr);
    m_pLight = new CLight(GetWorldMatrix(), CLight::kKindSpot, 0xFFFFFFFF, kFlightLightRange, kLightCone, kLightFlags,
                          CLight::kFalloffOuterEdge);
    m_pLight->SetViewModeOneOnly(true);
    RefreshFlightsList();
}

CFlight::~CFlight()
{
    // The aircraft go first, while the flight whose clock they read as they
    // go is still whole: left to the base class they would call into a flight
    // already torn down.
    while (CGameObject* pAircraft = GetFirstChild(OBJTYPE_DRONEAIRCRAFT))
        delete pAircraft;
    // Unlinks the flight: each neighbour, or the list's head or tail where there is none, is made
    // to skip it. This must precede the list refresh below.
    --s_nCount;
    (m_pPrevFlight ? m_pPrevFlight->m_pNextFlight : s_pHead) = m_pNextFlight;
    (m_pNextFlight ? m_pNextFlight->m_pPrevFlight : s_pTail) = m_pPrevFlight;
    // Deleting null does nothing, so flights without a timer, cross or light need no test.
    delete m_pTimer;
    delete m_pCross;
    delete m_pLight;
    if (m_pMission)
        m_pMission->ReleaseUser();
    RefreshFlightsList();
    CMissionPlanner::RefreshFor(CMissionPlanner::kRefreshMissionLocation);
}

void CFlight::CommonConstruction(CMission* pMission)
{
    // Reads the old tail before it is replaced; in an empty list the flight becomes the head as
    // well.
    m_pPrevFlight = s_pTail;
    (s_pTail ? s_pTail->m_pNextFlight : s_pHead) = this;
    s_pTail = this;
    ++s_nCount;
    m_nSerialNumber = s_nSerialCounter++;
    // Gives the route frames a defined value until the route is first queried.
    for (D3DXMATRIX& m : m_matRoute)
        D3DXMatrixIdentity(&m);
    m_pMission = pMission;
    m_pMission->AddUser();
}

void CFlight::CreateTimer()
{
    // A flight launched while the others are paused joins them paused, so the
    // next toggle finds every timer in the same state.
    const bool bPaused = IsPaused();
    // Made after IsPaused is asked: this flight is already in the list, and with no other timer in
    // it the new one would answer.
    m_pTimer = new CTimer;
    m_pTimer->Reset(m_fSpeedMultiplier);
    if (bPaused)
        m_pTimer->Stop();
}

void CFlight::FillAltitudeWindow(ALTITUDEBUFFER* pBuffer) const
{
    const float fDistance = static_cast<float>(m_dDistance);
    const float fLength = m_pMission->GetLength();
    // One entry per grid unit. If a unit were 100 m, this would be 434 entries; at distance 200 on
    // a route 1000 long the window would run from 0 to 633, and at 800 from 366 to 999, cut at the
    // route's ends.
    pBuffer->nEntryCount = static_cast<int>(kAltitudeWindowMeters / CTerrain::GridToMeters(1.0f));
    pBuffer->nStartIndex = 0;
    const float fEntries = static_cast<float>(pBuffer->nEntryCount);
    pBuffer->fFirstDistance = fDistance - fEntries < 0 ? 0 : fDistance - fEntries;
    pBuffer->fLastDistance = fDistance + fEntries - 1 > fLength - 1 ? fLength - 1 : fDistance + fEntries - 1;
}

void CFlight::CreateAircraft(const ALTITUDEBUFFER* pBuffer)
{
    const int n = m_pMission->GetAircraftCount();
    // Filling the altitude profiles takes a while, so a launch shows its
    // progress.
    CProgressDialog* pProgress = nullptr;
    if (pBuffer) {
        pProgress = new CProgressDialog(GetMainWindow(), TRUE);
        pProgress->SetRange(n);
        pProgress->SetCaption("Launching mission...");
        pProgress->SetText("Initializing altitude buffers:");
    }
    for (int i = 0; i < n; ++i) {
        // The result is not kept, because the aircraft are reached as the flight's children, as
        // the destructor and AddResult do.
        CDroneAircraft::Create(pBuffer, this, i);
        if (pProgress)
            pProgress->SetPos(i + 1);
    }
    delete pProgress;
}

void CFlight::DeleteAll()
{
    // Each destructor moves the head on, which ends the loop.
    while (s_pHead)
        delete s_pHead;
}

bool CFlight::IsPaused()
{
    // Scripted flights have no timer and follow the script clock instead.
    for (CFlight* p = s_pHead; p; p = p->m_pNextFlight)
        if (p->m_pTimer)
            return p->m_pTimer->IsStopped();
    return false;
}

void CFlight::TogglePause()
{
    // Decided once before the loop, since toggling the first timer changes what IsPaused returns.
    const bool bResume = IsPaused();
    for (CFlight* p = s_pHead; p; p = p->m_pNextFlight) {
        // Also skips a timer already in the wanted state, so none is started or stopped twice.
        if (!p->m_pTimer || p->m_pTimer->IsStopped() != bResume)
            continue;
        if (bResume)
            p->m_pTimer->Start();
        else
            p->m_pTimer->Stop();
    }
}

void CFlight::SetFirstFlightMatrix(const D3DXMATRIX* pMatrix)
{
    if (s_pHead)
        *s_pHead->GetWorldMatrix() = *pMatrix;
}

float CFlight::GetFormationDepth(const CMission* pMission)
{
    const float s = CTerrain::MetersToGrid(pMission->GetFormationSpacing());
    const int n = pMission->GetAircraftCount();
    float fDepth = 1.0f;
    // Also keeps the array case from dividing by zero, as c would be 0.
    if (n < 1)
        return fDepth;
    switch (pMission->GetFormationType()) {
    case CWaypoint::kFormationArray: {
        // Ten aircraft make c = 3 columns and 4 rows, the last holding one. At a spacing of 2 grid
        // units the depth is 1 + 3 * 2 / 2 = 4, half the rows' extent.
        const int c = static_cast<int>(std::sqrt(static_cast<float>(n)));
        const int rows = n / c + (c * (n / c) < n ? 1 : 0);
        fDepth += static_cast<float>(rows - 1) * s / 2.0f;
        break;
    }
    case CWaypoint::kFormationFlock: fDepth += std::sqrt(static_cast<float>(n)) * (s / 2.0f); break;
    // Counts the full length of the line: four aircraft 2 units apart give 1 + 3 * 2 = 7.
    case CWaypoint::kFormationDefilade: fDepth += static_cast<float>(n - 1) * s; break;
    default: break;
    }
    return fDepth;
}

bool CFlight::IsOrbitMission() const { return m_pMission && m_pMission->GetMissionType() == CMission::kTypeComOrbit; }

void CFlight::AddResult()
{
    float fResult = 0;
    // -1 walks children of every type, so the type is checked before the cast.
    for (CGameObject* child = GetFirstChild(-1); child; child = child->GetNextSibling())
        if (child->GetType() == OBJTYPE_DRONEAIRCRAFT)
            fResult += static_cast<CDroneAircraft*>(child)->GetAccumulatedDeviation();
    // A stop distance of 0 means none, so the result then covers the route to its end.
    const float fTo = m_fStopDistance > 0 ? m_fStopDistance : m_pMission->GetLength();
    CFlightResult::Add(m_fStartDistance, fTo, m_nBiddingMode, fResult);
    CFlightResultsDialog::Show(GetMainWindow());
}
