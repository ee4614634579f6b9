/*
 * Creates, plays and removes one periodic vibration on a joystick's SDL haptic device.
 * CreatePeriodic converts the program's units with ToSdl and tries the wave forms in turn until
 * SDL accepts one. The effect number SDL returns is what Start, Stop and the destructor then pass
 * back, with the haptic handle fetched from the joystick each time.
 */
#include "platform/input/ForceFeedbackEffect.h"

#include "platform/input/JoystickHandles.h"

#include <algorithm>
#include <cstring>

namespace platform::input {
namespace {

struct WaveForm {
    Uint16 type;
    const char* name;
};

// In the order they are tried.
constexpr WaveForm kWaveForms[] = {
    {SDL_HAPTIC_SINE, "Sine"},
    {SDL_HAPTIC_TRIANGLE, "Triangle"},
    {SDL_HAPTIC_SAWTOOTHUP, "Sawtooth Up"},
    {SDL_HAPTIC_SAWTOOTHDOWN, "Sawtooth Down"},
};

// The program states magnitudes and gains in 0..10000, times in microseconds.
constexpr double kFullScale = 10000.0;

SDL_HapticEffect ToSdl(Uint16 type, const PERIODICEFFECT& effect)
{
    SDL_HapticEffect sdl;
    std::memset(&sdl, 0, sizeof sdl);
    sdl.type = type;
    sdl.periodic.type = type;
    sdl.periodic.direction.type = SDL_HAPTIC_POLAR;
    // SDL's polar directions are also hundredths of a degree clockwise from north, so the value
    // needs no conversion.
    sdl.periodic.direction.dir[0] = Sint32(effect.lDirection);
    sdl.periodic.length = Uint32(effect.dwDuration / 1000);
    // SDL keeps the period in 16 bits: 70000 ms becomes 65535 here, where a bare cast would wrap
    // to 4464.
    sdl.periodic.period = Uint16(std::min<DWORD>(effect.dwPeriod / 1000, 0xFFFF));
    // Each factor is capped at 1, so the product fits a Sint16. Magnitude 5000 with gain 8000
    // gives 0.5 * 0.8 = 0.4, stored as 13106.
    const double strength = std::min(effect.dwMagnitude / kFullScale, 1.0) * std::min(effect.dwGain / kFullScale, 1.0);
    sdl.periodic.magnitude = Sint16(strength * 32767.0);
    return sdl;
}

} // namespace

std::unique_ptr<ForceFeedbackEffect> ForceFeedbackEffect::CreatePeriodic(Joystick& joystick, const PERIODICEFFECT& effect)
{
    // This call also opens the haptic device on first use, so pHaptic is usable only after it.
    if (!joystick.HasForceFeedback())
        return nullptr;
    SDL_Haptic* haptic = joystick.m_pHandles->pHaptic;
    const unsigned offered = SDL_HapticQuery(haptic);
    for (const WaveForm& form : kWaveForms) {
        if (!(offered & form.type))
            continue;
        SDL_HapticEffect sdl = ToSdl(form.type, effect);
        const int id = SDL_HapticNewEffect(haptic, &sdl);
        if (id >= 0)
            return std::unique_ptr<ForceFeedbackEffect>(new ForceFeedbackEffect(joystick, id, form.name));
    }
    return nullptr;
}

ForceFeedbackEffect::ForceFeedbackEffect(Joystick& joystick, int nEffect, const char* pszTypeName)
    : m_joystick(joystick), m_nEffect(nEffect), m_strTypeName(pszTypeName)
{
}

ForceFeedbackEffect::~ForceFeedbackEffect()
{
    SDL_Haptic* haptic = m_joystick.m_pHandles->pHaptic;
    SDL_HapticStopEffect(haptic, m_nEffect);
    SDL_HapticDestroyEffect(haptic, m_nEffect);
}

HRESULT ForceFeedbackEffect::Start(DWORD dwIterations)
{
    return SDL_HapticRunEffect(m_joystick.m_pHandles->pHaptic, m_nEffect, Uint32(dwIterations)) == 0 ? S_OK : E_FAIL;
}

HRESULT ForceFeedbackEffect::Stop()
{
    return SDL_HapticStopEffect(m_joystick.m_pHandles->pHaptic, m_nEffect) == 0 ? S_OK : E_FAIL;
}

} // namespace platform::input
