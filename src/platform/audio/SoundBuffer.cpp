#include "platform/audio/SoundBuffer.h"

#include <cmath>

namespace platform::audio {

SoundBuffer::SoundBuffer(const DSBUFFERDESC& desc) : m_dwFlags(desc.dwFlags)
{
    if (desc.lpwfxFormat) {
        m_Format = *desc.lpwfxFormat;
        m_dwFrequency = m_Format.nSamplesPerSec;
    }
    if (!IsPrimary())
        m_samples.assign(desc.dwBufferBytes, m_Format.wBitsPerSample == 8 ? 0x80 : 0);
}

float SoundBuffer::GainOf(LONG lHundredthsDb)
{
    if (lHundredthsDb <= DSBVOLUME_MIN)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, lHundredthsDb / 2000.0));
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* pFormat)
{
    if (!IsPrimary())
        return DSERR_INVALIDCALL;
    if (!pFormat)
        return DSERR_INVALIDPARAM;
    m_Format = *pFormat;
    return S_OK;
}

HRESULT SoundBuffer::SetVolume(LONG lVolume)
{
    if (!(m_dwFlags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    m_lVolume = lVolume;
    ApplyVolume();
    return S_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* plVolume)
{
    if (!plVolume)
        return DSERR_INVALIDPARAM;
    *plVolume = m_lVolume;
    return S_OK;
}

HRESULT SoundBuffer::SetPan(LONG lPan)
{
    if (!(m_dwFlags & DSBCAPS_CTRLPAN) || IsPrimary())
        return DSERR_CONTROLUNAVAIL;
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    m_lPan = lPan;
    ApplyPan();
    return S_OK;
}

HRESULT SoundBuffer::GetPan(LONG* plPan)
{
    if (!plPan)
        return DSERR_INVALIDPARAM;
    *plPan = m_lPan;
    return S_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD dwFrequency)
{
    if (!(m_dwFlags & DSBCAPS_CTRLFREQUENCY) || IsPrimary())
        return DSERR_CONTROLUNAVAIL;
    // 0 goes back to the rate of the samples.
    if (dwFrequency == 0)
        dwFrequency = m_Format.nSamplesPerSec;
    if (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    m_dwFrequency = dwFrequency;
    ApplyFrequency();
    return S_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* pdwFrequency)
{
    if (!pdwFrequency)
        return DSERR_INVALIDPARAM;
    *pdwFrequency = m_dwFrequency;
    return S_OK;
}

HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD dwFlags)
{
    if (IsPrimary())
        return S_OK; // the output runs anyway
    if (m_bLocked)
        return DSERR_INVALIDCALL;
    m_bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    StartPlaying();
    return S_OK;
}

HRESULT SoundBuffer::Stop()
{
    if (!IsPrimary())
        StopPlaying();
    return S_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD dwPosition)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (dwPosition >= m_samples.size() && dwPosition != 0)
        return DSERR_INVALIDPARAM;
    const DWORD block = m_Format.nBlockAlign ? m_Format.nBlockAlign : 1;
    MovePosition(dwPosition - dwPosition % block);
    return S_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    const DWORD position = QueryPosition();
    if (pdwPlay)
        *pdwPlay = position;
    if (pdwWrite)
        *pdwWrite = position;
    return S_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus)
        return DSERR_INVALIDPARAM;
    *pdwStatus = 0;
    if (!IsPrimary() && IsPlayingNow())
        *pdwStatus = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    return S_OK;
}

HRESULT SoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1,
                          DWORD* pdwAudioBytes1, void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD)
{
    if (IsPrimary() || m_bLocked)
        return DSERR_INVALIDCALL;
    if (!ppvAudioPtr1 || !pdwAudioBytes1 || dwOffset > m_samples.size()
        || dwBytes > m_samples.size() - dwOffset)
        return DSERR_INVALIDPARAM;
    *ppvAudioPtr1 = m_samples.data() + dwOffset;
    *pdwAudioBytes1 = dwBytes;
    if (ppvAudioPtr2)
        *ppvAudioPtr2 = nullptr;
    if (pdwAudioBytes2)
        *pdwAudioBytes2 = 0;
    m_bLocked = true;
    return S_OK;
}

HRESULT SoundBuffer::Unlock(void*, DWORD, void*, DWORD)
{
    if (!m_bLocked)
        return DSERR_INVALIDCALL;
    m_bLocked = false;
    ApplySamples();
    return S_OK;
}

} // namespace platform::audio
