// The sound device: OpenAL Soft's default output with one context, or the
// silent backend when there is none. It checks buffer descriptions and makes
// the buffers of its backend.
#pragma once

#include "platform/audio/DirectSound.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform::audio {

class SoundDevice : public IDirectSound8 {
public:
    // Opens the default output; null when there is none.
    static SoundDevice* OpenOutput();
    static SoundDevice* CreateSilent();

    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer8** ppBuffer,
                              void* pUnkOuter) override;

    bool IsSilent() const { return m_pDevice == nullptr; }
    // OpenAL calls go to the current context; every buffer makes its
    // device's current first, in case a test holds two devices.
    void MakeCurrent();

protected:
    ~SoundDevice() override;

private:
    SoundDevice(ALCdevice_struct* pDevice, ALCcontext_struct* pContext);
    static bool IsPlayableFormat(const WAVEFORMATEX* pFormat);

    ALCdevice_struct* m_pDevice;
    ALCcontext_struct* m_pContext;
    DWORD m_dwCooperativeLevel = 0;
};

} // namespace platform::audio
