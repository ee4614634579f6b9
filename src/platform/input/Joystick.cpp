/*
 * Opens the first controller that SDL can open and turns its raw axes, hats and buttons into the
 * program's DIJOYSTATE. Poll makes SDL refresh its data and GetState only converts what is there,
 * so each reading needs Poll first. Both report an unplugged device.
 */
#include "platform/input/Joystick.h"

#include "platform/input/JoystickHandles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::input {
namespace {

constexpr int kAxisCount = 6;
constexpr int kHatCount = 4;
constexpr int kButtonCount = 32;
constexpr double kAxisRange = 1000.0;
// The part of the travel around the centre that reads as the centre, so a
// stick at rest does not drift.
constexpr double kDeadZone = 0.05;

LONG AxisReading(Sint16 raw)
{
    // A Sint16 reaches further below zero than above, so each side has its own divisor and both
    // ends give exactly 1.
    const double position = raw >= 0 ? raw / 32767.0 : raw / 32768.0;
    const double magnitude = std::min(std::fabs(position), 1.0);
    if (magnitude <= kDeadZone)
        return 0;
    // Stretching the rest of the travel over the full range avoids a jump at the edge of the dead
    // zone. Raw 16384 is about 0.5, then 0.45 / 0.95 = 0.474, and reads 474; raw -32768 reads
    // -1000.
    const double scaled = (magnitude - kDeadZone) / (1.0 - kDeadZone);
    return LONG(std::lround(std::copysign(scaled, position) * kAxisRange));
}

DWORD HatReading(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

} // namespace

std::unique_ptr<Joystick> Joystick::OpenFirst()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
        return nullptr;
    // Controllers plugged in since the last look count too.
    SDL_JoystickUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        auto handles = std::make_unique<Handles>();
        handles->pJoystick = SDL_JoystickOpen(index);
        if (handles->pJoystick)
            return std::unique_ptr<Joystick>(new Joystick(std::move(handles)));
    }
    return nullptr;
}

Joystick::Joystick(std::unique_ptr<Handles> pHandles) : m_pHandles(std::move(pHandles))
{
    const char* name = SDL_JoystickName(m_pHandles->pJoystick);
    // SDL may return null for the name, which a std::string cannot be built from.
    m_strName = name ? name : "";
}

Joystick::~Joystick()
{
    // The haptic device was opened from the joystick, so it is closed first.
    if (m_pHandles->pHaptic)
        SDL_HapticClose(m_pHandles->pHaptic);
    SDL_JoystickClose(m_pHandles->pJoystick);
}

bool Joystick::IsAttached() const { return SDL_JoystickGetAttached(m_pHandles->pJoystick) == SDL_TRUE; }

HRESULT Joystick::Poll()
{
    SDL_JoystickUpdate();
    return IsAttached() ? S_OK : DIERR_UNPLUGGED;
}

HRESULT Joystick::GetState(DIJOYSTATE* pState) const
{
    if (!pState)
        return E_INVALIDARG;
    if (!IsAttached())
        return DIERR_UNPLUGGED;
    // Axes and buttons the device lacks, and the sliders, keep this zero.
    std::memset(pState, 0, sizeof *pState);
    SDL_Joystick* joystick = m_pHandles->pJoystick;
    LONG* axes[kAxisCount] = {&pState->lX, &pState->lY, &pState->lZ, &pState->lRx, &pState->lRy, &pState->lRz};
    const int axisCount = std::min(kAxisCount, SDL_JoystickNumAxes(joystick));
    for (int axis = 0; axis < axisCount; ++axis)
        *axes[axis] = AxisReading(SDL_JoystickGetAxis(joystick, axis));
    const int hatCount = std::max(0, SDL_JoystickNumHats(joystick));
    // Hats the device lacks must be set too, because a zero would read as pushed forward.
    for (int hat = 0; hat < kHatCount; ++hat)
        pState->rgdwPOV[hat] = hat < hatCount ? HatReading(SDL_JoystickGetHat(joystick, hat)) : kPovCentred;
    const int buttonCount = std::min(kButtonCount, SDL_JoystickNumButtons(joystick));
    for (int button = 0; button < buttonCount; ++button)
        pState->rgbButtons[button] = SDL_JoystickGetButton(joystick, button) ? kButtonDown : 0;
    return S_OK;
}

HRESULT Joystick::Acquire() { return IsAttached() ? S_OK : DIERR_UNPLUGGED; }

bool Joystick::HasForceFeedback()
{
    Handles& handles = *m_pHandles;
    if (!handles.bHapticTried) {
        // Set before the attempt, so a failed open is not repeated and the answer stays the same
        // for this object's life.
        handles.bHapticTried = true;
        if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_JoystickIsHaptic(handles.pJoystick) == 1)
            handles.pHaptic = SDL_HapticOpenFromJoystick(handles.pJoystick);
    }
    return handles.pHaptic != nullptr;
}

} // namespace platform::input
