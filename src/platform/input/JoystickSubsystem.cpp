#include "platform/input/JoystickSubsystem.h"

#include <SDL.h>

namespace platform::input {

JoystickSubsystem::JoystickSubsystem()
{
    // The program handles its own signals (Ctrl+C ends it as usual), and
    // has no SDL window: only the joystick and haptic subsystems start.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_bJoystick = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!m_bJoystick)
        return;
    // Joysticks are read by polling; events nobody drains would pile up.
    SDL_JoystickEventState(SDL_IGNORE);
    m_bHaptic = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

JoystickSubsystem::~JoystickSubsystem()
{
    if (m_bHaptic)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (m_bJoystick)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace platform::input
