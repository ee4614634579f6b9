// A force-feedback effect on a joystick (part of the input service; see
// Input.h). It must be destroyed before its joystick.
#pragma once

#include "platform/input/JoystickState.h"

#include <memory>
#include <string>

namespace platform::input {

class Joystick;

class ForceFeedbackEffect {
public:
    // A periodic effect of the first wave form the joystick both offers and
    // accepts the effect in, or null (no force feedback, or nothing fits).
    static std::unique_ptr<ForceFeedbackEffect> CreatePeriodic(Joystick& joystick, const PERIODICEFFECT& effect);
    ~ForceFeedbackEffect();
    ForceFeedbackEffect(const ForceFeedbackEffect&) = delete;
    ForceFeedbackEffect& operator=(const ForceFeedbackEffect&) = delete;

    // Plays the effect dwIterations times, from its start.
    HRESULT Start(DWORD dwIterations);
    HRESULT Stop();
    // The wave form's name, e.g. "Sine".
    const std::string& GetTypeName() const { return m_strTypeName; }

private:
    ForceFeedbackEffect(Joystick& joystick, int nEffect, const char* pszTypeName);

    Joystick& m_joystick;
    int m_nEffect;
    std::string m_strTypeName;
};

} // namespace platform::input
