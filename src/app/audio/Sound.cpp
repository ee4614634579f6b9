/*
 * Loads WAV files into DirectSound buffers and plays them, with every sound linked into one list
 * from constructor to destructor. Load decodes the file to learn the buffer's size, creates the
 * buffer and has FillBuffer copy the samples in; Play uses the same FillBuffer when the device has
 * lost them. The constructor loads at once if the device exists, otherwise the first unmuted Play
 * after the set-up does. A sound whose load failed keeps a null buffer, which the playback methods
 * check for.
 */
#include "app/audio/Sound.h"

#include "app/log/Log.h"
#include "platform/audio/WaveFile.h"
#include "platform/fs/Path.h"
#include "platform/time/Clock.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kSecondaryFlags =
    DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
// A buffer that keeps refusing to come back is given up rather than hang
// the frame.
constexpr int kMaxRestoreAttempts = 100;

LONG ToBufferVolume(float fVolume)
{
    // Maps 0..1 linearly onto hundredths of a decibel: 0.5 gives -5000 (-50 dB), and 1.5 gives
    // 5000, which is cut to 0.
    LONG volume = static_cast<LONG>(fVolume * 10000.0f - 10000.0f);
    return volume < DSBVOLUME_MIN ? DSBVOLUME_MIN : volume > DSBVOLUME_MAX ? DSBVOLUME_MAX : volume;
}

} // namespace

// Constant-initialised, so sounds made before main find an empty list.
CSound* CSound::s_pFirst = nullptr;
CSound* CSound::s_pLast = nullptr;

CSound::CSound(const char* pszFileName)
{
    std::snprintf(m_szPath, sizeof m_szPath, ".\\Sounds\\%s", pszFileName ? pszFileName : "");
    m_pPrev = s_pLast;
    (s_pLast ? s_pLast->m_pNext : s_pFirst) = this;
    s_pLast = this;
    // Without a device yet the file is read all the same: a file that
    // cannot be is told now, at start, as with one.
    std::vector<BYTE> samples;
    WAVEFORMATEX pcm{};
    // ReadSamples alone leaves m_bLoadAttempted unset, so Play can still load the sound once a
    // device exists.
    if (s_pDirectSound ? FAILED(Load()) : !ReadSamples(&samples, &pcm))
        LogLoadFailure(s_pDirectSound ? (pszFileName ? pszFileName : "") : m_szPath);
}

CSound::~CSound()
{
    (m_pPrev ? m_pPrev->m_pNext : s_pFirst) = m_pNext;
    (m_pNext ? m_pNext->m_pPrev : s_pLast) = m_pPrev;
    Stop();
    if (m_pBuffer)
        m_pBuffer->Release();
}

void CSound::DeleteAll()
{
    while (s_pFirst)
        delete s_pFirst;
}

void CSound::LogLoadFailure(const char* pszName)
{
    if (m_bFailureSaid)
        return;
    m_bFailureSaid = true;
    char line[MAX_PATH + 64];
    std::snprintf(line, sizeof line, "ERROR: Failed to open sound file %s", pszName);
    LogPrint(line);
}

// The pointer leads into m_format, which ReadSamples clears and refills, so it must not be kept
// across a load.
const WAVEFORMATEX* CSound::GetFormat() const
{
    return m_format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_format.data());
}

HRESULT CSound::Load()
{
    m_bLoadAttempted = true;
    std::vector<BYTE> samples;
    WAVEFORMATEX pcm{};
    if (!ReadSamples(&samples, &pcm))
        return E_FAIL;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = kSecondaryFlags;
    desc.dwBufferBytes = static_cast<DWORD>(samples.size());
    desc.lpwfxFormat = &pcm;
    HRESULT hr = s_pDirectSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr);
    if (FAILED(hr))
        return hr;
    // FillBuffer compares the file's sample size with this value, so it has to be set before the
    // call.
    m_dwBufferSize = desc.dwBufferBytes;
    hr = FillBuffer();
    if (FAILED(hr)) {
        // A buffer without samples is dropped, so Play returns E_FAIL instead of playing undefined
        // content.
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
    return hr;
}

bool CSound::ReadSamples(std::vector<BYTE>* pSamples, WAVEFORMATEX* pPcm)
{
    m_format.clear();
    platform::audio::WaveFile file;
    if (!file.Open(platform::fs::ToNativePath(m_szPath))) {
        // The reader has said what stands there: one line tells it.
        m_bFailureSaid = m_bFailureSaid || file.WasRefusalSaid();
        return false;
    }
    // This is the file's own record, while pPcm describes the decoded samples that the buffer
    // holds.
    m_format = file.GetFormatRecord();
    return file.ReadPcm16(pSamples, pPcm);
}

// Reads the samples again from the file, so a buffer that lost them can be
// refilled as well as filled the first time.
HRESULT CSound::FillBuffer()
{
    platform::audio::WaveFile file;
    std::vector<BYTE> samples;
    WAVEFORMATEX pcm{};
    // The size check catches a file that changed since Load: a shorter one would make the copy
    // below read past the samples.
    if (!file.Open(platform::fs::ToNativePath(m_szPath)) || !file.ReadPcm16(&samples, &pcm)
        || samples.size() != m_dwBufferSize)
        return E_FAIL;
    void* pData = nullptr;
    DWORD dwBytes = 0;
    // Locking from offset 0 for the full size cannot wrap round, so no second region is asked for.
    HRESULT hr = m_pBuffer->Lock(0, m_dwBufferSize, &pData, &dwBytes, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    std::memcpy(pData, samples.data(), dwBytes);
    return m_pBuffer->Unlock(pData, dwBytes, nullptr, 0);
}

HRESULT CSound::RestoreBuffer(DWORD dwStatus)
{
    if (!(dwStatus & DSBSTATUS_BUFFERLOST))
        return S_OK;
    HRESULT hr = E_FAIL;
    // Only DSERR_BUFFERLOST is worth another try; other results end the loop. With 10 ms between
    // attempts the wait is about one second at most.
    for (int attempt = 0; attempt < kMaxRestoreAttempts; ++attempt) {
        hr = m_pBuffer->Restore();
        if (hr != DSERR_BUFFERLOST)
            break;
        Sleep(10);
    }
    // Restore brings back the memory but not its contents, hence the refill.
    return FAILED(hr) ? hr : FillBuffer();
}

HRESULT CSound::Play(float fVolume, float fPan, int bLoop)
{
    if (s_bMuted || !s_pDirectSound)
        return S_OK;
    if (!m_bLoadAttempted && FAILED(Load()))
        LogLoadFailure(m_szPath);
    if (!m_pBuffer)
        return E_FAIL;
    DWORD status = 0;
    HRESULT hr = m_pBuffer->GetStatus(&status);
    if (FAILED(hr))
        return hr;
    // DirectSound's Play leaves a running buffer where it is, so starting over needs the stop and
    // the rewind.
    if (status & DSBSTATUS_PLAYING) {
        m_pBuffer->Stop();
        m_pBuffer->SetCurrentPosition(0);
    }
    hr = RestoreBuffer(status);
    if (FAILED(hr))
        return hr;
    // Set before the start, so that no moment is heard with the previous call's pan and volume.
    SetPan(fPan);
    SetVolume(fVolume);
    return m_pBuffer->Play(0, 0, bLoop ? DSBPLAY_LOOPING : 0);
}

void CSound::Stop()
{
    if (!m_pBuffer)
        return;
    m_pBuffer->Stop();
    // DirectSound's Stop keeps the position; without the rewind the next Play would resume midway.
    m_pBuffer->SetCurrentPosition(0);
}

// Compares addresses and does not read through pSound, so it can be asked about a sound that may
// have been deleted.
bool CSound::IsListed(const CSound* pSound)
{
    for (CSound* p = s_pFirst; p; p = p->m_pNext)
        if (p == pSound)
            return true;
    return false;
}

int CSound::IsPlaying() const
{
    DWORD status = 0;
    return m_pBuffer && SUCCEEDED(m_pBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

HRESULT CSound::SetVolume(float fVolume)
{
    return m_pBuffer ? m_pBuffer->SetVolume(ToBufferVolume(fVolume)) : E_FAIL;
}

HRESULT CSound::SetPan(float fPan)
{
    if (!m_pBuffer)
        return E_FAIL;
    // A pan of -1 becomes -1000, which lowers the right channel by 10 dB and does not silence it.
    // The limits of ±10000 are reached only at ±10.
    LONG pan = static_cast<LONG>(fPan * 1000.0f);
    pan = pan < DSBPAN_LEFT ? DSBPAN_LEFT : pan > DSBPAN_RIGHT ? DSBPAN_RIGHT : pan;
    return m_pBuffer->SetPan(pan);
}

HRESULT CSound::SetFrequency(float fFactor)
{
    const WAVEFORMATEX* format = GetFormat();
    if (!m_pBuffer || !format)
        return E_FAIL;
    // The factor applies to the file's rate, not the current one, so calls do not add up: 1.5 on a
    // 22050 Hz file gives 33075 each time.
    return m_pBuffer->SetFrequency(static_cast<DWORD>(format->nSamplesPerSec * fFactor));
}
