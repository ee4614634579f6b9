// One game controller (part of the input service; see Input.h). Readings
// are the program's: six axes -1000..1000 with the central 5 % of the travel
// reading as 0, four POV hats, 32 buttons. Needs a live JoystickSubsystem.
#pragma once

#include "platform/input/JoystickState.h"

#include <memory>
#include <string>

namespace platform::input {

class Joystick {
public:
    // The first attached controller that opens, or null.
    static std::unique_ptr<Joystick> OpenFirst();
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Fetches the device's current state; DIERR_UNPLUGGED once it is gone.
    HRESULT Poll();
    // The state the last Poll fetched; fails once the device is gone.
    HRESULT GetState(DIJOYSTATE* pState) const;
    // Takes the device again after a failed read; fails once it is gone.
    HRESULT Acquire();
    // The device can play force-feedback effects.
    bool HasForceFeedback();
    const std::string& GetName() const { return m_strName; }

private:
    friend class ForceFeedbackEffect;
    struct Handles;

    explicit Joystick(std::unique_ptr<Handles> pHandles);
    bool IsAttached() const;

    std::unique_ptr<Handles> m_pHandles;
    std::string m_strName;
};

} // namespace platform::input
