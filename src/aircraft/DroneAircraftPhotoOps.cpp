// What an aircraft does beyond flying: asking for photos of the photo
// opportunities it sees, and leaving its flight for a communications orbit.
#include "aircraft/DroneAircraft.h"

#include "aircraft/DroneAircraftLimits.h"
#include "aircraft/Flight.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "platform/win/MessageBox.h"
#include "terrain/Terrain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Flight-time seconds between two photos of one photo opportunity.
constexpr float kPhotoInterval = 30.0f;
// The way since the last check is looked along at the places the aircraft
// passes at least this often, at its top speed: as often as the quickest
// machine checks.
constexpr float kLookInterval = 1.0f / 30.0f;
constexpr int kMostLooks = 3600;
// A move longer than this many times the way the aircraft can fly in the
// step is not flown.
constexpr float kJumpFactor = 2.0f;

} // namespace

void CDroneAircraft::CheckPhotoOps(const D3DXVECTOR3& from)
{
    const float t = m_pFlight->GetTimerReading();
    D3DXVECTOR3 position;
    GetPosition(&position);
    const std::vector<PhotoOpSeen> found = PhotoOpsSeenOnTheWay(from, position);
    // A photo-op that stops being fulfilled drops out and loses its time, so
    // it is photographed again at once when it comes back.
    std::vector<PhotoOpEntry> table;
    table.reserve(found.size());
    for (const PhotoOpSeen& seen : found) {
        PhotoOpEntry entry{seen.pPhotoOp->GetId(), -FLT_MAX};
        for (const PhotoOpEntry& old : m_PhotoOps)
            if (old.nPhotoOpId == entry.nPhotoOpId)
                entry.fLastTime = old.fLastTime;
        table.push_back(entry);
    }
    m_PhotoOps.swap(table);
    for (std::size_t i = 0; i < m_PhotoOps.size(); ++i) {
        PhotoOpEntry& entry = m_PhotoOps[i];
        if (!(entry.fLastTime + kPhotoInterval < t))
            continue;
        // Looked up again: a photo taken for an earlier entry may have run
        // code that deleted this photo-op.
        CPhotoOp* pPhotoOp = CPhotoOp::FindById(entry.nPhotoOpId);
        if (!pPhotoOp)
            continue;
        // Taken from where the photo-op came into view, which a long step
        // may have carried the aircraft far past: out of a bearing window,
        // or behind a face.
        m_vPhotoPlace = found[i].vPlace;
        m_bPhotoAsked = true;
        SendMessage(GetMainWindow(), WM_APP_TAKE_PHOTO, reinterpret_cast<WPARAM>(this),
                    reinterpret_cast<LPARAM>(pPhotoOp));
        entry.fLastTime = t;
    }
}

void CDroneAircraft::GetPhotoPlace(D3DXVECTOR3* pOut)
{
    if (m_bPhotoAsked)
        *pOut = m_vPhotoPlace;
    else
        GetPosition(pOut);
}

// The photo-ops fulfilled from anywhere on the step's way, in list order,
// each with the first place on the way it is fulfilled from. A slow frame
// carries the aircraft across a narrow bearing window in one step, where a
// quick one would have seen it; so the way is looked along in short
// strides. A move far longer than the aircraft can fly in the step (its
// first placing on the route, a new route) is a jump, and only its end
// counts.
std::vector<CDroneAircraft::PhotoOpSeen> CDroneAircraft::PhotoOpsSeenOnTheWay(const D3DXVECTOR3& from,
                                                                              const D3DXVECTOR3& to) const
{
    std::vector<D3DXVECTOR3> places;
    const D3DXVECTOR3 way = to - from;
    const float length = D3DXVec3Length(&way);
    const float reach = kJumpFactor * CTerrain::MetersToGrid(kDroneMaxSpeed) * m_pFlight->GetLastStep();
    if (length <= reach) {
        const float stride = CTerrain::MetersToGrid(kDroneMaxSpeed) * kLookInterval;
        const int n = int(std::min(std::ceil(length / stride), float(kMostLooks)));
        for (int i = 1; i < n; ++i)
            places.push_back(from + way * (float(i) / float(n)));
    }
    places.push_back(to);
    std::vector<PhotoOpSeen> found;
    for (CPhotoOp* p = CPhotoOp::GetFirstPhotoOp(); p; p = p->GetNextPhotoOp())
        for (const D3DXVECTOR3& place : places)
            if (p->IsSatisfiedFrom(&place)) {
                found.push_back({p, place});
                break;
            }
    return found;
}

bool CDroneAircraft::AssignSecondaryMission()
{
    if (IsOnOrbitMission()) {
        MessageBox(nullptr, "Aircraft already has a secondary mission", "CDroneAircraft::AssignSecondaryMission()",
                   MB_OK);
        return false;
    }
    CFlight* pOld = m_pFlight;
    const CWaypoint* w = pOld->GetMission()->GetWaypointAtDistance(static_cast<float>(m_dRouteDistance));
    auto* pOrbit = new CMission(w, GetWorldMatrix());
    m_dRouteDistance = 1.0;
    auto* pFlight = new CFlight(pOld, pOrbit);
    Detach();
    bool bDeleted = false;
    if (!pOld->GetFirstChild(-1)) {
        delete pOld;
        bDeleted = true;
    }
    Attach(pFlight);
    m_pFlight = pFlight;
    m_nIndex = 0;
    RebuildAltitudeBufferForOrbit();
    return bDeleted;
}

void CDroneAircraft::RebuildAltitudeBufferForOrbit()
{
    ALTITUDEBUFFER& buffer = m_AltitudeBuffer;
    buffer.nStartIndex = 0;
    buffer.fFirstDistance = 0;
    buffer.fLastDistance = static_cast<float>(buffer.nEntryCount - 1);
    for (int k = 0; k < buffer.nEntryCount; ++k)
        buffer.pEntries[k] = 0;
    const float fLast = buffer.fLastDistance;
    for (float x = 0; x <= fLast; x += 1.0f)
        ExtendAltitudeBuffer(x);
}
