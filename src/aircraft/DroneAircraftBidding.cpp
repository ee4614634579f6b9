// Progress bidding: the aircraft of a flight with independent calculations
// agree on the flight's distance from the reports they hold. Starts, bids
// and closes stay inside one flight, so flights on other routes or without
// bidding never move each other's distances.
#include "aircraft/DroneAircraft.h"

#include "aircraft/Flight.h"
#include "aircraft/PositionReport.h"
#include "aircraft/PositionSample.h"
#include "app/log/Log.h"
#include "mission/Mission.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

namespace {

// A report's weight falls to 0 at this age, in seconds.
constexpr float kFreshness = 20.0f;
// The threshold falls from 1 to 0 over this many seconds.
constexpr float kThresholdFall = 5.0f;

float Weight(float fAge) { return std::clamp(1.0f - fAge / kFreshness, 0.0f, 1.0f); }

struct Bids {
    float fWeights = 0;
    double dLargest = -DBL_MAX;
    double dSmallest = DBL_MAX;
    double dSum = 0;
    int nCount = 0;

    void Add(double dBid)
    {
        dLargest = std::max(dLargest, dBid);
        dSmallest = std::min(dSmallest, dBid);
        dSum += dBid;
        ++nCount;
    }
};

} // namespace

void CDroneAircraft::SetBidding(int bOn)
{
    m_bBidding = bOn;
    if (bOn)
        m_fBiddingStartTime = GetFlightTime();
}

void CDroneAircraft::StartBiddingInFlight(int bOn)
{
    for (CDroneAircraft* p = s_pHead; p; p = p->m_pNextAircraft)
        if (p->m_pFlight == m_pFlight)
            p->SetBidding(bOn);
}

float CDroneAircraft::ComputeConsensusDistance(double* pConsensus) const
{
    if (!m_pFlight)
        return 0;
    const float t = GetFlightTime();
    const int nFlight = m_pFlight->GetSerialNumber();
    Bids bids;
    for (const CPositionReport* report = m_Reports.pFirst; report; report = report->GetNext()) {
        if (report->nSenderFlightSerial != nFlight)
            continue;
        const float age = t - report->fTime;
        bids.fWeights += Weight(age);
        bids.Add(age * report->fDistanceRate + report->dRouteDistance);
    }
    if (const CPositionSample* newest = m_Trail.pNewest) {
        bids.Add(m_dRouteDistance);
        bids.fWeights += Weight(t - newest->fTime);
    }
    const int n = m_pFlight->GetMission()->GetAircraftCount();
    const float fQuality = n > 0 ? bids.fWeights / static_cast<float>(n) : 0.0f;
    // Without a bid there is nothing to propose.
    if (bids.nCount == 0)
        return fQuality;
    switch (m_pFlight->GetBiddingMode()) {
    case CFlight::kBiddingExtremes: *pConsensus = (bids.dLargest + bids.dSmallest) / 2.0; break;
    case CFlight::kBiddingAll: *pConsensus = bids.dSum / bids.nCount; break;
    default: break;
    }
    return fQuality;
}

bool CDroneAircraft::ClosesPhase(float fQuality, float fSinceStart)
{
    return fQuality > 1.0f - fSinceStart / kThresholdFall;
}

bool CDroneAircraft::HasBid() const
{
    if (m_Trail.pNewest)
        return true;
    for (const CPositionReport* report = m_Reports.pFirst; report; report = report->GetNext())
        if (report->nSenderFlightSerial == m_pFlight->GetSerialNumber())
            return true;
    return false;
}

void CDroneAircraft::UpdateBidding()
{
    if (!m_bBidding || !m_pFlight)
        return;
    double dConsensus = m_dConsensusDistance;
    m_fQuality = ComputeConsensusDistance(&dConsensus);
    m_dConsensusDistance = dConsensus;
    // An aircraft without a bid of its own proposes nothing and closes
    // nothing; the others of its flight still can.
    if (!HasBid())
        return;
    if (ClosesPhase(m_fQuality, GetFlightTime() - m_fBiddingStartTime)) {
        m_pFlight->SetDistance(m_dConsensusDistance);
        StartBiddingInFlight(0);
    }
}

void CDroneAircraft::LogBid(int nIndex, float fTime, float fDistance, float fQuality)
{
    if (nIndex >= 0 && s_pSelectedAircraft && nIndex != s_pSelectedAircraft->m_nIndex)
        return;
    const int h = static_cast<int>(fTime / 3600.0f);
    const int m = static_cast<int>(fTime / 60.0f) % 60;
    const int s = static_cast<int>(fTime) % 60;
    char text[160];
    if (nIndex < 0) {
        std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d winning bid:  distance %g quality %g", h, m, s,
                      static_cast<double>(fDistance), static_cast<double>(fQuality));
        LogPrint(text, false);
        LogPrint(" ", false);
        return;
    }
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d aircraft %d bid:  distance %g quality %g", h, m, s, nIndex,
                  static_cast<double>(fDistance), static_cast<double>(fQuality));
    LogPrint(text, false);
}
