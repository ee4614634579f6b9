// The joystick and haptic subsystems of the input service (see Input.h),
// started for as long as one of these objects lives. Joysticks, effects and
// virtual joysticks are used only while one exists.
#pragma once

namespace platform::input {

class JoystickSubsystem {
public:
    JoystickSubsystem();
    ~JoystickSubsystem();
    JoystickSubsystem(const JoystickSubsystem&) = delete;
    JoystickSubsystem& operator=(const JoystickSubsystem&) = delete;

    // False when joysticks cannot be read at all on this machine.
    bool IsReady() const { return m_bJoystick; }
    // Without it joysticks work but none offers force feedback.
    bool HasHaptics() const { return m_bHaptic; }

private:
    bool m_bJoystick = false;
    bool m_bHaptic = false;
};

} // namespace platform::input
