// Records and result codes of the joystick (part of the input service; see
// Input.h), under the names the program's code uses.
#pragma once

#include "platform/win/WinTypes.h"

// One reading of a joystick. Axes run -1000..1000 (centre 0); a POV hat
// gives its direction in hundredths of a degree clockwise from forward, or
// kPovCentred; a button byte has 0x80 set while the button is down.
struct DIJOYSTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[32];
};
static_assert(sizeof(DIJOYSTATE) == 80, "the program's records keep the 80-byte layout");

constexpr DWORD kPovCentred = 0xFFFFFFFFu;
constexpr BYTE kButtonDown = 0x80;

// The device is gone: its cable was pulled.
constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);

// A periodic force-feedback effect: one vibration along a direction.
struct PERIODICEFFECT {
    LONG lDirection;    // hundredths of a degree clockwise from forward
    DWORD dwDuration;   // microseconds
    DWORD dwGain;       // 0..10000
    DWORD dwMagnitude;  // 0..10000
    DWORD dwPeriod;     // microseconds
};
