// The circle constants the engine's geometry and animation share, in the
// single precision they compute in.
#pragma once

#include <numbers>

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
inline constexpr float kHalfPi = 0.5f * std::numbers::pi_v<float>;
