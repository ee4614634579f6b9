// What both backends' buffers share: checking the calls against the
// buffer's capabilities and ranges, keeping volume, pan, frequency and the
// samples. A backend makes the sound from the values through the hooks.
#pragma once

#include "platform/audio/DirectSound.h"

#include <vector>

namespace platform::audio {

class SoundBuffer : public IDirectSoundBuffer8 {
public:
    // The description has been checked by the device.
    explicit SoundBuffer(const DSBUFFERDESC& desc);

    HRESULT SetFormat(const WAVEFORMATEX* pFormat) override;
    HRESULT SetVolume(LONG lVolume) override;
    HRESULT GetVolume(LONG* plVolume) override;
    HRESULT SetPan(LONG lPan) override;
    HRESULT GetPan(LONG* plPan) override;
    HRESULT SetFrequency(DWORD dwFrequency) override;
    HRESULT GetFrequency(DWORD* pdwFrequency) override;
    HRESULT Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(DWORD dwPosition) override;
    HRESULT GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite) override;
    HRESULT GetStatus(DWORD* pdwStatus) override;
    HRESULT Restore() override { return S_OK; }
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1,
                 void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags) override;
    HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2,
                   DWORD dwAudioBytes2) override;

    // Linear gain of a volume in hundredths of a decibel; the minimum is
    // silence, not just very quiet.
    static float GainOf(LONG lHundredthsDb);

protected:
    bool IsPrimary() const { return (m_dwFlags & DSBCAPS_PRIMARYBUFFER) != 0; }
    bool IsLooping() const { return m_bLooping; }
    const WAVEFORMATEX& GetFormat() const { return m_Format; }
    const std::vector<BYTE>& GetSamples() const { return m_samples; }
    LONG GetVolumeValue() const { return m_lVolume; }
    LONG GetPanValue() const { return m_lPan; }
    DWORD GetFrequencyValue() const { return m_dwFrequency; }

    virtual void ApplyVolume() = 0;
    virtual void ApplyPan() = 0;
    virtual void ApplyFrequency() = 0;
    virtual void ApplySamples() = 0;
    virtual void StartPlaying() = 0;
    virtual void StopPlaying() = 0;
    virtual bool IsPlayingNow() = 0;
    virtual DWORD QueryPosition() = 0;
    virtual void MovePosition(DWORD dwPosition) = 0;

private:
    DWORD m_dwFlags;
    WAVEFORMATEX m_Format{};
    std::vector<BYTE> m_samples;
    LONG m_lVolume = DSBVOLUME_MAX;
    LONG m_lPan = 0;
    DWORD m_dwFrequency = 0;
    bool m_bLooping = false;
    bool m_bLocked = false;
};

} // namespace platform::audio
