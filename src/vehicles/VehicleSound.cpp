// The engine and skid sounds. First version: the engine update keeps the
// engine-speed fraction that the gearbox gives (the curve editor's markers
// and the engine sound read it) and the skid update keeps the skid amount in
// 0..1; the looping motor, muffler and skid sounds with their curves come
// with the vehicle-sounds work.
#include "vehicles/Vehicle.h"

#include "scene/DrivingDynamics.h"

#include <algorithm>
#include <cstdio>

void CVehicle::UpdateEngineSound(float fInput)
{
    const float fFactor = m_nGear < 0 ? m_pDynamics->ReverseSpeed
                                      : (m_nGear < DRIVINGDYNAMICS::kGearSlots
                                             ? m_pDynamics->UpshiftSpeedFactor[m_nGear]
                                             : 1.0f);
    const float e = fFactor > 0 ? fInput / fFactor : 1.0f;
    m_fEngineRpm = std::clamp(e, 0.0f, 1.0f);
}

void CVehicle::UpdateSkidSound() { m_fSkid = std::clamp(m_fSkid, 0.0f, 1.0f); }

void CVehicle::SetCurvePreview(int bOn, const char* pszCaption, float x)
{
    if (!bOn) {
        m_bCurvePreview = 0;
        return;
    }
    m_bCurvePreview = 1;
    m_fCurvePreviewX = x;
    // A longer caption names no curve; keeping its start is harmless.
    std::snprintf(m_szCurvePreview, sizeof m_szCurvePreview, "%s", pszCaption ? pszCaption : "");
}
