#include "platform/audio/SoundDevice.h"

#include "platform/audio/OpenAlSoundBuffer.h"
#include "platform/audio/SilentSoundBuffer.h"

#include <AL/alc.h>

namespace platform::audio {
namespace {

bool g_bOutputDeviceAvailable = true;

} // namespace

void SetOutputDeviceAvailable(bool bAvailable) { g_bOutputDeviceAvailable = bAvailable; }

bool IsSilentDevice(IDirectSound8* pDevice)
{
    auto* device = dynamic_cast<SoundDevice*>(pDevice);
    return device && device->IsSilent();
}

SoundDevice::SoundDevice(ALCdevice* pDevice, ALCcontext* pContext)
    : m_pDevice(pDevice), m_pContext(pContext)
{
}

SoundDevice::~SoundDevice()
{
    if (!m_pDevice)
        return;
    if (alcGetCurrentContext() == m_pContext)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_pContext);
    alcCloseDevice(m_pDevice);
}

SoundDevice* SoundDevice::OpenOutput()
{
    if (!g_bOutputDeviceAvailable)
        return nullptr;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return new SoundDevice(device, context);
}

SoundDevice* SoundDevice::CreateSilent() { return new SoundDevice(nullptr, nullptr); }

void SoundDevice::MakeCurrent()
{
    if (m_pContext && alcGetCurrentContext() != m_pContext)
        alcMakeContextCurrent(m_pContext);
}

HRESULT SoundDevice::SetCooperativeLevel(HWND, DWORD dwLevel)
{
    m_dwCooperativeLevel = dwLevel;
    return S_OK;
}

bool SoundDevice::IsPlayableFormat(const WAVEFORMATEX* pFormat)
{
    return pFormat && pFormat->wFormatTag == WAVE_FORMAT_PCM
        && (pFormat->nChannels == 1 || pFormat->nChannels == 2)
        && (pFormat->wBitsPerSample == 8 || pFormat->wBitsPerSample == 16)
        && pFormat->nBlockAlign == pFormat->nChannels * pFormat->wBitsPerSample / 8
        && pFormat->nSamplesPerSec >= DSBFREQUENCY_MIN
        && pFormat->nSamplesPerSec <= DSBFREQUENCY_MAX;
}

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer8** ppBuffer,
                                       void*)
{
    if (!ppBuffer)
        return DSERR_INVALIDPARAM;
    *ppBuffer = nullptr;
    if (!pDesc || pDesc->dwSize != sizeof(DSBUFFERDESC))
        return DSERR_INVALIDPARAM;
    const bool primary = (pDesc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
    if (primary) {
        // The output's own buffer: no size and no format of its own.
        if (pDesc->dwBufferBytes != 0 || pDesc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
    } else {
        if (!IsPlayableFormat(pDesc->lpwfxFormat))
            return DSERR_BADFORMAT;
        if (pDesc->dwBufferBytes == 0 || pDesc->dwBufferBytes % pDesc->lpwfxFormat->nBlockAlign)
            return DSERR_INVALIDPARAM;
    }
    if (IsSilent())
        *ppBuffer = new SilentSoundBuffer(*pDesc);
    else
        *ppBuffer = new OpenAlSoundBuffer(this, *pDesc);
    return S_OK;
}

} // namespace platform::audio

HRESULT DirectSoundCreate8(const GUID* pGuidDevice, IDirectSound8** ppDS, void*)
{
    if (!ppDS)
        return DSERR_INVALIDPARAM;
    *ppDS = nullptr;
    if (pGuidDevice)
        return DSERR_NODRIVER;
    platform::audio::SoundDevice* device = platform::audio::SoundDevice::OpenOutput();
    *ppDS = device ? device : platform::audio::SoundDevice::CreateSilent();
    return S_OK;
}
