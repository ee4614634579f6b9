/*
 * Runs a range finder's controls and works out what its display shows. Each FrameMove polls the
 * input, turns it into fire-button, knob and day/night changes, updates the charge flag, and runs
 * the knob's state machine followed by the blinking. These steps meet in s_nState, which picks the
 * display row, and in m_bDirty, which makes Render rebuild the display from GetDisplayValue.
 * Create and Destroy manage the single instance; the knob, day/night switch, state and row table
 * are static, and the constructor sets them up anew.
 */
#include "view/RangeFinder.h"

#include "app/audio/Sound.h"
#include "app/input/UserControls.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace {

// Made with new, not as objects of their own: the application's final
// clean-up deletes every sound in the list, and must not delete these
// through a pointer to static storage.
CSound* g_pChargingSound = new CSound("Charging.wav");
CSound* g_pClickSound = new CSound("Click.wav");
CSound* g_pSnapSound = new CSound("Snap.wav");

// The sounds are gone once the application has emptied the sound list.
void Play(CSound* pSound)
{
    if (CSound::IsListed(pSound))
        pSound->Play(1, 0, 0);
}

void Stop(CSound* pSound)
{
    if (CSound::IsListed(pSound))
        pSound->Stop();
}

// A blinking glyph stays lit while its row's rule holds.
bool BlinkRuleHolds(int nRule, float fElevation, float fFigureOfMerit)
{
    switch (nRule) {
    case 1: return fElevation >= 60;
    case 2: return fElevation <= -60;
    case 3: return fElevation > -10 && fElevation < 10;
    case 4: return fFigureOfMerit <= 4;
    case 5: return fFigureOfMerit <= 3.1f;
    default: return false;
    }
}

} // namespace

CRangeFinder* CRangeFinder::s_pRangeFinder = nullptr;
DISPLAYSTATE* CRangeFinder::s_pStates = nullptr;
int CRangeFinder::s_nKnob = CRangeFinder::kKnobOff;
int CRangeFinder::s_bDay = 1;
int CRangeFinder::s_nState = 1;
int CRangeFinder::s_nSoftwareVersion = 123;
float CRangeFinder::s_fBatteryVoltage = 8.0f;

CSound* CRangeFinder::GetChargingSound() { return g_pChargingSound; }
CSound* CRangeFinder::GetClickSound() { return g_pClickSound; }
CSound* CRangeFinder::GetSnapSound() { return g_pSnapSound; }

// The constructor registers the object in s_pRangeFinder, so the result of new is not kept here.
// While an instrument exists, pPose is ignored and the existing one is returned.
CRangeFinder* CRangeFinder::Create(const D3DXMATRIX* pPose)
{
    if (!s_pRangeFinder)
        new CRangeFinder(pPose);
    return s_pRangeFinder;
}

void CRangeFinder::Destroy()
{
    if (CCamera* pMain = CCamera::GetMainCamera())
        pMain->SetViewMode(0);
    delete s_pRangeFinder;
    s_pRangeFinder = nullptr;
    Stop(g_pChargingSound);
    Stop(g_pClickSound);
    Stop(g_pSnapSound);
}

CRangeFinder::CRangeFinder(const D3DXMATRIX* pPose) : CGameObject(0xFFFFFFFF)
{
    // The table lives exactly as long as the instrument. FrameMove indexes it without a check,
    // while GetStateRow returns null once it is gone.
    s_pStates = new DISPLAYSTATE[kStateCount];
    FillStateTable(s_pStates);
    s_pRangeFinder = this;
    Reset();
    s_bDay = 1;
    s_nKnob = kKnobOff;
    *GetWorldMatrix() = *pPose;
    if (CCamera* pCurrent = CCamera::GetCurrentCamera()) {
        // Read before the narrow field replaces it; the destructor gives this value back to the
        // current camera.
        m_fSavedFieldOfView = pCurrent->GetFieldOfView();
        pCurrent->ChangeFieldOfView(kDayFieldOfView);
    }
    CCamera* pMain = CCamera::GetMainCamera();
    if (pMain)
        pMain->SetMode(CCamera::kModeDriverFirstPerson, this);
    if (GetDevice())
        RestoreDeviceObjects(GetDevice());
    if (pMain)
        pMain->SetViewMode(0);
}

CRangeFinder::~CRangeFinder()
{
    s_pRangeFinder = nullptr;
    if (CCamera* pCurrent = CCamera::GetCurrentCamera())
        pCurrent->ChangeFieldOfView(m_fSavedFieldOfView);
    delete[] s_pStates;
    s_pStates = nullptr;
    DeleteDeviceObjects();
}

// Also runs whenever the knob leaves kKnobOff, so ranges, deviation and brightness settings do not
// outlast switching off.
void CRangeFinder::Reset()
{
    const float now = GetTime();
    m_bMultipleTargets = m_bReady = m_bDirty = m_bHasMeasurement = 0;
    m_bBrightnessDown = m_bFire = m_bFirePrev = m_bBlinkPhase = 0;
    for (int& blank : m_bBlank)
        blank = 0;
    // With the measuring time set to now, the instrument starts out charging and becomes ready
    // only after kChargeSeconds.
    m_fCalibrationTime = m_fMeasureTime = m_fPageTime = m_fHoldTime = now;
    m_fLastFireAxis = m_fAzimuth = m_fEntryAzimuth = m_fElevation = 0;
    m_fDeviation = 1.5f;
    m_fFirstRange = m_fLastRange = m_fNewDeviation = 0;
    m_fDayBrightness = 255;
    m_fNightBrightness = 180;
    m_fOffBrightness = 0;
    m_fFigureOfMerit = 1.0f;
    m_nComSetting = 3;
    s_nState = 1;
}

float CRangeFinder::GetBrightness() const
{
    if (s_nKnob == kKnobOff)
        return m_fOffBrightness;
    return s_bDay ? m_fDayBrightness : m_fNightBrightness;
}

void CRangeFinder::FrameMove()
{
    PlayChargingSound();
    int candidates[5];
    CollectBlinkCandidates(candidates);

    float axes[CUserControls::kAxisCount] = {};
    INPUTFLAGS flags = 0;
    const float dt = GetElapsedTime();
    if (CUserControls* pControls = CUserControls::GetUserControls()) {
        flags = pControls->Poll(axes, dt);
        // The fire button is the first axis's key; a tap over before the
        // frame reads as held for this one frame.
        if (axes[0] == 0 && pControls->WasTappedBetweenPolls(kFireAction))
            axes[0] = 1;
    }
    ReadFireButton(axes[0]);
    if (flags & INPUT_RESET_VEHICLE)
        FlipDayNight();
    if (flags & (INPUT_MOTION_CAM | INPUT_NEXT_CAM))
        TurnKnob(flags);

    // After a measurement at 20.0 s the flag turns on once the time passes 30.0 s. Only the change
    // marks the display dirty.
    const int bReady = GetTime() - m_fMeasureTime > kChargeSeconds;
    if (bReady != m_bReady)
        m_bDirty = 1;
    m_bReady = bReady;

    RunKnobMachine(dt);
    // The knob machine above runs even in the off position; only the blinking is skipped.
    if (s_nKnob == kKnobOff)
        return;
    UpdateBlinking(candidates);
}

// Restarted each time it ends while the laser charges.
void CRangeFinder::PlayChargingSound()
{
    const int bPlaying = CSound::IsListed(g_pChargingSound) && g_pChargingSound->IsPlaying();
    if (!bPlaying && !m_bReady && s_nKnob != kKnobOff)
        Play(g_pChargingSound);
    else if ((m_bReady && bPlaying) || s_nKnob == kKnobOff)
        Stop(g_pChargingSound);
}

// From the state current before this frame's transitions.
void CRangeFinder::CollectBlinkCandidates(int* pCandidates) const
{
    const DISPLAYSTATE& row = s_pStates[s_nState];
    const bool steady = BlinkRuleHolds(row.nBlinkRule, m_fElevation, m_fFigureOfMerit);
    // The mask has one hex digit per glyph, leftmost first: 0x11000 has bits 16 and 12 set and
    // selects glyphs 0 and 1.
    for (int i = 0; i < 5; ++i)
        pCandidates[i] = !steady && (row.nBlinkMask & (1 << ((4 - i) * 4))) != 0;
}

// Pressed while the axis does not fall and is not 0.
void CRangeFinder::ReadFireButton(float fAxis)
{
    // For axis values 0, 0.5, 1, 1, 0.6 the button is down at 0.5 and both ones, and up at 0.6,
    // although the axis is not yet back at 0. The hold time starts at 0.5. Released() needs the
    // previous flag, so it is saved first.
    m_bFirePrev = m_bFire;
    m_bFire = fAxis >= m_fLastFireAxis && fAxis != 0;
    m_fLastFireAxis = fAxis;
    if (m_bFire && !m_bFirePrev)
        m_fHoldTime = GetTime();
}

void CRangeFinder::FlipDayNight()
{
    s_bDay = !s_bDay;
    ApplyViewMode();
    m_bDirty = 1;
    // With the knob off the switch still flips, but the camera gets the day field of view and view
    // mode 0.
    if (CCamera* pCurrent = CCamera::GetCurrentCamera())
        pCurrent->ChangeFieldOfView(!s_bDay && s_nKnob != kKnobOff ? kNightFieldOfView : kDayFieldOfView);
    Play(g_pSnapSound);
}

void CRangeFinder::ApplyViewMode()
{
    if (CCamera* pCurrent = CCamera::GetCurrentCamera())
        pCurrent->SetViewMode(!s_bDay && s_nKnob != kKnobOff ? CCamera::kViewModeNightVision : 0);
}

// Runs on every press, also at the knob's limits.
void CRangeFinder::TurnKnob(DWORD dwFlags)
{
    const int nOld = s_nKnob;
    const int nStep = (dwFlags & INPUT_MOTION_CAM) ? 1 : -1;
    // INPUT_MOTION_CAM steps up and wins if both flags are set. The result is clamped to 0 to 5,
    // so a press at either end leaves the knob where it is.
    s_nKnob = std::min(kKnobOff, std::max(kKnobFst, s_nKnob + nStep));
    if (s_nKnob == kKnobOff && nOld != kKnobOff) {
        // The brightness in use is kept for the off position, where GetBrightness returns it
        // instead of the day or night value.
        m_fOffBrightness = s_bDay ? m_fDayBrightness : m_fNightBrightness;
    } else if (nOld == kKnobOff && s_nKnob != kKnobOff) {
        // One step down from off is kKnobBrt. It has no branch of its own below, so the display
        // begins in the state 1 that Reset sets.
        Reset();
        m_fPowerOnTime = GetTime();
    } else if (s_nKnob == kKnobDmc) {
        s_nState = 1;
    } else if (s_nKnob == kKnobSys) {
        s_nState = 8;
    } else if (s_nKnob == kKnobFst || s_nKnob == kKnobLst) {
        s_nState = 0;
    }
    if (s_nKnob != nOld)
        Play(g_pClickSound);
    ApplyViewMode();
    m_fPageTime = GetTime();
    m_bDirty = 1;
}

// A blinking glyph is blank from each whole second until 0.7 s past it.
void CRangeFinder::UpdateBlinking(const int* pCandidates)
{
    const float now = GetTime();
    const int bPhase = now - std::trunc(now) > 0.7f;
    if (bPhase == m_bBlinkPhase)
        return;
    // This uses the phase that has just ended. At 12.7 s the old phase is 0 and the glyphs light
    // up; at 13.0 s it is 1 and the candidates go blank.
    for (int i = 0; i < 5; ++i)
        m_bBlank[i] = pCandidates[i] && m_bBlinkPhase;
    m_bDirty = 1;
    m_bBlinkPhase = bPhase;
}

void CRangeFinder::Render(IDirect3DDevice9*)
{
    if (m_bDirty)
        RebuildDisplay(GetDisplayValue());
}

float CRangeFinder::GetDisplayValue() const
{
    // The knob chooses between the first and the last range; in its other positions the range
    // reads 0.
    const float range = s_nKnob == kKnobFst ? m_fFirstRange : s_nKnob == kKnobLst ? m_fLastRange : 0.0f;
    const int s = s_nState;
    switch (s) {
    case 0:
    case 58:
    // Lowers the range to a multiple of 3 and keeps the fraction: 1000.7 gives 1000 % 3 = 1 and so
    // 999.7. kNoReturn passes unchanged, as 99999 divides by 3.
    case 59: return range - float(static_cast<long long>(range) % 3);
    // Values multiplied by ten carry their first decimal as a whole digit: a deviation of 1.5
    // returns 15, a battery at 8.0 volts returns 80.
    case 1: return m_fAzimuth * 10;
    // The sign is dropped because the state table has a glyph code of its own for it.
    case 2: return std::fabs(m_fElevation);
    case 3:
    case 9:
    case 21: return m_fDeviation * 10;
    case 4: return float(s_nSoftwareVersion);
    case 5:
    case 12:
    case 19:
    case 20: return float(m_nComSetting);
    case 6: return 88888.8f;
    case 7:
    case 8:
    case 32:
    case 57: return m_fFigureOfMerit * 10;
    case 10: return 1;
    case 11: return 3;
    case 13: return s_fBatteryVoltage * 10;
    case 14: return 50;
    case 15:
    case 16: return 120;
    case 17: return 150;
    case 18: return 99;
    case 22: return std::fabs(m_fNewDeviation * 10);
    default: return 0;
    }
}
