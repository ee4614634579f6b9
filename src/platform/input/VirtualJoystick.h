// A joystick made of software, for tests (part of the input service; see
// Input.h): it is found and read like a real one until it is unplugged.
// It offers no force feedback. Needs a live JoystickSubsystem.
#pragma once

#include "platform/win/WinTypes.h"

struct _SDL_Joystick;

namespace platform::input {

class VirtualJoystick {
public:
    // Six axes, 32 buttons and four hats, all at rest.
    VirtualJoystick();
    // Unplugs it when still plugged in.
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    bool IsPlugged() const { return m_pJoystick != nullptr; }
    // fPosition -1..1 over the axis's whole travel.
    void SetAxis(int nAxis, float fPosition);
    void SetButton(int nButton, bool bDown);
    // dwDirection: 0, 4500, ... 31500 (hundredths of a degree), or
    // kPovCentred.
    void SetHat(int nHat, DWORD dwDirection);
    // Pulls the cable: readers see it gone at their next poll.
    void Unplug();

private:
    ::_SDL_Joystick* m_pJoystick = nullptr;
    std::int32_t m_nInstance = -1;
};

} // namespace platform::input
