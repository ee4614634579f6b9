// What an aircraft does beyond flying: asking for photos of the photo
// opportunities it sees, and leaving its flight for a communications orbit.
#include "aircraft/DroneAircraft.h"

#include "aircraft/Flight.h"
#include "app/services/AppMessages.h"
#include "app/services/MessageService.h"
#include "mission/Mission.h"
#include "mission/PhotoOp.h"
#include "platform/win/MessageBox.h"

#include <cfloat>

namespace {

// Flight-time seconds between two photos of one photo opportunity.
constexpr float kPhotoInterval = 30.0f;

} // namespace

void CDroneAircraft::CheckPhotoOps()
{
    const float t = m_pFlight->GetTimerReading();
    D3DXVECTOR3 position;
    GetPosition(&position);
    CPhotoOp** ppFound = nullptr;
    const int n = CPhotoOp::FindSatisfiedFrom(&ppFound, &position);
    // A photo-op that stops being fulfilled drops out and loses its time, so
    // it is photographed again at once when it comes back.
    std::vector<PhotoOpEntry> table;
    table.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        PhotoOpEntry entry{ppFound[i]->GetId(), -FLT_MAX};
        for (const PhotoOpEntry& old : m_PhotoOps)
            if (old.nPhotoOpId == entry.nPhotoOpId)
                entry.fLastTime = old.fLastTime;
        table.push_back(entry);
    }
    delete[] ppFound;
    m_PhotoOps.swap(table);
    for (PhotoOpEntry& entry : m_PhotoOps) {
        if (!(entry.fLastTime + kPhotoInterval < t))
            continue;
        // Looked up again: a photo taken for an earlier entry may have run
        // code that deleted this photo-op.
        CPhotoOp* pPhotoOp = CPhotoOp::FindById(entry.nPhotoOpId);
        if (!pPhotoOp)
            continue;
        SendMessage(GetMainWindow(), WM_APP_TAKE_PHOTO, reinterpret_cast<WPARAM>(this),
                    reinterpret_cast<LPARAM>(pPhotoOp));
        entry.fLastTime = t;
    }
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
