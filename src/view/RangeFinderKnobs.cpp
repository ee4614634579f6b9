// The range finder's state machines, one per knob position (FST and LST
// share one), driven by the fire button's presses, holds and releases.
#include "view/RangeFinder.h"

#include <cmath>

namespace {

// The range, azimuth and elevation pages alternate this often.
constexpr float kRangePageSeconds = 2.0f;
// The reticle goes out this long after a measurement.
constexpr float kReticleSeconds = 0.4f;
// Holding fire this long on a compass page enters a setting.
constexpr float kCompassHoldSeconds = 2.0f;
// Holding fire this long on a system page enters the COM setting.
constexpr float kSystemHoldSeconds = 5.0f;
constexpr float kBrightnessPerSecond = 75.0f;
constexpr float kFadePerSecond = 512.0f;
constexpr float kHardFigureOfMerit = 2.0f;
constexpr float kSoftFigureOfMerit = 1.9f;

bool Between(int n, int lo, int hi) { return n >= lo && n <= hi; }

} // namespace

void CRangeFinder::RunKnobMachine(float dt)
{
    switch (s_nKnob) {
    case kKnobFst:
    case kKnobLst: RunRangeKnob(); break;
    case kKnobDmc: RunCompassKnob(); break;
    case kKnobSys: RunSystemKnob(); break;
    case kKnobBrt: RunBrightnessKnob(dt); break;
    default: FadeOut(dt); break;
    }
}

void CRangeFinder::RunRangeKnob()
{
    const float now = GetTime();
    if (Between(s_nState, 0, 2)) {
        if (!m_bHasMeasurement) {
            Go(3);
        } else if (!Held() && now - m_fPageTime > kRangePageSeconds) {
            Go(s_nState == 2 ? 0 : s_nState + 1);
            m_fPageTime = now;
        }
    }
    if (m_bReady && Held()) {
        Measure();
        Go(58);
        return;
    }
    // Both may happen in one frame: a 58 just become 59 can go on to 0.
    if (s_nState == 58 && now - m_fMeasureTime > kReticleSeconds)
        Go(59);
    if ((s_nState == 58 || s_nState == 59) && !Held() && now - m_fMeasureTime > kRangePageSeconds) {
        Go(0);
        m_fPageTime = now;
    }
}

void CRangeFinder::RunCompassKnob()
{
    const float now = GetTime();
    const int s = s_nState;
    const bool bLongHold = Held() && now - m_fHoldTime > kCompassHoldSeconds;
    if (Between(s, 1, 3) && Released()) {
        Go(s == 3 ? 1 : s + 1);
    } else if (s == 3 && bLongHold) {
        Go(21);
        m_fHoldTime = now;
        m_fEntryAzimuth = m_fAzimuth;
    } else if (Between(s, 1, 2) && bLongHold) {
        Go(23);
        m_fHoldTime = now;
    } else if (s == 21) {
        m_bDirty = 1;
        if (Released())
            s_nState = 22;
    } else if (s == 23) {
        if (Released())
            Go(24);
    } else if (s == 22) {
        SetDeviation();
    } else {
        RunCalibrationStep();
    }
    UpdateAngles();
}

// The HARD calibration (states 24 to 32) and the SOFT one (33 to 57): each
// phase waits for a release, each wait for the time to pass.
void CRangeFinder::RunCalibrationStep()
{
    const float now = GetTime();
    const int s = s_nState;
    const float since = now - m_fCalibrationTime;
    int next = -1;
    if (((s >= 24 && s <= 30 && s % 2 == 0) || (s >= 33 && s <= 55 && s % 2 == 1)) && Released())
        next = s + 1;
    else if (((s >= 25 && s <= 29 && s % 2 == 1) || (s >= 34 && s <= 54 && s % 2 == 0)) && since > 2)
        next = s + 1;
    else if (s == 31 && since > 4)
        next = 32;
    else if (s == 56 && since > 10)
        next = 57;
    else if (s == 32 || s == 57) {
        m_fFigureOfMerit = s == 32 ? kHardFigureOfMerit : kSoftFigureOfMerit;
        if (since > 4 && Released()) {
            if (s == 32)
                next = m_fFigureOfMerit <= 3.0f ? 33 : 24;
            else
                next = m_fFigureOfMerit <= 3.1f ? 1 : 33;
        }
    }
    if (next < 0)
        return;
    Go(next);
    m_fCalibrationTime = now;
}

// The new deviation is the change of heading since the setting was entered,
// wrapped only when it crosses north between the fourth and first quadrant.
void CRangeFinder::SetDeviation()
{
    const float A = m_fAzimuth;
    const float E = m_fEntryAzimuth;
    const int a = static_cast<int>(A) / 90;
    const int e = static_cast<int>(E) / 90;
    if (a == 3 && e == 0)
        m_fNewDeviation = A - E - 360;
    else if (e == 3 && a == 0)
        m_fNewDeviation = A - E + 360;
    else
        m_fNewDeviation = A - E;
    if (Released()) {
        m_fDeviation = m_fNewDeviation;
        Go(1);
    }
}

void CRangeFinder::RunSystemKnob()
{
    const float now = GetTime();
    const int s = s_nState;
    const bool bLongHold = Held() && now - m_fHoldTime > kSystemHoldSeconds;
    if (Between(s, 8, 12) && Released()) {
        Go(13);
        m_fPageTime = now;
    } else if (Between(s, 8, 12) && bLongHold) {
        Go(19);
        m_fHoldTime = now;
    } else if (Between(s, 13, 18) && Released()) {
        Go(8);
        m_fPageTime = now;
    } else if (s == 19) {
        m_bDirty = 1;
        if (Released())
            s_nState = 20;
    } else if (s == 20 && Released()) {
        m_nComSetting = m_nComSetting % 3 + 1;
        m_bDirty = 1;
    } else if (s == 20 && bLongHold) {
        Go(7);
        m_fHoldTime = now;
    } else if (s == 7) {
        m_fPageTime = now;
        m_bDirty = 1;
        if (Released())
            s_nState = 8;
    }
    if (!Held())
        PageSystemStates();
}

void CRangeFinder::PageSystemStates()
{
    const float now = GetTime();
    const int s = s_nState;
    int next = -1;
    if (Between(s, 8, 12) && now - m_fPageTime > (s <= 9 ? 4.0f : 2.0f))
        next = s == 12 ? 8 : s + 1;
    else if (Between(s, 13, 18) && now - m_fPageTime > 2.0f)
        next = s == 18 ? 13 : s + 1;
    if (next < 0)
        return;
    Go(next);
    m_fPageTime = now - (m_fPageTime - std::trunc(m_fPageTime));
}

// The power-on pages, then the brightness, swept up and down while fire is
// held, bouncing at 0 and 255.
void CRangeFinder::RunBrightnessKnob(float dt)
{
    const float since = GetTime() - m_fPowerOnTime;
    const int state = since < 2 ? 4 : since <= 4 ? 5 : 6;
    if (state != s_nState)
        Go(state);
    if (!Held())
        return;
    float& b = s_bDay ? m_fDayBrightness : m_fNightBrightness;
    if (m_bBrightnessDown) {
        b -= kBrightnessPerSecond * dt;
        if (b <= 0)
            b = 0;
    } else {
        b += kBrightnessPerSecond * dt;
        if (b >= 255)
            b = 255;
    }
    if (b == 0 || b == 255)
        m_bBrightnessDown = !m_bBrightnessDown;
    m_bDirty = 1;
}

void CRangeFinder::FadeOut(float dt)
{
    if (m_fOffBrightness > 0)
        m_bDirty = 1;
    m_fOffBrightness -= kFadePerSecond * dt;
    if (m_fOffBrightness <= 0)
        m_fOffBrightness = 0;
}
