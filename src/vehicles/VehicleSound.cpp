// The engine and skid sounds: the motor and muffler loop while the vehicle
// can be heard and follow the engine-speed fraction through their curves;
// the skid loops while the tyres slide. The driving-dynamics editor swaps
// sound files and previews a curve at a dragged x.
#include "vehicles/Vehicle.h"

#include "app/audio/Sound.h"
#include "platform/win/ShownText.h"
#include "scene/meshes/DrivingDynamics.h"
#include "view/Camera.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The sound-editor flags: a set bit switches that sound property off.
constexpr DWORD kEngineRow = 0x1;
constexpr DWORD kEngineVolume = 0x2;
constexpr DWORD kEngineFrequency = 0x4;
constexpr DWORD kSkidRow = 0x40;
constexpr DWORD kSkidVolume = 0x80;
constexpr DWORD kSkidFrequency = 0x100;
constexpr DWORD kMufflerRow = 0x200;
constexpr DWORD kMufflerVolume = 0x400;
constexpr DWORD kMufflerFrequency = 0x800;

enum SoundSlot { kMotor, kMuffler, kSkid, kCollision, kCourseGate };

// The editor page's labels that show the motor, muffler, skid and
// collision file names.
constexpr int kFileLabels[4] = {839, 840, 841, 842};

bool Off(DWORD flags, DWORD row, DWORD property) { return (flags & (row | property)) != 0; }

bool CaptionIsOneOf(const char* pszCaption, std::initializer_list<const char*> names)
{
    for (const char* pszName : names)
        if (std::strcmp(pszCaption, pszName) == 0)
            return true;
    return false;
}

void StopIfPlaying(CSound* pSound)
{
    if (pSound && pSound->IsPlaying())
        pSound->Stop();
}

void LoopIfSilent(CSound* pSound)
{
    if (pSound && !pSound->IsPlaying())
        pSound->Play(1.0f, 0.0f, 1);
}

void Apply(CSound* pSound, float fPan, float fFrequency, float fVolume)
{
    if (!pSound)
        return;
    pSound->SetPan(fPan);
    pSound->SetFrequency(fFrequency);
    pSound->SetVolume(fVolume);
}

} // namespace

float CVehicle::EvaluateSoundCurve(const float* pCurve, float x, bool bSmooth)
{
    // The ten points are samples at x = 0, 0.1, ..., 0.9 whatever x they store.
    if (x >= 1.0f)
        x = 0.99f;
    if (!(x >= 0.0f))
        x = 0.0f;
    const int i = std::min(int(x * 10), DRIVINGDYNAMICS::kCurvePoints - 1);
    const float y0 = pCurve[2 * i + 1];
    const int j = int(x * 10 + 1);
    const float y1 = bSmooth && j <= DRIVINGDYNAMICS::kCurvePoints - 1 ? pCurve[2 * j + 1] : y0;
    const float fSteps = x / 0.1f;
    const float f = fSteps - std::trunc(fSteps);
    const float v = y0 + f * (y1 - y0);
    const float r = v > 0 ? std::pow(v, 0.33f) : 0.0f;
    return std::clamp(r, 0.0f, 1.0f);
}

float CVehicle::GetEngineSpeedFraction(float fInput) const
{
    // Gears from the fifth on run at their full speed; a factor the gearbox
    // page leaves at 0 would divide by nothing, so it reads as full speed.
    float fFactor = 1.0f;
    if (m_nGear < 0)
        fFactor = m_pDynamics->ReverseSpeed;
    else if (m_nGear < DRIVINGDYNAMICS::kGearSlots)
        fFactor = m_pDynamics->UpshiftSpeedFactor[m_nGear];
    return fFactor > 0 ? fInput / fFactor : 1.0f;
}

bool CVehicle::HeardFromMainCamera(float* pfVolume, float* pfPan)
{
    CCamera* pCamera = CCamera::GetMainCamera();
    return pCamera && CSound::ComputeVolumePan(GetWorldMatrix(), pCamera->GetWorldMatrix(), pfVolume, pfPan);
}

bool CVehicle::StoreEngineRpm(float fInput)
{
    float e = GetEngineSpeedFraction(fInput);
    bool bSmooth = true;
    if (m_bCurvePreview && CaptionIsOneOf(m_szCurvePreview, {"Engine RPM Volume", "Engine RPM Frequency",
                                                             "Muffler Volume", "Muffler Frequency"})) {
        e = m_fCurvePreviewX;
        bSmooth = false;
    }
    m_fEngineRpm = std::clamp(e, 0.0f, 1.0f);
    return bSmooth;
}

void CVehicle::UpdateEngineSound(float fInput)
{
    if (!m_pDynamics)
        return;
    // The engine speed is kept even while nothing is heard: the editor's
    // curve markers show it for a vehicle driving muted or far away too.
    const bool bSmooth = StoreEngineRpm(fInput);
    if (CSound::IsMuted())
        return;
    float fHeard = 0, fPan = 0;
    if (!HeardFromMainCamera(&fHeard, &fPan)) {
        StopIfPlaying(m_pSound[kMotor]);
        StopIfPlaying(m_pSound[kMuffler]);
        return;
    }
    LoopIfSilent(m_pSound[kMotor]);
    LoopIfSilent(m_pSound[kMuffler]);

    const float e = m_fEngineRpm;
    const DRIVINGDYNAMICS& dd = *m_pDynamics;
    const DWORD f = dd.SoundEditorFlags;
    const float fMotorVolume =
        Off(f, kEngineRow, kEngineVolume) ? 0.0f : fHeard * EvaluateSoundCurve(dd.EngineRPMVolumeCurve, e, bSmooth);
    const float fMotorFrequency =
        Off(f, kEngineRow, kEngineFrequency) ? 1.0f : 5 * EvaluateSoundCurve(dd.EngineRPMFrequencyCurve, e, bSmooth);
    const float fMufflerVolume =
        Off(f, kMufflerRow, kMufflerVolume) ? 0.0f : fHeard * EvaluateSoundCurve(dd.MufflerVolumeCurve, e, bSmooth);
    const float fMufflerFrequency =
        Off(f, kMufflerRow, kMufflerFrequency) ? 1.0f : 5 * EvaluateSoundCurve(dd.MufflerFrequencyCurve, e, bSmooth);
    Apply(m_pSound[kMotor], fPan, fMotorFrequency, fMotorVolume);
    Apply(m_pSound[kMuffler], fPan, fMufflerFrequency, fMufflerVolume);
}

void CVehicle::UpdateSkidSound()
{
    if (CSound::IsMuted() || !m_pDynamics)
        return;
    const bool bPreview =
        m_bCurvePreview && CaptionIsOneOf(m_szCurvePreview, {"Skidding Volume", "Skidding Frequency"});
    CSound* pSkid = m_pSound[kSkid];
    if (m_fSkid == 0 && !bPreview) {
        StopIfPlaying(pSkid);
        return;
    }
    float fHeard = 0, fPan = 0;
    if (!HeardFromMainCamera(&fHeard, &fPan)) {
        StopIfPlaying(pSkid);
        return;
    }
    LoopIfSilent(pSkid);
    bool bSmooth = true;
    if (bPreview) {
        m_fSkid = m_fCurvePreviewX;
        bSmooth = false;
    }
    m_fSkid = std::clamp(m_fSkid, 0.0f, 1.0f);
    const float k = m_fSkid;
    const DRIVINGDYNAMICS& dd = *m_pDynamics;
    const DWORD f = dd.SoundEditorFlags;
    // The skid is as loud near as far: hearing only switches it on and off.
    const float fVolume = Off(f, kSkidRow, kSkidVolume) ? 0.0f
                                                        : (std::pow(k, 6.0f) * 0.100000024f + 0.9f) *
                                                              EvaluateSoundCurve(dd.SkiddingVolumeCurve, k, bSmooth);
    const float fFrequency =
        Off(f, kSkidRow, kSkidFrequency) ? 1.0f : 1.2f * EvaluateSoundCurve(dd.SkiddingFrequencyCurve, k, bSmooth);
    Apply(pSkid, fPan, fFrequency, fVolume);
}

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

void CVehicle::ReloadSound(int nIndex, const char* pszName, QWidget* pPage)
{
    if (nIndex < 1 || nIndex > 5 || !pszName || !m_pDynamics)
        return;
    CSound*& pSound = m_pSound[nIndex - 1];
    if (pSound) {
        pSound->Stop();
        delete pSound;
    }
    pSound = new CSound(pszName);
    char* apszFields[5] = {m_pDynamics->MotorSound, m_pDynamics->MufflerSound, m_pDynamics->SkidSound,
                           m_pDynamics->CollisionSound, m_pDynamics->CourseGateSound};
    std::snprintf(apszFields[nIndex - 1], DRIVINGDYNAMICS::kSoundNameSize, "%s", pszName);
    if (pPage && nIndex <= 4)
        if (auto* pLabel = pPage->findChild<QLabel*>(QString::number(kFileLabels[nIndex - 1])))
            pLabel->setText(platform::ShownText(pszName));
}
