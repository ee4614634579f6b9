// The SDL objects behind a Joystick; shared by Joystick.cpp and
// ForceFeedbackEffect.cpp only.
#pragma once

#include "platform/input/Joystick.h"

#include <SDL.h>

namespace platform::input {

struct Joystick::Handles {
    SDL_Joystick* pJoystick = nullptr;
    // Opened on the first question about force feedback.
    SDL_Haptic* pHaptic = nullptr;
    bool bHapticTried = false;
};

} // namespace platform::input
