/*
 * Builds, places, steps and removes aircraft, and keeps them on one class-wide linked list. Create
 * looks up the mesh record; the constructor then links the aircraft, attaches it to its flight,
 * fills the altitude profile, places it and sets its schedules, in that order because later steps
 * read what earlier ones set. Update moves it by the flight's mode and, unless the flight is
 * scripted, goes on to navigation, bidding and photo checks. The ellipsoid switches walk the same
 * list, and the destructor unlinks the aircraft before releasing what it holds.
 */
#include "aircraft/DroneAircraft.h"

#include "aircraft/DroneAircraftLimits.h"
#include "aircraft/Flight.h"
#include "aircraft/PositionReport.h"
#include "aircraft/PositionSample.h"
#include "app/services/CleanEnd.h"
#include "app/services/Timer.h"
#include "mission/Mission.h"
#include "mission/Waypoint.h"
#include "platform/math/Pi.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Process.h"
#include "scene/markers/Ellipsoid.h"
#include "scene/math/MathUtil.h"
#include "scene/math/RayPick.h"
#include "scene/meshes/MeshProperties.h"
#include "terrain/Terrain.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kRecordName = "DroneAircraft";
constexpr const char* kMissingRecordText =
    "Can't find mesh properties for Drone Aircraft.\nThe application will now exit.";
constexpr const char* kMissingRecordCaption = "CTalvex::Create()";
// A ray passing this near an aircraft picks it, in grid units.
constexpr float kAircraftPickRadius = 1.5f;
constexpr float kReplanPeriod = 5.0f;

const D3DXVECTOR3 kOrigin(0, 0, 0);

// The components are drawn independently, so results fill a cube rather than a sphere.
D3DXVECTOR3 RandomVector(float a, float b)
{
    return D3DXVECTOR3(RandomRange(a, b), RandomRange(a, b), RandomRange(a, b));
}

} // namespace

CDroneAircraft* CDroneAircraft::s_pHead = nullptr;
CDroneAircraft* CDroneAircraft::s_pTail = nullptr;
int CDroneAircraft::s_nCount = 0;
int CDroneAircraft::s_nSerialCounter = 0;
CDroneAircraft* CDroneAircraft::s_pSelectedAircraft = nullptr;
int CDroneAircraft::s_bShowIdealPoints = 1;
int CDroneAircraft::s_bShowActualSize = 0;
int CDroneAircraft::s_bShowAircraftEllipsoids = 0;
int CDroneAircraft::s_bShowVirtualLeaderEllipsoids = 0;
int CDroneAircraft::s_bShowLocalPath = 0;
int CDroneAircraft::s_nHazardFlags = 0;
float CDroneAircraft::s_fComJammingLevel = 0.02f;
float CDroneAircraft::s_fTurbulenceIntensity = 0;

// Never returns null: without the record the process ends here, so MarkCleanEnd has to run before
// ExitProcess.
CDroneAircraft* CDroneAircraft::Create(const ALTITUDEBUFFER* pBuffer, CFlight* pFlight, int nIndex)
{
    CMeshProperties* pProperties = CMeshProperties::GetByMeshName(kRecordName);
    if (!pProperties) {
        const std::string text =
            std::string(kMissingRecordText) + "\n\n" + CMeshProperties::DescribeMissingRecord(kRecordName);
        MessageBox(nullptr, text.c_str(), kMissingRecordCaption, MB_OK | MB_ICONERROR);
        MarkCleanEnd();
        ExitProcess(1);
    }
    return new CDroneAircraft(pProperties, pBuffer, pFlight, nIndex);
}

// Leaves m_pFlight null and the serial counter untouched, so Update, which dereferences the
// flight, must not be called on such an aircraft, and its number may equal a counted one.
CDroneAircraft::CDroneAircraft(int nSerialNumber) : CMeshObject(&kOrigin, nullptr), m_nSerialNumber(nSerialNumber)
{
    D3DXMatrixIdentity(&m_matIdealPoint);
    LinkIntoAircraftList();
}

CDroneAircraft::CDroneAircraft(CMeshProperties* pProperties, const ALTITUDEBUFFER* pBuffer, CFlight* pFlight,
                               int nIndex)
    : CMeshObject(&kOrigin, pProperties), m_pFlight(pFlight), m_nIndex(nIndex)
{
    D3DXMatrixIdentity(&m_matIdealPoint);
    m_nSerialNumber = s_nSerialCounter++;
    LinkIntoAircraftList();
    Attach(pFlight);
    s_fNextPageRefresh = 0;
    const CWaypoint* w = pFlight->GetMission()->GetWaypointAtDistance(pFlight->GetDistance());
    const int nType = w ? w->GetFormationType() : 0;
    const float fSpacing = w ? CTerrain::MetersToGrid(w->GetFormationSpacing()) : 0;
    m_vFlock = RandomVector(-1.0f, 1.0f);
    // Must be final before PlaceAtStart and SetUpSchedules, which both read it. In defilade, index
    // 2 with a spacing of 5 grid units starts 10 behind the flight's distance; index 0 starts
    // level with it.
    m_dRouteDistance = pFlight->GetExactDistance();
    if (nType == CWaypoint::kFormationDefilade)
        m_dRouteDistance -= nIndex * fSpacing;
    if (pBuffer)
        FillAltitudeBuffer(pBuffer);
    PlaceAtStart();
    SetUpSchedules();
    m_vPhase = RandomVector(0.0f, 1.0f) * kTwoPi;
    m_vAmplitude = RandomVector(0.2f, 0.7f);
    m_vFrequency = RandomVector(0.06f, 0.2f);
    // The mesh object restored its own part while it was built.
    if (IDirect3DDevice9* pDevice = GetDevice(); pDevice && GetMesh())
        RestoreAircraftDeviceObjects(pDevice);
}

// Unlinking patches the neighbour on each side, or the list's head or tail where there is none, so
// removal works at any position without a search.
CDroneAircraft::~CDroneAircraft()
{
    --s_nCount;
    (m_pPrevAircraft ? m_pPrevAircraft->m_pNextAircraft : s_pHead) = m_pNextAircraft;
    (m_pNextAircraft ? m_pNextAircraft->m_pPrevAircraft : s_pTail) = m_pPrevAircraft;
    if (IsShownOnAircraftPage())
        CloseAircraftDialog();
    if (s_pSelectedAircraft == this)
        s_pSelectedAircraft = nullptr;
    ReleaseAircraftDeviceObjects();
    FreeLocalPath();
    DeleteEllipsoids();
    CPositionSample::DeleteTrail(this);
    CPositionReport::DeleteAll(this);
}

void CDroneAircraft::LinkIntoAircraftList()
{
    ++s_nCount;
    m_pPrevAircraft = s_pTail;
    (s_pTail ? s_pTail->m_pNextAircraft : s_pHead) = this;
    s_pTail = this;
}

// Takes over the window of the given buffer, then samples it again for this aircraft at steps of 1
// from its first distance. A window from 10 to 12.5 is sampled at 10, 11 and 12. The old end is
// saved first because fLastDistance is cleared before the loop.
void CDroneAircraft::FillAltitudeBuffer(const ALTITUDEBUFFER* pBuffer)
{
    m_AltitudeBuffer.CopyWindow(*pBuffer);
    const float fLast = m_AltitudeBuffer.fLastDistance;
    m_AltitudeBuffer.fLastDistance = 0;
    // A distance off the route adds nothing; the rest of the window still fills.
    for (float x = m_AltitudeBuffer.fFirstDistance; x <= fLast; x += 1.0f)
        ExtendAltitudeBuffer(x);
}

// Orientation comes from the route's matrix; only the translation is replaced by the formation
// slot. Without a slot the aircraft stays on the route itself.
void CDroneAircraft::PlaceAtStart()
{
    const float fDistance = static_cast<float>(m_dRouteDistance);
    D3DXMATRIX* world = GetWorldMatrix();
    m_pFlight->GetMission()->GetMatrixAtDistance(fDistance, world);
    D3DXVECTOR3 slot;
    float fHeight = 0;
    if (GetFormationPositionAtDistance(fDistance, &slot, &fHeight)) {
        world->_41 = slot.x;
        world->_42 = slot.y;
        // A nonzero height is measured from the terrain under the slot, not under the route; zero
        // means slot.z is already the altitude.
        world->_43 = fHeight != 0 ? CTerrain::GetElevation(slot.x, slot.y) + fHeight : slot.z;
    }
    // The matrix's first row is the forward axis: a row of (0, 1, 0) gives a heading of pi/2.
    m_fHeading = std::atan2(world->_12, world->_11);
}

void CDroneAircraft::SetUpSchedules()
{
    const float t = m_pFlight->GetTimerReading();
    const int n = m_pFlight->GetMission()->GetAircraftCount();
    // Index 1 of 4 gives 0.25: the first replan comes 1.25 s after t, while the fix and the report
    // are dated three quarters of a period before t. A mission count of 0 gives 0 instead of
    // dividing.
    const float fShare = n > 0 ? static_cast<float>(m_nIndex) / static_cast<float>(n) : 0.0f;
    m_LocalPath.fStart = m_LocalPath.fEnd = static_cast<float>(m_dRouteDistance);
    if (m_pFlight->GetIndependent()) {
        BuildLocalPath();
        // Staggered, so the aircraft do not all replan in the same frame.
        m_LocalPath.fReplanTime = fShare * kReplanPeriod + t;
    }
    m_fNextEllipsoidTime = -1.0f;
    // In the past: the first fix and report come at the first update.
    m_fNextGpsTime = (fShare - 1.0f) * kDroneGpsPeriod + t;
    m_fNextBroadcastTime = (fShare - 1.0f) * kDroneBroadcastPeriod + t;
}

// The aircraft deletes itself, so it must live on the heap and the caller must not touch it
// afterwards.
void CDroneAircraft::OnParentDeleted(CGameObject*) { delete this; }

float CDroneAircraft::Pick(const D3DXMATRIX* pRayFrame, const D3DXVECTOR3* pRayDir)
{
    const D3DXMATRIX* world = GetWorldMatrix();
    return PickPointAlongRay(pRayFrame, pRayDir, D3DXVECTOR3(world->_41, world->_42, world->_43), kAircraftPickRadius);
}

// Returns the earliest built match should two aircraft share a number.
CDroneAircraft* CDroneAircraft::FindBySerialNumber(int nSerialNumber)
{
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft)
        if (p->m_nSerialNumber == nSerialNumber)
            return p;
    return nullptr;
}

bool CDroneAircraft::IsOnOrbitMission() const { return m_pFlight && m_pFlight->IsOrbitMission(); }

int CDroneAircraft::Update()
{
    // Kept from before the move, because CheckPhotoOps examines the whole way flown in this step,
    // not just its end.
    D3DXVECTOR3 from;
    GetPosition(&from);
    int nMoved;
    // Scripted wins over independent when a flight is both.
    if (m_pFlight->IsScripted())
        nMoved = FollowRouteRigidly();
    else if (m_pFlight->GetIndependent())
        nMoved = FlyIndependently();
    else
        nMoved = FlyFormation();
    if (!nMoved)
        return 0;
    if (!m_pFlight->IsScripted()) {
        UpdateIdealPoint();
        UpdateNavigation(false);
        UpdateBidding();
        CheckPhotoOps(from);
    }
    if (IsShownOnAircraftPage())
        RefreshAircraftPage(0);
    return 1;
}

// The old value is read before it is overwritten, so switching off twice leaves the refresh
// schedules alone. Switching on forces a refresh even if already on; as that is a full navigation
// step, a due fix or broadcast can happen here too.
void CDroneAircraft::SetShowAircraftEllipsoids(int bOn)
{
    const bool bTurnedOff = s_bShowAircraftEllipsoids && !bOn;
    s_bShowAircraftEllipsoids = bOn;
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft) {
        if (bOn)
            p->UpdateNavigation(true);
        else if (bTurnedOff)
            p->HideEllipsoid(p->m_pOwnEllipsoid);
    }
}

void CDroneAircraft::SetShowVirtualLeaderEllipsoids(int bOn)
{
    const bool bTurnedOff = s_bShowVirtualLeaderEllipsoids && !bOn;
    s_bShowVirtualLeaderEllipsoids = bOn;
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft) {
        if (bOn)
            p->UpdateNavigation(true);
        else if (bTurnedOff)
            p->HideEllipsoid(p->m_pLeaderEllipsoid);
    }
}

// The refresh schedule starts anew, staggered again, at the next update.
void CDroneAircraft::HideEllipsoid(CEllipsoid* pEllipsoid)
{
    // The ellipsoid is only disabled, so the object stays for the next time it is shown; null
    // means there is none to hide.
    if (pEllipsoid)
        pEllipsoid->SetEnabled(0);
    m_fNextEllipsoidTime = -1.0f;
}
