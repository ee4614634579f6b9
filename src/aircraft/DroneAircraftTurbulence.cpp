// Turbulence: random gusts on three angles and three displacements, each
// building up at the attack rate and then dying away with the half-life,
// scaled by a class-wide intensity that fades in and out with the hazard.
#include "aircraft/DroneAircraft.h"

#include "aircraft/Flight.h"
#include "app/services/RegistrySettings.h"
#include "platform/math/Random.h"
#include "scene/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTurbulenceSection = "Turbulence";
// Below this a released value is gone.
constexpr float kNegligible = 1e-6f;
// Seconds of missed gusts made up at most, so switching the hazard on late
// in a long flight does not fire a burst of them.
constexpr float kGustCatchUp = 1.0f;
// The intensity ramps by one unit in this many seconds.
constexpr float kRampSeconds = 1.0f;

// A stored value that is no positive number reads as the default, said as
// every refused setting is: a zero half-life would divide by zero, and no
// gust interval could be drawn from a rate of none.
constexpr FileNumberRange kPositive{kNegligible, kFileNumberReach, true};

float ReadSetting(const char* pszName, float fDefault)
{
    return ReadCheckedRegistryFloat(kTurbulenceSection, pszName, fDefault, kPositive);
}

} // namespace

CDroneAircraft::TurbulenceSettings CDroneAircraft::s_Turbulence;

void CDroneAircraft::LoadTurbulenceSettings()
{
    const TurbulenceSettings defaults;
    s_Turbulence.fEventRate = ReadSetting("EventRate", defaults.fEventRate);
    s_Turbulence.fAttackRate = ReadSetting("AttackRate", defaults.fAttackRate);
    s_Turbulence.fDecayRate = ReadSetting("DecayRate", defaults.fDecayRate);
    s_Turbulence.fMaxAngle = ReadSetting("MaxAngle", defaults.fMaxAngle);
    s_Turbulence.fMaxDisplacement = ReadSetting("MaxDisplacement", defaults.fMaxDisplacement);
}

void CDroneAircraft::SaveTurbulenceSettings()
{
    WriteRegistryFloat(kTurbulenceSection, "EventRate", s_Turbulence.fEventRate);
    WriteRegistryFloat(kTurbulenceSection, "AttackRate", s_Turbulence.fAttackRate);
    WriteRegistryFloat(kTurbulenceSection, "DecayRate", s_Turbulence.fDecayRate);
    WriteRegistryFloat(kTurbulenceSection, "MaxAngle", s_Turbulence.fMaxAngle);
    WriteRegistryFloat(kTurbulenceSection, "MaxDisplacement", s_Turbulence.fMaxDisplacement);
}

void CDroneAircraft::UpdateTurbulenceIntensity(float fElapsed)
{
    const float fStep = fElapsed / kRampSeconds;
    s_fTurbulenceIntensity += (s_nHazardFlags & kHazardTurbulence) ? fStep : -fStep;
    s_fTurbulenceIntensity = std::clamp(s_fTurbulenceIntensity, 0.0f, 1.0f);
}

void CDroneAircraft::UpdateTurbulence()
{
    const float t = GetFlightTime();
    const TurbulenceSettings& s = s_Turbulence;
    m_fNextGustTime = std::max(m_fNextGustTime, t - kGustCatchUp);
    while (m_fNextGustTime <= t) {
        const float fSign = (platform::Rand() & 1) ? 1.0f : -1.0f;
        const float r = RandomRange(0.0f, 1.0f);
        const float m = r * r * fSign;
        const int nAxis = platform::Rand() % 6;
        const float fMax = nAxis < 3 ? s.fMaxAngle : s.fMaxDisplacement;
        float& target = m_afTurbulenceTarget[nAxis];
        target = std::clamp(target + m * fMax / 2.0f, -fMax, fMax);
        m_fNextGustTime += RandomRange(s.fEventRate / 2.0f, s.fEventRate + s.fEventRate);
    }
    for (int k = 0; k < 6; ++k)
        ApproachTurbulenceTarget(&m_afTurbulence[k], &m_afTurbulenceTarget[k],
                                 k < 3 ? s.fMaxAngle : s.fMaxDisplacement);
    const float I = s_fTurbulenceIntensity;
    D3DXMATRIX* world = GetWorldMatrix();
    world->_41 += I * m_afTurbulence[3];
    world->_42 += I * m_afTurbulence[4];
    world->_43 += I * m_afTurbulence[5];
    MatrixRotateLocalAxes(world, I * m_afTurbulence[2], I * m_afTurbulence[0], I * m_afTurbulence[1]);
}

void CDroneAircraft::ApproachTurbulenceTarget(float* pValue, float* pTarget, float fMaximum) const
{
    const float dt = m_pFlight ? m_pFlight->GetLastStep() : 0.0f;
    if (*pTarget == 0) {
        *pValue = std::fabs(*pValue) <= kNegligible ? 0.0f : *pValue / std::pow(2.0f, dt / s_Turbulence.fDecayRate);
        return;
    }
    const float fStep = fMaximum / s_Turbulence.fAttackRate * dt;
    if (std::fabs(*pTarget - *pValue) > fStep) {
        *pValue += *pTarget > *pValue ? fStep : -fStep;
        return;
    }
    *pValue = *pTarget;
    *pTarget = 0;
}
