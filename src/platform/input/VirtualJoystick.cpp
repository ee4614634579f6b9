/*
 * Drives a software joystick through SDL's virtual-device calls. The constructor attaches and
 * opens the device, the setters write through the open handle and do nothing without one, and
 * Unplug, which the destructor also runs, detaches and closes it.
 */
#include "platform/input/VirtualJoystick.h"

#include "platform/input/JoystickState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::input {
namespace {

constexpr int kAxes = 6;
constexpr int kButtons = 32;
constexpr int kHats = 4;

Uint8 HatBits(DWORD direction)
{
    switch (direction) {
    case 0: return SDL_HAT_UP;
    case 4500: return SDL_HAT_RIGHTUP;
    case 9000: return SDL_HAT_RIGHT;
    case 13500: return SDL_HAT_RIGHTDOWN;
    case 18000: return SDL_HAT_DOWN;
    case 22500: return SDL_HAT_LEFTDOWN;
    case 27000: return SDL_HAT_LEFT;
    case 31500: return SDL_HAT_LEFTUP;
    // Angles between the eight steps, such as 4600, centre the hat too.
    default: return SDL_HAT_CENTERED;
    }
}

// SDL's device indices shift as devices come and go while the instance id stays fixed, so the
// index is looked up just before use.
int DeviceIndex(SDL_JoystickID instance)
{
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == instance)
            return index;
    return -1;
}

} // namespace

VirtualJoystick::VirtualJoystick()
{
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, kHats);
    if (index < 0)
        return;
    m_pJoystick = SDL_JoystickOpen(index);
    if (m_pJoystick)
        m_nInstance = SDL_JoystickInstanceID(m_pJoystick);
    else
        SDL_JoystickDetachVirtual(index);
}

VirtualJoystick::~VirtualJoystick() { Unplug(); }

void VirtualJoystick::SetAxis(int nAxis, float fPosition)
{
    const float clamped = std::clamp(fPosition, -1.0f, 1.0f);
    // The negative side has one more step: -1 gives -32768, 1 gives 32767, and 0.5 gives 16384.
    // The clamp above keeps the cast to Sint16 in range.
    const long raw = std::lround(clamped >= 0 ? clamped * 32767.0f : clamped * 32768.0f);
    if (m_pJoystick)
        SDL_JoystickSetVirtualAxis(m_pJoystick, nAxis, Sint16(raw));
}

void VirtualJoystick::SetButton(int nButton, bool bDown)
{
    if (m_pJoystick)
        SDL_JoystickSetVirtualButton(m_pJoystick, nButton, bDown ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualJoystick::SetHat(int nHat, DWORD dwDirection)
{
    if (m_pJoystick)
        SDL_JoystickSetVirtualHat(m_pJoystick, nHat, HatBits(dwDirection));
}

void VirtualJoystick::Unplug()
{
    if (!m_pJoystick)
        return;
    // When SDL no longer lists the device there is nothing to detach, but the handle must still be
    // closed.
    const int index = DeviceIndex(m_nInstance);
    if (index >= 0)
        SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(m_pJoystick);
    m_pJoystick = nullptr;
}

} // namespace platform::input
