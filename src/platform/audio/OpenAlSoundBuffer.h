// A buffer played by OpenAL Soft: one source with one buffer of the
// samples. Stopping pauses the source, so the position stays where it was,
// as the program expects of a stop.
#pragma once

#include "platform/audio/SoundBuffer.h"

namespace platform::audio {

class SoundDevice;

class OpenAlSoundBuffer : public SoundBuffer {
public:
    OpenAlSoundBuffer(SoundDevice* pDevice, const DSBUFFERDESC& desc);

protected:
    ~OpenAlSoundBuffer() override;

    void ApplyVolume() override;
    void ApplyPan() override;
    void ApplyFrequency() override;
    void ApplySamples() override;
    void StartPlaying() override;
    void StopPlaying() override;
    bool IsPlayingNow() override;
    DWORD QueryPosition() override;
    void MovePosition(DWORD dwPosition) override;

private:
    platform::gfx::RefPtr<SoundDevice> m_pDevice;
    unsigned int m_source = 0;
    unsigned int m_buffer = 0;
};

} // namespace platform::audio
