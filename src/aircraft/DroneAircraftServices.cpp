// What the aircraft's update asks of navigation, position reports,
// bidding and turbulence. First versions: each changes nothing yet, so
// formation flight sees no GPS trail (the turn radius stays unmeasured), no
// uncertainty and no turbulence.
#include "aircraft/DroneAircraft.h"

namespace {

// The turn radius, in metres, when there is nothing to measure it from.
constexpr float kUnmeasuredTurnRadius = 1000000.0f;

} // namespace

void CDroneAircraft::UpdateNavigation(bool) {}

bool CDroneAircraft::GetUncertaintyRadii(D3DXVECTOR3*) const { return false; }

void CDroneAircraft::MeasureTurnRadius() { m_fTurnRadius = kUnmeasuredTurnRadius; }

void CDroneAircraft::UpdateBidding() {}

void CDroneAircraft::UpdateTurbulence() {}
