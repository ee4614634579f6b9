// The drone aircraft's flight limits and the periods of its GPS fixes and
// position reports, as its flight and navigation files both use them.
#pragma once

// Speed limits of the aircraft, metres per second.
inline constexpr float kDroneMaxSpeed = 34.5f;
inline constexpr float kDroneMinSpeed = 27.3f;
inline constexpr float kDroneCeilingMeters = 1828.8f;
inline constexpr float kDroneMinTurnRadius = 320.0f;
// Seconds between GPS fixes and between position reports.
inline constexpr float kDroneGpsPeriod = 1.0f;
inline constexpr float kDroneBroadcastPeriod = 8.0f;
