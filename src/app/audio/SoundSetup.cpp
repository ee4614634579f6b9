// The sound set-up, the settings that persist, and the rule from positions
// to volume and pan: the class-wide half of CSound.
#include "app/audio/Sound.h"

#include "app/services/RegistrySettings.h"
#include "platform/math/Pi.h"

#include <cmath>

namespace {

constexpr char kSection[] = "Sound";
constexpr char kMasterVolume[] = "Master volume";
constexpr char kMute[] = "Mute sound effects";

// Sources this far away or farther are not heard.
constexpr float kHearingRange = 400.0f;
// Closer than this a source drifts to the centre, so one passing through
// the listener does not jump from side to side.
constexpr float kCentringDistance = 5.0f;

constexpr DWORD kPrimaryFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;

} // namespace

IDirectSound8* CSound::s_pDirectSound = nullptr;
IDirectSoundBuffer8* CSound::s_pPrimaryBuffer = nullptr;
int CSound::s_bMuted = 0;
bool CSound::s_bSettingsRead = false;

HRESULT CSound::InitDirectSound(HWND hWnd)
{
    s_pDirectSound = nullptr;
    HRESULT hr = DirectSoundCreate8(nullptr, &s_pDirectSound, nullptr);
    if (FAILED(hr))
        return hr;
    hr = s_pDirectSound->SetCooperativeLevel(hWnd, DSSCL_PRIORITY);
    if (FAILED(hr))
        return hr;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = kPrimaryFlags;
    hr = s_pDirectSound->CreateSoundBuffer(&desc, &s_pPrimaryBuffer, nullptr);
    if (FAILED(hr))
        return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 88200;
    hr = s_pPrimaryBuffer->SetFormat(&format);
    if (FAILED(hr))
        return hr;
    SetMasterVolume(ReadRegistryFloat(kSection, kMasterVolume, 1.0f));
    s_bMuted = ReadRegistryFlag(kSection, kMute, false) ? 1 : 0;
    s_bSettingsRead = true;
    return S_OK;
}

void CSound::ShutdownDirectSound()
{
    // Settings never read were never shown or changed: writing them would
    // replace the stored ones with a missing device's -1 and a default mute.
    if (s_bSettingsRead) {
        WriteRegistryFloat(kSection, kMasterVolume, GetMasterVolume());
        WriteRegistryDword(kSection, kMute, s_bMuted ? 1 : 0);
    }
    s_bSettingsRead = false;
    if (s_pPrimaryBuffer)
        s_pPrimaryBuffer->Release();
    if (s_pDirectSound)
        s_pDirectSound->Release();
    s_pPrimaryBuffer = nullptr;
    s_pDirectSound = nullptr;
}

void CSound::SetMuted(int bMuted)
{
    if (bMuted && !s_bMuted)
        for (CSound* sound = s_pFirst; sound; sound = sound->m_pNext)
            sound->Stop();
    s_bMuted = bMuted;
}

HRESULT CSound::SetMasterVolume(float fVolume)
{
    if (!s_pPrimaryBuffer)
        return E_FAIL;
    // A hand-edited registry may hold anything; the device takes 0..1 only.
    fVolume = fVolume < 0.0f ? 0.0f : fVolume > 1.0f ? 1.0f : fVolume;
    return s_pPrimaryBuffer->SetVolume(static_cast<LONG>(fVolume * 10000.0f - 10000.0f));
}

float CSound::GetMasterVolume()
{
    LONG volume = 0;
    if (!s_pPrimaryBuffer || FAILED(s_pPrimaryBuffer->GetVolume(&volume)))
        return -1.0f;
    const float fVolume = (volume + 10000) / 10000.0f;
    return fVolume < 0.0f ? 0.0f : fVolume > 1.0f ? 1.0f : fVolume;
}

int CSound::ComputeVolumePan(const D3DXMATRIX* pSource, const D3DXMATRIX* pListener,
                             float* pfVolume, float* pfPan)
{
    const D3DXVECTOR3 d(pSource->_41 - pListener->_41, pSource->_42 - pListener->_42,
                        pSource->_43 - pListener->_43);
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance >= kHearingRange)
        return 0;
    *pfVolume = std::sqrt((kHearingRange - distance) / kHearingRange);
    const float right = d.x * pListener->_11 + d.y * pListener->_12 + d.z * pListener->_13;
    const float ahead = d.x * pListener->_31 + d.y * pListener->_32 + d.z * pListener->_33;
    float angle = std::atan2(right, ahead);
    // Two ears cannot tell behind from in front: fold the back half over.
    if (angle > kHalfPi)
        angle = kPi - angle;
    else if (angle < -kHalfPi)
        angle = -kPi - angle;
    float pan = angle / kHalfPi;
    if (distance < kCentringDistance)
        pan *= distance / kCentringDistance;
    *pfPan = pan;
    return 1;
}

HRESULT CSound::PlayAt(CSound* pSound, const D3DXMATRIX* pSource, const D3DXMATRIX* pListener)
{
    float volume = 0, pan = 0;
    if (s_bMuted || !s_pDirectSound || !pSound
        || !ComputeVolumePan(pSource, pListener, &volume, &pan))
        return S_OK;
    return pSound->Play(volume, pan, 0);
}
